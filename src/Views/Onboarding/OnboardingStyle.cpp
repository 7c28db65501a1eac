/*
 * Turns a ColorScheme into the colours, fonts, labels and small drawings that the tutorial and
 * guide widgets share. A widget usually gets its scheme from schemeOf() and passes it on to the
 * colour functions and the paint helpers; divider() asks ColorSchemes::current() instead. The last
 * two functions turn a tutorial motion into a length and an easing curve, which
 * TutorialAnimatedValue combines. Nothing is cached here, so each call works from its arguments
 * alone or from the current scheme.
 */
#include "Views/Onboarding/OnboardingStyle.h"

#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace OnboardingStyle {

namespace {
using ColorSchemes::rgb;
bool dark(ColorScheme scheme)
{
    return scheme == ColorScheme::dark;
}
} // namespace

QColor accent(ColorScheme scheme)
{
    return dark(scheme) ? rgb(0.79, 0.84, 0.91) : rgb(0.27, 0.32, 0.40);
}

QColor secondaryInk(ColorScheme scheme)
{
    return dark(scheme) ? rgb(1, 1, 1, 0.62) : rgb(0, 0, 0, 0.58);
}

QColor faintFill(ColorScheme scheme)
{
    return dark(scheme) ? rgb(1, 1, 1, 0.075) : rgb(0, 0, 0, 0.045);
}

QColor hairline(ColorScheme scheme)
{
    return dark(scheme) ? rgb(1, 1, 1, 0.13) : rgb(0, 0, 0, 0.10);
}

// Runs opposite to the other inks, black on dark and white on light, because it lies on top of the
// accent, which is pale in the dark scheme.
QColor inkOnGradient(ColorScheme scheme)
{
    return dark(scheme) ? rgb(0, 0, 0, 0.9) : rgb(1, 1, 1);
}

QColor primaryInk(ColorScheme scheme)
{
    return dark(scheme) ? rgb(1, 1, 1, 0.92) : rgb(0, 0, 0, 0.86);
}

ColorScheme schemeOf(const QWidget* widget)
{
    return ColorSchemes::fromPalette(widget->palette());
}

QFont font(const QWidget* widget, int pixelSize, QFont::Weight weight)
{
    QFont result = widget->font();
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    return result;
}

QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // QLabel guesses the format by default, so a text containing markup would otherwise be
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    // The colour is taken once, at creation; an existing line keeps it when the scheme changes
    // later.
    palette.setColor(QPalette::WindowText, hairline(ColorSchemes::current()));
    line->setPalette(palette);
    return line;
}

QPixmap symbol(const QString& name, const QColor& color, int size, qreal devicePixelRatio)
{
    QPixmap pixmap = SymbolIcons::tinted(name, color).pixmap(QSize(size, size), devicePixelRatio);
    // Size is in logical pixels: 24 at a ratio of 2 asks for 48 device pixels, and this ratio
    // makes the painter draw them 24 wide.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

void paintChip(QPainter& painter, const QRectF& rect, qreal radius, ColorScheme scheme)
{
    QPainterPath path;
    // The pen is 1 wide and centred on the path, so the half-pixel inset keeps the outline inside:
    // a chip from 0 to 40 has its path from 0.5 to 39.5.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(inner, radius, radius);
    painter.fillPath(path, faintFill(scheme));
    painter.setPen(QPen(hairline(scheme), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void paintCard(QPainter& painter, const QRectF& rect, qreal radius, ColorScheme scheme)
{
    painter.save();
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    // Must come before the card is drawn. It replaces the caller's clip until restore() brings
    // that back.
    painter.setClipPath(shape);
    QuorlinVisualTheme::paintGlassCard(painter, rect, radius, scheme);
    painter.restore();
}

void paintTickedSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& color,
                       const QColor& tickColor)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(rect, symbol(name, color, int(rect.width())), QRectF());
    // The tick, drawn over the symbol on the same 24-unit grid as the pictures.
    const qreal unit = rect.width() / 24.0;
    // For a 48-pixel square the unit is 2, so the tick starts 15.2 right and 24.8 down and is 4.4
    // thick.
    QPainterPath tick;
    tick.moveTo(rect.left() + 7.6 * unit, rect.top() + 12.4 * unit);
    tick.lineTo(rect.left() + 10.6 * unit, rect.top() + 15.3 * unit);
    tick.lineTo(rect.left() + 16.4 * unit, rect.top() + 9.0 * unit);
    painter.setPen(QPen(tickColor, 2.2 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    painter.restore();
}

// Leaves out motion.delay, which the caller adds. A spring of 0.5 seconds takes about 900 ms at
// damping 0.6 and about 700 ms at 0.8.
int durationMs(const TutorialTimeline::Motion& motion)
{
    using Kind = TutorialTimeline::Motion::Kind;
    switch (motion.kind) {
    case Kind::none:
        return 0;
    case Kind::easeIn:
    case Kind::easeOut:
        return int(motion.duration * 1000);
    case Kind::spring:
        // A spring settles in about one and a half responses; a looser one rings a little longer.
        return int(motion.duration * (motion.damping < 0.7 ? 1.8 : 1.4) * 1000);
    }
    return 0;
}

QEasingCurve curve(const TutorialTimeline::Motion& motion)
{
    using Kind = TutorialTimeline::Motion::Kind;
    switch (motion.kind) {
    case Kind::none:
        return QEasingCurve(QEasingCurve::Linear);
    case Kind::easeIn:
        return QEasingCurve(QEasingCurve::InCubic);
    case Kind::easeOut:
        return QEasingCurve(QEasingCurve::OutCubic);
    case Kind::spring: {
        if (motion.damping >= 0.8) {
            return QEasingCurve(QEasingCurve::OutCubic);
        }
        // Less damping overshoots more before it settles.
        QEasingCurve back(QEasingCurve::OutBack);
        // Damping 0.6 gives an overshoot of 1.6. Just below the 0.8 limit it is still about 0.8,
        // so the overshoot ends abruptly there instead of fading to zero.
        back.setOvershoot(qreal((1.0 - motion.damping) * 4.0));
        return back;
    }
    }
    return QEasingCurve(QEasingCurve::Linear);
}

} // namespace OnboardingStyle
