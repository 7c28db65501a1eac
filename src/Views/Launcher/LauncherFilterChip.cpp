/*
 * Draws a capsule-shaped button by hand and sizes it from its own text, symbol and padding.
 * widthWith() and paintEvent() go through the same sequence of widths, so a change to one needs
 * the same change in the other. The state set through setActive() affects colours only, and a
 * click opens the attached menu if there is one.
 */
#include "Views/Launcher/LauncherFilterChip.h"

#include "Views/Launcher/LauncherLayout.h"
#include "Views/Launcher/LauncherStyle.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kChipSpacing = 4;
constexpr int kChipSymbolSize = 11;
constexpr int kChevronSize = 8;

QFont chipFont()
{
    return LauncherLayout::systemFont(10, QFont::DemiBold);
}
} // namespace

LauncherFilterChip::LauncherFilterChip(QString symbolName, bool hasChevron, QWidget* parent)
    : QAbstractButton(parent), m_symbolName(std::move(symbolName)), m_hasChevron(hasChevron)
{
    setCursor(Qt::PointingHandCursor);
    // The search field keeps the keyboard; the chips are for the mouse.
    setFocusPolicy(Qt::NoFocus);
    setFont(chipFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The chip holds a plain pointer and does not own the menu, so the menu must live as long
        // as the chip can be clicked. `height` is the class constant 22, which hides
        // QWidget::height(); the menu opens 2 pixels below the capsule.
        if (m_menu) {
            m_menu->popup(mapToGlobal(QPoint(0, height + 2)));
        }
    });
}

// activeColor is read only while the chip is active, so an inactive one may be given an invalid
// QColor.
void LauncherFilterChip::setActive(bool active, const QColor& activeColor, Inactive inactiveStyle)
{
    m_active = active;
    m_activeColor = activeColor;
    m_inactiveStyle = inactiveStyle;
    updateGeometry();
    update();
}

void LauncherFilterChip::setPadding(int padding)
{
    // An unchanged padding asks for no new layout, which keeps repeated calls from setting off
    // layout passes.
    if (padding != m_padding) {
        m_padding = padding;
        updateGeometry();
        update();
    }
}

// With padding 10 and a 24 pixel word: 20 + 11 + 4 + 24 = 59, and a chevron adds 4 + 8 for 71. It
// takes the padding as an argument, so a width can be tried without changing the chip.
int LauncherFilterChip::widthWith(int padding) const
{
    const QFontMetrics metrics(font());
    int width = padding * 2 + kChipSymbolSize + kChipSpacing + metrics.horizontalAdvance(text());
    if (m_hasChevron) {
        width += kChipSpacing + kChevronSize;
    }
    return width;
}

QSize LauncherFilterChip::sizeHint() const
{
    return {widthWith(m_padding), height};
}

QColor LauncherFilterChip::foreground() const
{
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    if (m_active) {
        return m_activeColor;
    }
    QColor color = LauncherStyle::secondaryText(scheme);
    if (m_inactiveStyle == Inactive::tertiary) {
        color.setAlphaF(color.alphaF() * 0.6f);
    }
    return color;
}

void LauncherFilterChip::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the 1 pixel outline is not cut off at the widget's edge.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = capsule.height() / 2;
    QColor fill = Qt::transparent;
    QColor outline;
    if (m_active) {
        fill = m_activeColor;
        fill.setAlphaF(m_activeColor.alphaF() * 0.16f);
        outline = m_activeColor;
        outline.setAlphaF(m_activeColor.alphaF() * 0.35f);
    } else {
        outline = scheme == ColorScheme::dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
        outline.setAlphaF(scheme == ColorScheme::dark ? 0.13f : 0.1f);
    }
    if (isDown()) {
        // Pressing adds 0.08 to the fill's opacity, capped at 1: an opaque active colour goes from
        // 0.16 to 0.24, while an inactive chip gets a faint black, since Qt::transparent is black
        // with no opacity.
        fill.setAlphaF(std::min(1.0, fill.alphaF() + 0.08));
    }
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(capsule, radius, radius);

    const QColor ink = foreground();
    int x = m_padding;
    const QIcon symbol = SymbolIcons::tinted(m_symbolName, ink);
    symbol.paint(&painter, QRect(x, (height - kChipSymbolSize) / 2, kChipSymbolSize, kChipSymbolSize));
    x += kChipSymbolSize + kChipSpacing;
    const QFontMetrics metrics(font());
    painter.setFont(font());
    painter.setPen(ink);
    const int textWidth = metrics.horizontalAdvance(text());
    // The spare pixel keeps rounding in the measured width from clipping the last glyph.
    painter.drawText(QRect(x, 0, textWidth + 1, height),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    x += textWidth + kChipSpacing;
    if (m_hasChevron) {
        // A small "v", drawn rather than taken from a theme so that it always matches the text.
        QPainterPath chevron;
        const qreal cy = height / 2.0;
        // With height 22 the middle is 11, so the strokes run from 9.5 down to 13 and back up
        // across 8 pixels.
        chevron.moveTo(x, cy - 1.5);
        chevron.lineTo(x + kChevronSize / 2.0, cy + 2);
        chevron.lineTo(x + kChevronSize, cy - 1.5);
        painter.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chevron);
    }
}

void LauncherFilterChip::changeEvent(QEvent* event)
{
    // A new font changes the width and a new palette the colours, so both the size hint and the
    // picture are renewed.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QAbstractButton::changeEvent(event);
}
