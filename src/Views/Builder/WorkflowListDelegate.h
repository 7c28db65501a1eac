#pragma once

#include "Models/AppLanguage.h"

#include <QStyledItemDelegate>

#include <functional>

class WorkflowListModel;

// Draws the command list's rows: a group header (symbol, name, count), or a command (its tick box
// while organising, the drag handle, where it goes, its name, its use count in the usage order,
// and the delete button). Clicks on the two buttons act without choosing the row.
class WorkflowListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int rowHeight = 58;

    WorkflowListDelegate(const WorkflowListModel& model, AppLanguage language, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where the parts of a command row lie within its rectangle.
    struct Parts {
        QRect tick; // empty unless the list is being organised
        QRect handle;
        QRect icon;
        QRect name;
        QRect count; // empty without a count
        QRect trash; // empty while organising
    };
    Parts parts(const QRect& row, const QModelIndex& index, const QFont& font) const;
    // Whether a point of a row falls on one of its buttons.
    bool isOnButton(const QRect& row, const QModelIndex& index, const QFont& font, const QPoint& point) const;

    std::function<void(const QString& id)> onToggleTick;
    std::function<void(const QString& id)> onDelete;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintHeader(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintButton(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QIcon& icon) const;
    static QFont headerFont(const QFont& font);
    static int headerTop(const QModelIndex& index);

    const WorkflowListModel& m_model;
    AppLanguage m_language;
};
