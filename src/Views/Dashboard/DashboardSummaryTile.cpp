/*
 * Draws the dashboard's headline tiles and the card surface beneath them. The tile's constructor
 * stacks a title row, the figure and a caption in one column, and its paint step lays only the
 * surface behind those child widgets. The figure sizes itself: its drawing, its tooltip and its
 * cut text all go through the same search for a fitting font size, so they agree at a given width.
 * Colours are read from the palette on each paint.
 */
#include "Views/Dashboard/DashboardSummaryTile.h"

#include "Views/Dashboard/DashboardMetrics.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/SymbolIcons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using DashboardMetrics::scaled;

// The floor as a share of the full size: a full size of 26 points would stop shrinking at 18.2.
constexpr qreal kSmallestScale = 0.7;

} // namespace

void paintDashboardCardSurface(QPainter& painter, const QRectF& rect, ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(dark ? QColor::fromRgbF(1, 1, 1, 0.13f) : QColor::fromRgbF(0, 0, 0, 0.1f), 1));
    painter.setBrush(dark ? QColor::fromRgbF(0, 0, 0, 0.32f) : QColor::fromRgbF(1, 1, 1, 0.84f));
    // The outline is centred on its path, so the inset of half a pixel keeps its whole width
    // inside the rectangle.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.restore();
}

DashboardSymbol::DashboardSymbol(const QString& symbol, int side, QPalette::ColorRole role, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_role(role)
{
    setFixedSize(side, side);
    // Clicks pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DashboardSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SymbolIcons::tinted(m_symbol, palette().color(m_role)).paint(&painter, rect());
}

DashboardTileValue::DashboardTileValue(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setObjectName(QStringLiteral("dashboard-tile-value"));
    setTextFormat(Qt::PlainText);
    setFont(fontOfSize(fullPointSize()));
    // An ignored width lets the layout make the figure narrower than its text, which is what
    // triggers the shrinking.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

qreal DashboardTileValue::fullPointSize() const
{
    return scaled(26);
}

QFont DashboardTileValue::fontOfSize(qreal points) const
{
    QFont result = QApplication::font();
    result.setPointSizeF(points);
    result.setWeight(QFont::DemiBold);
    return result;
}

// With a full size of 26, a text 200 wide and a width of 160, the search starts at 26 × 160 / 200
// = 20.8 and steps down until the text fits. At a width of 100 the proportion gives 13, so the
// floor of 18.2 is returned and shownText() cuts the rest.
qreal DashboardTileValue::shownPointSize() const
{
    const qreal full = fullPointSize();
    const int needed = QFontMetrics(fontOfSize(full)).horizontalAdvance(text());
    if (needed <= width() || needed <= 0) {
        return full;
    }
    // Proportional first, then down in small steps: hinting keeps widths from scaling exactly.
    const qreal smallest = full * kSmallestScale;
    qreal size = std::max(smallest, full * qreal(width()) / qreal(needed));
    while (size > smallest && QFontMetrics(fontOfSize(size)).horizontalAdvance(text()) > width()) {
        // Clamped, so the last step lands on the floor and ends the loop.
        size = std::max(smallest, size - 0.25);
    }
    return size;
}

QString DashboardTileValue::shownText() const
{
    return CappedLines::line(text(), fontOfSize(shownPointSize()), width());
}

void DashboardTileValue::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Whether the text is cut depends on the width, so this is decided again on each resize.
    setToolTip(CappedLines::toolTip(text(), shownText() != text()));
}

QSize DashboardTileValue::sizeHint() const
{
    // Measured at full size, so the tile keeps its height while the figure shrinks.
    const QFontMetrics metrics(fontOfSize(fullPointSize()));
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

QSize DashboardTileValue::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void DashboardTileValue::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(fontOfSize(shownPointSize()));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

DashboardSummaryTile::DashboardSummaryTile(const QString& title, const QString& value, const QString& caption,
                                           const QString& symbol, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboard-tile"));
    setMinimumHeight(112);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    QFont captionFont = QApplication::font();
    captionFont.setPointSizeF(scaled(10.5));
    auto* top = new QHBoxLayout;
    top->setSpacing(5);
    const int side = QFontMetrics(captionFont).height();
    top->addWidget(new DashboardSymbol(symbol, side, QPalette::PlaceholderText));
    auto* titleLabel = new QLabel(title);
    QFont titleFont = captionFont;
    titleFont.setWeight(QFont::DemiBold);
    titleLabel->setFont(titleFont);
    titleLabel->setForegroundRole(QPalette::PlaceholderText);
    top->addWidget(titleLabel, 1);
    column->addLayout(top);

    m_value = new DashboardTileValue(value);
    column->addWidget(m_value);

    auto* captionLabel = new ElidedLabel(caption);
    captionLabel->setMaximumLines(2);
    captionLabel->setObjectName(QStringLiteral("dashboard-tile-caption"));
    captionLabel->setFont(captionFont);
    captionLabel->setForegroundRole(QPalette::PlaceholderText);
    // Wrapped to two lines at most, which the row of tiles grows to hold on a narrow page; a
    // longer caption ends in "…" and shows whole in its tooltip.
    column->addWidget(captionLabel);
    // Takes up spare height, keeping the content at the top of a tall tile.
    column->addStretch(1);
}

void DashboardSummaryTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintDashboardCardSurface(painter, QRectF(rect()), ColorSchemes::fromPalette(palette()));
}
