/*
 * Lays out, paints and hit-tests one entry of the result list from its item's roles. One geometry
 * calculation serves the size hint, the painting, the hit test and the tooltip, so a part is
 * clicked exactly where it is drawn. That calculation needs the height of the broken lines, which
 * come from a cache that later calls for the same texts and width reuse. Hover and pressed states
 * are only stored here, so whoever sets them must also ask the view to repaint.
 */
#include "Views/Launcher/LauncherResultDelegate.h"

#include "Views/Launcher/LauncherLayout.h"
#include "Views/Launcher/LauncherResultListModel.h"
#include "Views/Launcher/LauncherStyle.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/SymbolIcons.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

using Roles = LauncherResultListModel;

constexpr int compactSlot = 32;
constexpr int normalSlot = 36;
constexpr int slotSpacing = 2;
// Laid-out texts kept at most; a new query brings at most 60 rows.
constexpr qsizetype layoutCacheLimit = 4096;

QFont sectionFont()
{
    return LauncherLayout::systemFont(11, QFont::DemiBold);
}

int slotSide(const QModelIndex& index)
{
    return index.data(Roles::CompactRole).toBool() ? compactSlot : normalSlot;
}

bool isLast(const QModelIndex& index)
{
    // The last entry carries the list's bottom inset, so its height differs from that of an
    // otherwise equal entry.
    return index.row() + 1 == index.model()->rowCount(index.parent());
}

} // namespace

LauncherResultDelegate::LauncherResultDelegate(QWidget* view) : QStyledItemDelegate(view), m_view(view) {}

int LauncherResultDelegate::entryWidth() const
{
    // The viewport is what the items span; a plain widget's own width stands in when the view is
    // no item view. Taking both insets off can go below zero in a very narrow view, hence the
    // floor.
    const auto* itemView = qobject_cast<const QAbstractItemView*>(m_view);
    const int width = itemView ? itemView->viewport()->width() : m_view->width();
    return std::max(0, width - 2 * listInset);
}

// Finds the line breaks by everything that goes into them, or makes them on first use. The
// reference points into the hash, so use it before the next call: another insertion or clearing
// may invalidate it.
const CandidateRow::TextLayout& LauncherResultDelegate::textLayout(const QModelIndex& index,
                                                                   int rowWidth) const
{
    const QString title = index.data(Roles::TitleRole).toString();
    const QString tags = index.data(Roles::TagsRole).toString();
    const QString subtitle = index.data(Roles::SubtitleRole).toString();
    const bool compact = index.data(Roles::CompactRole).toBool();
    // The separator character keeps different splits of the same letters apart: title "ab" with
    // tags "c" must not find the layout of title "a" with tags "bc". Fonts are not part of the
    // key, which is why clearLayouts exists.
    QString key = title;
    key += QChar(0x1f) + tags + QChar(0x1f) + subtitle + QChar(0x1f) + QString::number(rowWidth) +
           (compact ? QLatin1Char('c') : QLatin1Char('n'));
    auto it = m_layouts.find(key);
    if (it == m_layouts.end()) {
        // The cache is dropped whole instead of entry by entry; the rows still in use are simply
        // laid out again when next asked for.
        if (m_layouts.size() > layoutCacheLimit) {
            m_layouts.clear();
        }
        it = m_layouts.insert(key, CandidateRow::layOut(title, tags, subtitle, compact, rowWidth));
    }
    return *it;
}

// Works from the top down: gap, optional section title, then a line holding the row and two slots.
// In an item 400 wide with normal slots, the row gets 384 - 2 * (36 + 2) = 308 pixels from x 8,
// the pin starts at 318 and the action at 356, ending at the right inset.
LauncherResultDelegate::Geometry LauncherResultDelegate::geometry(const QRect& itemRect,
                                                                  const QModelIndex& index) const
{
    Geometry geometry;
    const int left = itemRect.left() + listInset;
    const int width = itemRect.width() - 2 * listInset;
    // The first entry starts below the list's inset, the others below the space between entries; a
    // section title adds its own distance on top of that.
    int y = itemRect.top() + (index.row() == 0 ? listInset : entrySpacing);
    if (!index.data(Roles::SectionRole).toString().isEmpty()) {
        y += index.row() == 0 ? 2 : 8;
        const int height = QFontMetrics(sectionFont()).height();
        geometry.section = QRect(left + 12, y, std::max(0, width - 24), height);
        y += height;
    }
    const int slot = slotSide(index);
    const int rowWidth = std::max(0, width - 2 * (slot + slotSpacing));
    const int rowHeight = textLayout(index, rowWidth).height;
    // The line is as tall as the taller of the row and the slot, and the shorter one is centred in
    // it, so a one-line row and its slots share a middle.
    const int lineHeight = std::max(rowHeight, slot);
    geometry.row = QRect(left, y + (lineHeight - rowHeight) / 2, rowWidth, rowHeight);
    const int slotTop = y + (lineHeight - slot) / 2;
    geometry.pin = QRect(left + rowWidth + slotSpacing, slotTop, slot, slot);
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach the first
    // pixel past the pin.
    geometry.action = QRect(geometry.pin.right() + 1 + slotSpacing, slotTop, slot, slot);
    return geometry;
}

QSize LauncherResultDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int width = entryWidth();
    // The rectangle's zero height does no harm, because geometry reads only its left, top and
    // width.
    const Geometry parts = geometry(QRect(0, 0, width + 2 * listInset, 0), index);
    // The action slot has the pin's top and side, so checking the pin covers both; the added 1
    // turns the last pixel into a height.
    const int bottom = std::max(parts.row.bottom(), parts.pin.bottom()) + 1;
    return {width + 2 * listInset, bottom + (isLast(index) ? listInset : 0)};
}

