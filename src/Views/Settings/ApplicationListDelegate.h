#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Draws a row of the applications list: the tick box when the row has one, the picture, the name
// over its caption, the dock and pin markers, on the selected-row look. A click on the tick box
// ticks the row without selecting it.
class ApplicationListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The tick box's place within a row's rectangle.
    static QRect tickRect(const QRect& row);

    std::function<void(const QModelIndex&)> onToggleTick;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};
