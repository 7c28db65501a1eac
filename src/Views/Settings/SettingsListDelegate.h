#pragma once

#include "Models/AppLanguage.h"
#include "Views/Shared/CappedLines.h"

#include <QStyledItemDelegate>
#include <QVariant>

#include <functional>

// The markers of a settings list's row, and its tick box.
struct SettingsListMarkers {
    bool pinned = false;
    bool inDock = false;
    // Whether the row has a tick box (the bulk actions are offered), and its state.
    bool tickable = false;
    bool ticked = false;

    bool operator==(const SettingsListMarkers&) const = default;
};

// Draws a row of a settings page's list (applications, websites): the tick box when the row has
// one, the picture, the name over its caption, the dock and pin markers, on the selected-row look.
// A click on the tick box ticks the row without selecting it. Only the rows in view are drawn.
class SettingsListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // What a row tells the delegate, besides its name (DisplayRole) and picture (DecorationRole).
    enum Role {
        captionRole = Qt::UserRole + 1,
        pinnedRole,
        inDockRole,
        tickableRole,
        tickedRole,
        firstFreeRole
    };

    // `pictureSide`: the square the picture is drawn in; `rowHeight`: a row's height with the gap
    // to the next row.
    // `language`: the one of the markers' tips.
    SettingsListDelegate(int pictureSide, int rowHeight, AppLanguage language, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The tick box's place within a row's rectangle.
    static QRect tickRect(const QRect& row);
    // What a row answers for the markers' and the tick box's roles; an invalid value for any
    // other role.
    static QVariant markerData(const SettingsListMarkers& markers, int role);

    // The row's name over its caption, as drawn.
    QList<CappedLines::DrawnLine> textLines(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const;

    std::function<void(const QModelIndex&)> onToggleTick;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    struct Marker {
        QRect rect;
        QString symbol;
        QString tip;
    };
    QRectF bounds(const QRect& row, const QModelIndex& index) const;
    QList<Marker> markers(const QRect& row, const QModelIndex& index) const;

    int m_pictureSide;
    int m_rowHeight;
    QString m_pinnedTip;
    QString m_inDockTip;
};
