/*
 * Lays out and paints a list row from its model roles and turns a click on the tick box into a
 * callback. Painting works from the outside in: the tick box narrows the row's card, the icon
 * takes the left, the markers eat into the right, and the text gets what remains between them.
 * tickRect places the box for both drawing and hit testing, so what is seen and what answers a
 * click stay together. The delegate writes nothing to the model: a release on the box calls
 * onToggleTick and leaves the rest to it.
 */
#include "Views/Settings/ApplicationListDelegate.h"

#include "Views/Settings/ApplicationListModel.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QMouseEvent>
#include <QPainter>

void ApplicationListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool tickable = index.data(ApplicationListModel::tickableRole).toBool();
    // The card is inset by 8 at the sides and by 2 above and below, so two touching rows show a
    // gap of 4.
    QRectF bounds = QRectF(option.rect).adjusted(8, 2, -8, -2);
    if (tickable) {
        // The same look as the tick boxes of the other bulk lists (BulkSelectionCheckbox).
        const bool ticked = index.data(ApplicationListModel::tickedRole).toBool();
        QColor color = option.palette.color(QPalette::WindowText);
        // An open circle gets an alpha of 0.36, which leaves it fainter than a ticked one.
        if (!ticked) {
            color.setAlphaF(0.6f * 0.6f);
        }
        const QRect tick = tickRect(option.rect);
        // The glyph is 17 wide: 8 on either side of the centre pixel. The box around it is 28
        // wide, so a click slightly beside the circle still counts.
        SymbolIcons::tinted(ticked ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                            color)
            .paint(painter, QRect(tick.center().x() - 8, tick.center().y() - 8, 17, 17));
        // The card starts to the right of the box: in a row starting at 0 the box covers 6 to 33,
        // so the card begins at 35 instead of 8.
        bounds.setLeft(tickRect(option.rect).right() + 2);
    }
    const bool selected = option.state & QStyle::State_Selected;
    QuorlinVisualTheme::paintSelectionRow(*painter, bounds, selected, 9, std::nullopt,
                                          ColorSchemes::fromPalette(option.palette));
    const QRect inner = bounds.toRect().adjusted(12, 8, -12, -8);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const QRect iconRect(inner.left(), inner.center().y() - 17, 34, 34);
    icon.paint(painter, iconRect);
    // Each marker shown moves this edge 16 to the left, 12 for itself and 4 as a gap. With both,
    // the text ends 32 earlier; an absent marker leaves no hole.
    int right = inner.right();
    // Dock first, then pin, reading left to right.
    for (const auto& [role, symbol] : {std::pair{ApplicationListModel::pinnedRole, "pin.fill"},
                                       std::pair{ApplicationListModel::inDockRole, "dock.rectangle"}}) {
        if (index.data(role).toBool()) {
            const QRect marker(right - 12, inner.center().y() - 6, 12, 12);
            SymbolIcons::icon(QString::fromLatin1(symbol), option.palette.color(QPalette::PlaceholderText))
                .paint(painter, marker);
            right -= 16;
        }
    }
    const int textLeft = iconRect.right() + 12;
    // In a very narrow row the right edge can pass the start of the text; the floor of 10 keeps
    // the width positive for eliding and drawing.
    const int width = std::max(10, right - textLeft);
    QFont bold = option.font;
    bold.setWeight(QFont::DemiBold);
    const QFontMetrics boldMetrics(bold);
    QFont small = option.font;
    small.setPointSizeF(small.pointSizeF() * 0.85);
    const QFontMetrics smallMetrics(small);
    // Name and caption are centred as one block with 2 between them, whatever heights the two
    // fonts give.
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
    // The height fits the paddings in paint: 54 less 2 and 2 around the card and 8 and 8 inside it
    // leaves 34, the icon's size. Change them together.
    return QSize(280, 54);
}

QRect ApplicationListDelegate::tickRect(const QRect& row)
{
    return QRect(row.left() + 6, row.center().y() - 14, 28, 28);
}

bool ApplicationListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                          const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if ((press || event->type() == QEvent::MouseButtonRelease) &&
        index.data(ApplicationListModel::tickableRole).toBool()) {
        // The cast holds because the event types tested above arrive as QMouseEvent, so it must
        // stay behind that test.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (tickRect(option.rect).contains(mouse->position().toPoint())) {
            // The press is swallowed too, so that ticking never changes the selected application.
            if (event->type() == QEvent::MouseButtonRelease && onToggleTick) {
                onToggleTick(index);
            }
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
