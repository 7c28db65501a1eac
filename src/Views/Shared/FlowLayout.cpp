/*
 * Breaks items into rows by their size hints. Two static functions do the arithmetic on plain
 * sizes: `sizeThatFits` answers what the layout asks for, `placements` says where `setGeometry`
 * puts each item. Both must break rows at the same points, or the height promised for a width
 * would not hold the rows placed in it.
 */
#include "Views/Shared/FlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <limits>

FlowLayout::FlowLayout(int spacing, QWidget* parent) : QLayout(parent), m_spacing(spacing)
{
    // The size and placement code counts no margins, so they are set to zero here.
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items; `takeAt` gives null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

QSize FlowLayout::sizeThatFits(const QList<QSize>& sizes, std::optional<int> widthLimit, int spacing)
{
    if (sizes.isEmpty()) {
        return {0, 0};
    }
    // In 64 bits, so that adding widths and spacing cannot overflow while unlimited is compared.
    const qint64 limit = widthLimit ? qint64(*widthLimit) : std::numeric_limits<qint64>::max();
    qint64 rowWidth = 0;
    qint64 rowHeight = 0;
    qint64 totalHeight = 0;
    qint64 widest = 0;
    for (const QSize& size : sizes) {
        // Widths 40, 50 and 30, all 20 high, with spacing 5 and limit 100: the first two make 95,
        // the third would make 130 and starts a new row, so the result is 95 by 45. An item that
        // opens a row is never moved on, however wide.
        if (rowWidth > 0 && rowWidth + spacing + size.width() > limit) {
            widest = std::max(widest, rowWidth);
            totalHeight += spacing + rowHeight;
            rowWidth = size.width();
            rowHeight = size.height();
        } else {
            rowWidth += size.width() + (rowWidth > 0 ? spacing : 0);
            rowHeight = std::max(rowHeight, qint64(size.height()));
        }
    }
    const qint64 width = std::min(limit, std::max(widest, rowWidth));
    return {int(width), int(totalHeight + rowHeight)};
}

QList<QPoint> FlowLayout::placements(const QList<QSize>& sizes, int width, int spacing, bool alignRight)
{
    QList<QPoint> points;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    qsizetype rowStart = 0;
    // The row just ended moves over to end at the right edge.
    const auto endRow = [&](qsizetype end) {
        if (alignRight && end > rowStart) {
            // A row ending at 95 in a width of 100 moves by 5; one that is too wide stays at the
            // left edge.
            const int shift = std::max(0, width - (points.at(end - 1).x() + sizes.at(end - 1).width()));
            for (qsizetype i = rowStart; i < end; ++i) {
                points[i].rx() += shift;
            }
        }
        rowStart = end;
    };
    for (const QSize& size : sizes) {
        // `x` already includes the spacing after the last item.
        if (x > 0 && x + size.width() > width) {
            endRow(points.size());
            x = 0;
            y += rowHeight + spacing;
            rowHeight = 0;
        }
        points.append({x, y});
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + spacing;
    }
    // The last row has no following item to end it.
    endRow(points.size());
    return points;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    // The caller owns the item taken out.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QList<QSize> FlowLayout::itemSizes() const
{
    QList<QSize> sizes;
    for (QLayoutItem* item : m_items) {
        sizes.append(item->sizeHint());
    }
    return sizes;
}

int FlowLayout::heightForWidth(int width) const
{
    return sizeThatFits(itemSizes(), width, m_spacing).height();
}

QSize FlowLayout::sizeHint() const
{
    return sizeThatFits(itemSizes(), std::nullopt, m_spacing);
}

QSize FlowLayout::minimumSize() const
{
    // The widest and the tallest item, for a single row; the height of wrapped rows comes from
    // `heightForWidth`.
    QSize widest(0, 0);
    for (const QSize& size : itemSizes()) {
        widest = widest.expandedTo(size);
    }
    return widest;
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<QSize> sizes = itemSizes();
    const QList<QPoint> points = placements(sizes, rect.width(), m_spacing, m_alignRight);
    for (int i = 0; i < m_items.size(); ++i) {
        m_items.at(i)->setGeometry(QRect(rect.topLeft() + points.at(i), sizes.at(i)));
    }
}
