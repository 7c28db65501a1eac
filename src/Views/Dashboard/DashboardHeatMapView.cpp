/*
 * Paints usage counts as a grid of seven weekday rows and 24 hour columns, with hour numbers above
 * and a legend below. Geometry is computed on demand from the present width and the fonts, and
 * painting, hit testing and tooltips share the same cell rectangles, so they agree after a resize.
 * A count becomes a share of the largest count, then an opacity, then a colour. The legend enters
 * that path at the share, which keeps its swatches comparable with the cells.
 */
#include "Views/Dashboard/DashboardHeatMapView.h"

#include "Views/Dashboard/DashboardMetrics.h"
#include "Views/Dashboard/DashboardText.h"
#include "Views/Shared/CappedLines.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Shares of the largest count. The number of entries is tied to the 5 and 4 in swatchRect and to
// the legend loop in paintEvent.
constexpr qreal kLegendLevels[] = {0, 0.25, 0.5, 0.75, 1};
constexpr int kSwatchWidth = 12;
constexpr int kSwatchHeight = 10;
constexpr int kLegendSpacing = 6;

using DashboardMetrics::scaled;

} // namespace

DashboardHeatMapView::DashboardHeatMapView(const UsageHeatMap& heatMap, AppLanguage language, int cellHeight,
                                           int spacing, QWidget* parent)
    : QWidget(parent), m_heatMap(heatMap), m_language(language), m_cellHeight(cellHeight), m_spacing(spacing)
{
    setObjectName(QStringLiteral("dashboard-heat-map"));
    setMouseTracking(true);
    // The width may stretch, while the height follows from the cell height and fonts alone.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One element for assistive technologies: the painted cells have no objects of their own.
    setAccessibleName(accessibilitySummary());
}

QFont DashboardHeatMapView::legendFont() const
{
    // Every property set here: a painter fills unset ones from the widget's font (a bold group title).
    QFont font = QApplication::font();
    font.setPointSizeF(scaled(10));
    font.setWeight(QFont::Normal);
    return font;
}

QFont DashboardHeatMapView::hourFont() const
{
    QFont font = QApplication::font();
    font.setPointSizeF(scaled(9));
    font.setWeight(QFont::Medium);
    return font;
}

QFont DashboardHeatMapView::labelFont() const
{
    QFont font = QApplication::font();
    font.setPointSizeF(scaled(10));
    font.setWeight(QFont::Medium);
    return font;
}

// Measures all seven names in the current language, so the columns start at the same x in every
// row.
int DashboardHeatMapView::labelWidth() const
{
    const QFontMetrics metrics(labelFont());
    int widest = 22;
    for (int row = 0; row < 7; ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(weekdayName(row, m_language)) + 2);
    }
    return widest;
}

int DashboardHeatMapView::headerHeight() const
{
    return std::max(12, QFontMetrics(hourFont()).height());
}

// Each row is counted with the spacing above it, matching cellRect. With a header of 12, cells of
// 14 and spacing 3 this is 12 + 7 * 17 = 131, and the last row spans 117 to 131.
int DashboardHeatMapView::gridBottom() const
{
    return headerHeight() + 7 * (m_cellHeight + m_spacing);
}

// The leading 4 is the gap below the grid; swatchRect and paintEvent take it off again to find the
// legend's band.
int DashboardHeatMapView::legendHeight() const
{
    return 4 + std::max(kSwatchHeight, CappedLines::drawnHeight(legendFont()));
}

// Assumes columns 22 wide; the minimum below lets them shrink to 8 at the same height.
QSize DashboardHeatMapView::sizeHint() const
{
    return {labelWidth() + m_spacing + 24 * (22 + m_spacing), gridBottom() + legendHeight()};
}

QSize DashboardHeatMapView::minimumSizeHint() const
{
    return {labelWidth() + m_spacing + 24 * (8 + m_spacing), sizeHint().height()};
}

// One spacing is added to the width because the last column needs none after it. Flooring both
// edges spreads leftover pixels over the columns. With width 298, labels 22 and spacing 3 the step
// is 11.5: hour 0 starts at 25 and is 8 wide, hour 1 starts at 36 and is 9 wide, and hour 23 ends
// at 298.
QRect DashboardHeatMapView::cellRect(int row, int hour) const
{
    const int left0 = labelWidth() + m_spacing;
    const double step = double(width() - left0 + m_spacing) / 24.0;
    const int left = left0 + int(std::floor(hour * step));
    const int right = left0 + int(std::floor((hour + 1) * step)) - m_spacing;
    const int top = headerHeight() + m_spacing + row * (m_cellHeight + m_spacing);
    // Below the minimum width the difference can reach zero or less; a cell then stays one pixel
    // wide.
    return QRect(left, top, std::max(1, right - left), m_cellHeight);
}

// Placed from the right, leaving room for the word after the swatches. If the last swatch ends at
// 284, level 4 starts at 272, level 3 at 254 and level 0 at 200.
QRect DashboardHeatMapView::swatchRect(int level) const
{
    const QFontMetrics metrics(legendFont());
    const int more = metrics.horizontalAdvance(dashboardText(DashboardText::heatMapMore, m_language));
    const int top = gridBottom() + 4 + (legendHeight() - 4 - kSwatchHeight) / 2;
    const int lastRight = width() - more - kLegendSpacing;
    const int left = lastRight - (5 - level) * kSwatchWidth - (4 - level) * kLegendSpacing;
    return QRect(left, top, kSwatchWidth, kSwatchHeight);
}

