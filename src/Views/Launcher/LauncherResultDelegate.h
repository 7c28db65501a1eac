#pragma once

#include "Views/Launcher/CandidateRow.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

// Draws one entry of the launcher's result list from the roles of its item: the section title
// above it when there is one, the row, and the pin and action slots beside it. Both slots are
// always laid out, empty or not, so that rows stay aligned. The texts are broken into lines once
// per row and width and kept.
class LauncherResultDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Part { none, row, pin, action };

    // Where the parts of an entry lie inside its item rectangle.
    struct Geometry {
        QRect section;
        QRect row;
        QRect pin;
        QRect action;
    };

    // The list's outer inset and the space between entries.
    static constexpr int listInset = 8;
    static constexpr int entrySpacing = 3;

    explicit LauncherResultDelegate(QWidget* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    Geometry geometry(const QRect& itemRect, const QModelIndex& index) const;
    Part partAt(const QRect& itemRect, const QModelIndex& index, const QPoint& point) const;
    // The row's title and subtitle that its lines cut, whole; empty when both show whole.
    QString rowToolTip(const QRect& itemRect, const QModelIndex& index) const;

    // The part under the pointer, drawn with a hover state; none clears it.
    void setHovered(const QModelIndex& index, Part part);
    void setPressed(const QModelIndex& index, Part part);
    // Forgets the laid-out texts (the fonts or the language changed).
    void clearLayouts() { m_layouts.clear(); }

private:
    const CandidateRow::TextLayout& textLayout(const QModelIndex& index, int rowWidth) const;
    int entryWidth() const;
    void paintSlot(QPainter& painter, const QRect& slot, const QModelIndex& index, Part part) const;

    QWidget* m_view;
    QPersistentModelIndex m_hoveredIndex;
    Part m_hoveredPart = Part::none;
    QPersistentModelIndex m_pressedIndex;
    Part m_pressedPart = Part::none;
    mutable QHash<QString, CandidateRow::TextLayout> m_layouts;
};
