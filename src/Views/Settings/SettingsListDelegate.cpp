/*
 * Draws the rows of a settings list (tick box, picture, title over caption, small markers) and
 * answers clicks on the tick box and tooltips on the markers. What a row shows comes from the
 * index's roles, which a model can fill through `markerData()`. Positions are worked out from the
 * row's rectangle on each call: `tickRect()` limits `bounds()`, which places `markers()`, which in
 * turn limit `textLines()`. Painting and mouse handling share these helpers, so what is hit
 * matches what is drawn. A tick is not changed here but reported through `onToggleTick`.
 */
#include "Views/Settings/SettingsListDelegate.h"

#include "Core/TextShape.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

QVariant SettingsListDelegate::markerData(const SettingsListMarkers& markers, int role)
{
    switch (role) {
    case pinnedRole:
        return markers.pinned;
    case inDockRole:
        return markers.inDock;
    case tickableRole:
        return markers.tickable;
    case tickedRole:
        return markers.ticked;
    // An invalid value reads as false through `toBool()`, so a model that lacks one of these roles
    // just shows no tick box or marker.
    default:
        return {};
    }
}

SettingsListDelegate::SettingsListDelegate(int pictureSide, int rowHeight, AppLanguage language,
                                           QObject* parent)
    : QStyledItemDelegate(parent), m_pictureSide(pictureSide), m_rowHeight(rowHeight),
      m_pinnedTip(siteText(SiteText::pinned, language)), m_inDockTip(siteText(SiteText::inDock, language))
{}

// The area of the selection background. A row 280 wide starting at x 0 gives 8 to 272; when it is
// tickable, the tick box ends at pixel 33 and the area starts at 35 instead.
QRectF SettingsListDelegate::bounds(const QRect& row, const QModelIndex& index) const
{
    QRectF area = QRectF(row).adjusted(8, 2, -8, -2);
    if (index.data(tickableRole).toBool()) {
        area.setLeft(tickRect(row).right() + 2);
    }
    return area;
}

// Places the markers from the right edge inwards, so the last one in the list is the leftmost,
// which `textLines()` relies on. In a plain row 280 wide the inner right is 259: the pin starts at
// 247 and the dock marker at 231, a gap of 4 between them. A dock marker without a pin moves up to
// 247.
QList<SettingsListDelegate::Marker> SettingsListDelegate::markers(const QRect& row,
                                                                  const QModelIndex& index) const
{
    const QRect inner = bounds(row, index).toRect().adjusted(12, 8, -12, -8);
    QList<Marker> found;
    int right = inner.right();
    // Dock first, then pin, reading left to right.
    for (const auto& [role, symbol, tip] : {std::tuple{pinnedRole, "pin.fill", &m_pinnedTip},
                                            std::tuple{inDockRole, "dock.rectangle", &m_inDockTip}}) {
        if (index.data(role).toBool()) {
            found.append(
                {QRect(right - 12, inner.center().y() - 6, 12, 12), QString::fromLatin1(symbol), *tip});
            right -= 16;
        }
    }
    return found;
}

void SettingsListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    // The view uses the same painter for other rows, so the hint, pen and colours set here must
    // not leak out.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(tickableRole).toBool()) {
        // The same look as the tick boxes of the other bulk lists (BulkSelectionCheckbox).
        const bool ticked = index.data(tickedRole).toBool();
        QColor color = option.palette.color(QPalette::WindowText);
        if (!ticked) {
            // An unticked circle is drawn at 0.36 of the text colour's full strength.
            color.setAlphaF(0.6f * 0.6f);
        }
        const QRect tick = tickRect(option.rect);
        // The symbol is 17 pixels wide, 8 on either side of the centre pixel, while the clickable
        // square of `tickRect()` is 28.
        SymbolIcons::tinted(ticked ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                            color)
            .paint(painter, QRect(tick.center().x() - 8, tick.center().y() - 8, 17, 17));
    }
    const QRectF area = bounds(option.rect, index);
    const bool selected = option.state & QStyle::State_Selected;
    QuorlinVisualTheme::paintSelectionRow(*painter, area, selected, 9, std::nullopt,
                                          ColorSchemes::fromPalette(option.palette));
    // These insets of 12 and 8 are repeated in `markers()` and `textLines()`; changing them in one
    // place alone would pull picture, text and markers out of line.
    const QRect inner = area.toRect().adjusted(12, 8, -12, -8);
    // Without a decoration this is a null icon that paints nothing, yet the text keeps its place
    // because `textLines()` leaves room for the picture regardless.
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const QRect pictureRect(inner.left(), inner.center().y() - m_pictureSide / 2, m_pictureSide,
                            m_pictureSide);
    icon.paint(painter, pictureRect);
    for (const Marker& marker : markers(option.rect, index)) {
        SymbolIcons::icon(marker.symbol, option.palette.color(QPalette::PlaceholderText))
            .paint(painter, marker.rect);
    }
    // Two lines are expected back, the title first and the caption second.
    const QList<CappedLines::DrawnLine> lines = textLines(option, index);
    CappedLines::draw(*painter, lines[0], option.palette.color(QPalette::Text));
    CappedLines::draw(*painter, lines[1], option.palette.color(QPalette::PlaceholderText));
    painter->restore();
}

QList<CappedLines::DrawnLine> SettingsListDelegate::textLines(const QStyleOptionViewItem& option,
                                                              const QModelIndex& index) const
{
    const QRect inner = bounds(option.rect, index).toRect().adjusted(12, 8, -12, -8);
    const QList<Marker> shownMarkers = markers(option.rect, index);
    // The text ends 4 pixels before the leftmost marker. With a picture of 32 in a plain row 280
    // wide, the text starts at 20 + 32 + 11 = 63; both markers put the right limit at 231 - 4 =
    // 227, so the width is 164, against 196 without markers.
    const int right = shownMarkers.isEmpty() ? inner.right() : shownMarkers.last().rect.left() - 4;
    const int textLeft = inner.left() + m_pictureSide + 11; // 12 after the picture
    // In a very narrow row the difference can drop below zero; the floor keeps the width positive.
    const int width = std::max(10, right - textLeft);
    return CappedLines::titleOverCaption(option.font, index.data(Qt::DisplayRole).toString(),
                                         index.data(captionRole).toString(), textLeft, inner.center().y(),
                                         width);
}

QSize SettingsListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Every row gets the height given to the constructor, whatever its contents.
    return QSize(280, m_rowHeight);
}

bool SettingsListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event && view && event->type() == QEvent::ToolTip && index.isValid()) {
        for (const Marker& marker : markers(option.rect, index)) {
            // Two extra pixels on each side make the 12-pixel marker easier to point at.
            if (!marker.tip.isEmpty() && marker.rect.adjusted(-2, -2, 2, 2).contains(event->pos())) {
                QToolTip::showText(event->globalPos(), marker.tip, view->viewport(), marker.rect);
                return true;
            }
        }
    }
    // Away from the markers the base class takes over and shows the model's own tooltip, if it has
    // one.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QRect SettingsListDelegate::tickRect(const QRect& row)
{
    // Depends on the row's rectangle alone, so `bounds()` can call it without going round in a
    // circle.
    return QRect(row.left() + 6, row.center().y() - 14, 28, 28);
}

bool SettingsListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The second press of a quick pair arrives as a double click, so it has to be treated like a
    // press.
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if ((press || event->type() == QEvent::MouseButtonRelease) && index.data(tickableRole).toBool()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The tick is reported on release inside the square; letting go elsewhere reports nothing.
        // The cast above is sound because the type was checked to be one of the three mouse
        // events.
        if (tickRect(option.rect).contains(mouse->position().toPoint())) {
            // The press is swallowed too, so that ticking never changes the selected row.
            if (event->type() == QEvent::MouseButtonRelease && onToggleTick) {
                onToggleTick(index);
            }
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