// Tests the painted rectangles themselves, so a point in the spacing between cells belongs to no
// cell.
std::optional<std::pair<int, int>> DashboardHeatMapView::cellAt(const QPoint& point) const
{
    for (int row = 0; row < 7; ++row) {
        for (int hour = 0; hour < 24; ++hour) {
            if (cellRect(row, hour).contains(point)) {
                return std::pair{row, hour};
            }
        }
    }
    return std::nullopt;
}

QString DashboardHeatMapView::cellToolTip(int row, int hour) const
{
    // The bounds are checked before they index the cells array; outside them the text is empty.
    if (row < 0 || row > 6 || hour < 0 || hour > 23) {
        return {};
    }
    // Plain digits: no grouping, no leading zero.
    return dashboardText(
        DashboardText::heatMapCell, m_language,
        {weekdayName(row, m_language), QString::number(hour), QString::number(m_heatMap.cells[row][hour])});
}

QString DashboardHeatMapView::accessibilitySummary() const
{
    return accessibilitySummary(m_heatMap, m_language);
}

QString DashboardHeatMapView::accessibilitySummary(const UsageHeatMap& heatMap, AppLanguage language)
{
    const std::optional<int> weekday = heatMap.busiestWeekday();
    const std::optional<int> hour = heatMap.busiestHour();
    if (!weekday || !hour) {
        return dashboardText(DashboardText::heatMapNoActivity, language);
    }
    return dashboardText(DashboardText::heatMapSummary, language,
                         {weekdayName(*weekday, language), QString::number(*hour)});
}

std::optional<qreal> DashboardHeatMapView::fillOpacity(qreal r)
{
    // Written as a negation so that NaN is treated as empty too.
    if (!(r > 0)) {
        return std::nullopt;
    }
    // Starts at 0.1 so that even the smallest activity stands out from an empty cell, and ends at
    // 0.82: a share of 0.5 gives 0.46, and shares above 1 are held at 1.
    return 0.1 + 0.72 * std::min<qreal>(r, 1);
}

std::optional<qreal> DashboardHeatMapView::cellOpacity(qint64 count, qint64 maximum)
{
    // With no activity at all there is nothing to divide by, and every cell is drawn as empty.
    // Otherwise 3 of 12 is a share of 0.25 and an opacity of 0.28.
    if (maximum <= 0) {
        return std::nullopt;
    }
    return fillOpacity(qreal(count) / qreal(maximum));
}

// Both alphas lie below the 0.1 at which fillOpacity starts, so an empty cell is fainter than an
// active one.
QColor DashboardHeatMapView::emptyColor(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.075f)
                                       : QColor::fromRgbF(0, 0, 0, 0.045f);
}

QColor DashboardHeatMapView::fill(std::optional<qreal> opacity) const
{
    if (!opacity) {
        return emptyColor(ColorSchemes::fromPalette(palette()));
    }
    QColor color = palette().color(QPalette::WindowText);
    color.setAlphaF(float(*opacity));
    return color;
}

bool DashboardHeatMapView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto cell = cellAt(help->pos())) {
            // Passing the cell's rectangle makes Qt hide the tip once the pointer leaves that
            // cell, so a neighbour's count is not shown under the old text.
            QToolTip::showText(help->globalPos(), cellToolTip(cell->first, cell->second), this,
                               cellRect(cell->first, cell->second));
        } else {
            QToolTip::hideText();
            // An ignored tooltip event is offered to the parent widget, which may have a tip of
            // its own.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void DashboardHeatMapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    QColor tertiary = secondary;
    // This replaces the alpha of the placeholder colour rather than multiplying it.
    tertiary.setAlphaF(0.7f);
    const qint64 maximum = m_heatMap.maximum();

    painter.setFont(hourFont());
    painter.setPen(tertiary);
    for (int hour = 0; hour < 24; hour += 3) {
        const QRect cell = cellRect(0, hour);
        // The box is 40 wide regardless of the column, so a two-digit hour fits above a narrow
        // cell.
        painter.drawText(QRect(cell.left(), 0, 40, headerHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(hour));
    }
    painter.setFont(labelFont());
    for (int row = 0; row < 7; ++row) {
        const QRect first = cellRect(row, 0);
        painter.setPen(secondary);
        painter.drawText(QRect(0, first.top() - 2, labelWidth(), first.height() + 4),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, weekdayName(row, m_language));
        // Reset in every row, because the label needs a pen and the cells must have no outline.
        painter.setPen(Qt::NoPen);
        for (int hour = 0; hour < 24; ++hour) {
            painter.setBrush(fill(cellOpacity(m_heatMap.cells[row][hour], maximum)));
            painter.drawRoundedRect(QRectF(cellRect(row, hour)), 3, 3);
        }
    }

    painter.setFont(legendFont());
    const QRect first = swatchRect(0);
    const QRect last = swatchRect(4);
    const QRect line(0, gridBottom() + 4, width(), legendHeight() - 4);
    painter.setPen(secondary);
    painter.drawText(QRect(0, line.top(), first.left() - kLegendSpacing, line.height()),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip,
                     dashboardText(DashboardText::heatMapLess, m_language));
    // QRect::right() is the last pixel inside, hence the + 1. swatchRect has reserved the width of
    // this word, so it ends at the widget's edge.
    painter.drawText(QRect(last.right() + 1 + kLegendSpacing, line.top(), width(), line.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                     dashboardText(DashboardText::heatMapMore, m_language));
    painter.setPen(Qt::NoPen);
    for (int level = 0; level < 5; ++level) {
        // The levels are shares already, so they skip cellOpacity; level 0 has no opacity and
        // shows the empty colour.
        painter.setBrush(fill(fillOpacity(kLegendLevels[level])));
        painter.drawRoundedRect(QRectF(swatchRect(level)), 2, 2);
    }
}