LauncherResultDelegate::Part LauncherResultDelegate::partAt(const QRect& itemRect, const QModelIndex& index,
                                                            const QPoint& point) const
{
    const Geometry parts = geometry(itemRect, index);
    // A slot with nothing in it answers none and does not fall through to the row, so a click on
    // the blank space does not open the entry.
    if (parts.pin.contains(point)) {
        return index.data(Roles::PinnableRole).toBool() ? Part::pin : Part::none;
    }
    if (parts.action.contains(point)) {
        return index.data(Roles::ActionSlotRole).toInt() != int(Roles::ActionSlot::empty) ? Part::action
                                                                                          : Part::none;
    }
    // The row's whole rectangle takes clicks, the gaps between its columns included.
    return parts.row.contains(point) ? Part::row : Part::none;
}

QString LauncherResultDelegate::rowToolTip(const QRect& itemRect, const QModelIndex& index) const
{
    return CandidateRow::toolTip(index.data(Roles::TitleRole).toString(),
                                 index.data(Roles::SubtitleRole).toString(),
                                 textLayout(index, geometry(itemRect, index).row.width()));
}

void LauncherResultDelegate::setHovered(const QModelIndex& index, Part part)
{
    m_hoveredIndex = index;
    // An invalid index always goes with no part, so clearing works whatever part is passed.
    m_hoveredPart = index.isValid() ? part : Part::none;
}

void LauncherResultDelegate::setPressed(const QModelIndex& index, Part part)
{
    m_pressedIndex = index;
    m_pressedPart = index.isValid() ? part : Part::none;
}

void LauncherResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const ColorScheme scheme = ColorSchemes::fromPalette(option.palette);
    const Geometry parts = geometry(option.rect, index);
    // The font, pen, brush and antialiasing set below would otherwise carry over to the items
    // painted next.
    painter->save();
    const QString section = index.data(Roles::SectionRole).toString();
    if (!section.isEmpty()) {
        painter->setFont(sectionFont());
        painter->setPen(LauncherStyle::secondaryText(scheme));
        painter->drawText(parts.section,
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                          CappedLines::line(section, sectionFont(), parts.section.width()));
    }
    CandidateRow::Content content;
    content.title = index.data(Roles::TitleRole).toString();
    content.tags = index.data(Roles::TagsRole).toString();
    content.subtitle = index.data(Roles::SubtitleRole).toString();
    content.kind = CandidateKind(index.data(Roles::KindRole).toInt());
    content.badge = index.data(Roles::BadgeRole).toString();
    // An entry without a tint leaves the content's default in place; converting the invalid value
    // would yield 0, which would pass for a real tint.
    if (const QVariant tint = index.data(Roles::TintRole); tint.isValid()) {
        content.tint = CandidateTint(tint.toInt());
    }
    content.icon = index.data(Roles::IconRole).value<QIcon>();
    content.isSelected = index.data(Roles::SelectedRole).toBool();
    content.isCompact = index.data(Roles::CompactRole).toBool();
    // The row's width is the one geometry broke the lines for, so this finds the layout it has
    // just cached, and the painted lines match the row's height.
    CandidateRow::paint(*painter, parts.row, content, textLayout(index, parts.row.width()), scheme);
    paintSlot(*painter, parts.pin, index, Part::pin);
    paintSlot(*painter, parts.action, index, Part::action);
    painter->restore();
}

void LauncherResultDelegate::paintSlot(QPainter& painter, const QRect& slot, const QModelIndex& index,
                                       Part part) const
{
    const ColorScheme scheme = ColorSchemes::fromPalette(m_view->palette());
    // The slots' symbols are small: a little darker than secondary text keeps them legible.
    QColor secondary = LauncherStyle::secondaryText(scheme);
    // Raises the opacity by half and caps it at full: 0.5 becomes 0.75, and 0.8 becomes 1.
    secondary.setAlphaF(std::min(1.0f, secondary.alphaF() * 1.5f));
    QString symbol;
    QColor color = secondary;
    int side = 16;
    if (part == Part::pin) {
        if (!index.data(Roles::PinnableRole).toBool()) {
            return;
        }
        const bool pinned = index.data(Roles::PinnedRole).toBool();
        symbol = pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin");
        if (pinned) {
            color = LauncherStyle::accent(scheme);
        }
    } else {
        switch (Roles::ActionSlot(index.data(Roles::ActionSlotRole).toInt())) {
        case Roles::ActionSlot::empty:
            return;
        case Roles::ActionSlot::forget:
            symbol = QStringLiteral("eye.slash");
            break;
        case Roles::ActionSlot::moreActions:
            symbol = QStringLiteral("ellipsis");
            side = 17;
            break;
        }
    }
    // Both the index and the part must match, so that only one of a row's two slots lights up.
    const bool hovered = m_hoveredIndex == index && m_hoveredPart == part;
    const bool pressed = m_pressedIndex == index && m_pressedPart == part;
    if (hovered || pressed) {
        // Flat and round, as the plain buttons of the card: no bevel, no frame.
        QColor fill = LauncherStyle::primaryText(scheme);
        fill.setAlphaF(pressed ? 0.16f : 0.09f);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // The circle stays 2 pixels inside the slot, 32 across in a normal slot and 28 in a
        // compact one, while the whole square takes the click.
        painter.drawEllipse(QRectF(slot).adjusted(2, 2, -2, -2));
    }
    const QRect target(slot.x() + (slot.width() - side) / 2, slot.y() + (slot.height() - side) / 2, side,
                       side);
    SymbolIcons::tinted(symbol, color).paint(&painter, target);
}
