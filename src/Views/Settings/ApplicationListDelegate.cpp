#include "Views/Settings/ApplicationListDelegate.h"

#include "Views/Settings/ApplicationListModel.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QPainter>

void ApplicationListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(option.rect).adjusted(8, 2, -8, -2);
    const bool selected = option.state & QStyle::State_Selected;
    QuorlinVisualTheme::paintSelectionRow(*painter, bounds, selected, 9, std::nullopt,
                                          ColorSchemes::fromPalette(option.palette));
    const QRect inner = bounds.toRect().adjusted(12, 8, -12, -8);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const QRect iconRect(inner.left(), inner.center().y() - 17, 34, 34);
    icon.paint(painter, iconRect);
    int right = inner.right();
    if (index.data(ApplicationListModel::pinnedRole).toBool()) {
        const QRect pin(right - 12, inner.center().y() - 6, 12, 12);
        SymbolIcons::icon(QStringLiteral("pin.fill"), option.palette.color(QPalette::PlaceholderText))
            .paint(painter, pin);
        right -= 18;
    }
    const int textLeft = iconRect.right() + 12;
    const int width = std::max(10, right - textLeft);
    QFont bold = option.font;
    bold.setWeight(QFont::DemiBold);
    const QFontMetrics boldMetrics(bold);
    QFont small = option.font;
    small.setPointSizeF(small.pointSizeF() * 0.85);
    const QFontMetrics smallMetrics(small);
    const int total = boldMetrics.height() + 2 + smallMetrics.height();
    const int top = inner.center().y() - total / 2;
    painter->setFont(bold);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(QRect(textLeft, top, width, boldMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      boldMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, width));
    painter->setFont(small);
    painter->setPen(option.palette.color(QPalette::PlaceholderText));
    painter->drawText(QRect(textLeft, top + boldMetrics.height() + 2, width, smallMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(index.data(ApplicationListModel::captionRole).toString(),
                                              Qt::ElideRight, width));
    painter->restore();
}

QSize ApplicationListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(280, 54);
}
