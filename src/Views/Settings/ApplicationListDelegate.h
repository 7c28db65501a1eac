#pragma once

#include <QStyledItemDelegate>

// Draws a row of the applications list: the picture, the name over its caption, the pin marker,
// on the selected-row look.
class ApplicationListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
