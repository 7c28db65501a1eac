/*
 * Draws a tool button by hand, so that only its text or symbol and a translucent fill show.
 * Entering and leaving set a hover flag and ask for a repaint, and the painting combines that flag
 * with the pressed and enabled states. A text takes precedence over the icon, both for the size
 * and for the drawing.
 */
#include "Views/Launcher/LauncherPlainButton.h"

#include "Views/Launcher/LauncherStyle.h"

#include <QPainter>

LauncherPlainButton::LauncherPlainButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover);
}

QSize LauncherPlainButton::sizeHint() const
{
    if (text().isEmpty()) {
        return QToolButton::sizeHint();
    }
    const QFontMetrics metrics(font());
    // Leaves 8 pixels on either side of the text and 4 above and below it, which gives the capsule
    // fill its room.
    return {metrics.horizontalAdvance(text()) + 16, metrics.height() + 8};
}

void LauncherPlainButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QToolButton::enterEvent(event);
}

void LauncherPlainButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QToolButton::leaveEvent(event);
}

void LauncherPlainButton::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if ((m_hovered || isDown()) && isEnabled()) {
        QColor fill = LauncherStyle::primaryText(scheme);
        fill.setAlphaF(isDown() ? 0.16f : 0.09f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
        // Half the shorter side rounds the ends fully: a 30 by 30 button has a 28 by 28 area and
        // radius 14, a circle, and a wider one becomes a capsule.
        const qreal radius = std::min(area.width(), area.height()) / 2;
        painter.drawRoundedRect(area, radius, radius);
    }
    if (!text().isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
        return;
    }
    const QSize side = iconSize();
    const QRect target((width() - side.width()) / 2, (height() - side.height()) / 2, side.width(),
                       side.height());
    icon().paint(&painter, target, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
