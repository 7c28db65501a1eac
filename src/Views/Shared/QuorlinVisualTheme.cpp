/*
 * Turns a colour scheme into the colours, gradients and painted surfaces of the program's look.
 * The colour functions hold no state and work out their answer at each call, mostly by choosing
 * between a light and a dark value. The painting functions build on them: they take a fill, a
 * hairline or a ring colour, trace it along a rounded path and leave the caller's painter as they
 * found it. Gradients are laid out in the coordinates of the rectangle passed in, so a moved or
 * resized area needs a new one.
 */
#include "Views/Shared/QuorlinVisualTheme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr qreal kFocusRingWidth = 2;

using ColorSchemes::pick;
using ColorSchemes::rgb;

// Spaces the colours evenly from corner to corner: three colours land at 0, 0.5 and 1.
QLinearGradient diagonal(const QRectF& rect, std::initializer_list<QColor> colors)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    const int n = int(colors.size());
    int i = 0;
    for (const QColor& color : colors) {
        // A single colour goes at 0, as dividing by n - 1 would be a division by zero.
        gradient.setColorAt(n == 1 ? 0.0 : double(i) / (n - 1), color);
        ++i;
    }
    return gradient;
}

// A soft spot of light: a radial fade stands in for a heavily blurred circle.
void paintBlurredSpot(QPainter& painter, const QPointF& centre, qreal radius, const QColor& color)
{
    // The fade takes up a fixed 72 units outside the radius, whatever the size of the spot. With a
    // radius of 310 the gradient reaches 382, and the colour holds until 310 / 382, about 0.81 of
    // the way.
    QRadialGradient glow(centre, radius + 72);
    QColor edge = color;
    // Same colour with no opacity, so only the alpha changes across the fade.
    edge.setAlphaF(0);
    glow.setColorAt(0.0, color);
    glow.setColorAt(radius / (radius + 72), color);
    glow.setColorAt(1.0, edge);
    // Pen and brush stay changed afterwards; the caller saves and restores the painter.
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius + 72, radius + 72);
}

} // namespace

namespace QuorlinVisualTheme {

QPainterPath roundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QColor kindTint(CandidateTint tint, ColorScheme scheme)
{
    switch (tint) {
    case CandidateTint::blue:
        return pick(scheme, rgb(0.1, 0.36, 0.8), rgb(0.45, 0.66, 1.0));
    case CandidateTint::orange:
        return pick(scheme, rgb(0.74, 0.4, 0.02), rgb(1.0, 0.68, 0.3));
    case CandidateTint::sky:
        return pick(scheme, rgb(0.0, 0.6, 0.8), rgb(0.45, 0.84, 0.96));
    case CandidateTint::green:
        return pick(scheme, rgb(0.16, 0.51, 0.31), rgb(0.42, 0.78, 0.55));
    case CandidateTint::red:
        return pick(scheme, rgb(0.8, 0.12, 0.12), rgb(1.0, 0.42, 0.4));
    case CandidateTint::slate:
        return pick(scheme, rgb(0.32, 0.38, 0.48), rgb(0.7, 0.76, 0.86));
    case CandidateTint::teal:
        return pick(scheme, rgb(0.0, 0.5, 0.46), rgb(0.3, 0.85, 0.78));
    case CandidateTint::gold:
        return pick(scheme, rgb(0.62, 0.48, 0.0), rgb(1.0, 0.85, 0.3));
    case CandidateTint::coral:
        return pick(scheme, rgb(0.82, 0.3, 0.14), rgb(1.0, 0.56, 0.42));
    }
    // Reached only by a value outside the cases above; the result is an invalid QColor.
    return {};
}

QLinearGradient canvasGradient(ColorScheme scheme, const QRectF& rect)
{
    if (scheme == ColorScheme::dark) {
        return diagonal(rect, {rgb(0.055, 0.06, 0.07), rgb(0.105, 0.11, 0.125), rgb(0.17, 0.175, 0.19)});
    }
    return diagonal(rect, {rgb(1, 1, 1), rgb(0.955, 0.96, 0.968), rgb(0.84, 0.85, 0.87)});
}

// Runs against the scheme, near-black on light and white on dark, so primaryButtonLabel has to be
// the opposite of it.
QLinearGradient primaryActionGradient(ColorScheme scheme, const QRectF& rect)
{
    if (scheme == ColorScheme::dark) {
        return diagonal(rect, {rgb(1, 1, 1), rgb(0.68, 0.7, 0.74)});
    }
    return diagonal(rect, {rgb(0.08, 0.085, 0.095), rgb(0.3, 0.31, 0.34)});
}

QColor accentBadgeFill(ColorScheme scheme)
{
    return pick(scheme, rgb(0.87, 0.24, 0.08, 0.11), rgb(1.0, 0.45, 0.29, 0.16));
}

QColor glassFill(ColorScheme scheme)
{
    return pick(scheme, rgb(1, 1, 1, 0.84), rgb(0, 0, 0, 0.32));
}

QColor hairline(ColorScheme scheme)
{
    return pick(scheme, rgb(0, 0, 0, 0.1), rgb(1, 1, 1, 0.13));
}

QColor selectionFill(bool isSelected, const std::optional<QColor>& tint, ColorScheme scheme)
{
    if (!isSelected) {
        return Qt::transparent;
    }
    if (tint) {
        QColor fill = *tint;
        // Replaces whatever alpha the tint came with, so a tinted row lets what lies behind show
        // through.
        fill.setAlphaF(0.18f);
        return fill;
    }
    return pick(scheme, rgb(0.77, 0.81, 0.87, 0.64), rgb(0.36, 0.41, 0.5, 0.38));
}

QColor destructiveLabel(ColorScheme scheme)
{
    return pick(scheme, rgb(0.75, 0.2, 0.18), rgb(0.94, 0.44, 0.42));
}

QColor secondaryButtonFill(ColorScheme scheme)
{
    return pick(scheme, rgb(0, 0, 0, 0.045), rgb(1, 1, 1, 0.075));
}

QColor primaryButtonLabel(ColorScheme scheme)
{
    return pick(scheme, rgb(1, 1, 1), rgb(0, 0, 0, 0.9));
}

QColor focusRing(ColorScheme scheme)
{
    // Bluer than the blue kind tint, so a ring on a selected websites row still reads as a ring.
    return pick(scheme, rgb(0.0, 0.4, 1.0), rgb(0.25, 0.6, 1.0));
}

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal cornerRadius, ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(focusRing(scheme), kFocusRingWidth));
    // A stroke is centred on its path: moving the path in by half the width puts the outer edge on
    // the rectangle. The radius shrinks by the same amount to keep the corners concentric, 8
    // becoming 7, and stops at 0.
    const qreal inset = kFocusRingWidth / 2.0;
    painter.drawPath(
        roundedRect(rect.adjusted(inset, inset, -inset, -inset), std::max<qreal>(0, cornerRadius - inset)));
    painter.restore();
}

void paintFocusRingOnFill(QPainter& painter, const QRectF& rect, qreal cornerRadius, ColorScheme scheme,
                          const QColor& inner)
{
    paintFocusRing(painter, rect, cornerRadius, scheme);
    // The 1.5 wide line covers 2.75 to 4.25 from the edge. The ring ends at 2, so 0.75 of the
    // control's fill stays visible between them.
    const QRectF line = rect.adjusted(3.5, 3.5, -3.5, -3.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(inner, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRect(line, std::max<qreal>(0, cornerRadius - 3.5)));
    painter.restore();
}

QString focusRingBorder(ColorScheme scheme)
{
    const QColor color = focusRing(scheme);
    // Each arg() fills the lowest marker left, so the calls must keep this order. The colour's
    // alpha is not written.
    return QStringLiteral("%1px solid rgb(%2, %3, %4)")
        .arg(int(kFocusRingWidth))
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}

void paintAmbientBackground(QPainter& painter, const QRectF& rect, ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, canvasGradient(scheme, rect));
    // The spot reaches past the edges: in a 1000 x 600 area at the origin its centre is (880, 132)
    // and its fade extends 382, to x = 1262.
    painter.setClipRect(rect);
    // y grows downwards here: "up" by 0.28 of the height is a negative offset.
    const QPointF centre(rect.center().x() + 0.38 * rect.width(), rect.center().y() - 0.28 * rect.height());
    paintBlurredSpot(painter, centre, 0.31 * rect.width(),
                     pick(scheme, rgb(1, 1, 1, 0.9), rgb(1, 1, 1, 0.08)));
    painter.restore();
}

void paintGlassCard(QPainter& painter, const QRectF& rect, qreal cornerRadius, ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Shadow: a few widening, fading outlines below the card.
    const QColor shadowColor = pick(scheme, rgb(0, 0, 0, 0.1), rgb(0, 0, 0, 0.24));
    for (int i = 1; i <= 6; ++i) {
        QColor layer = shadowColor;
        // The layers are filled and overlap, so the shadow is densest where all six lie. In the
        // light scheme their alpha falls from 0.05 to about 0.014.
        layer.setAlphaF(shadowColor.alphaF() / (i + 1));
        painter.setPen(Qt::NoPen);
        painter.setBrush(layer);
        // The widest layer grows by 12 and sits 10 lower, so the shadow reaches 22 below the card,
        // 12 to each side and 2 above. A caller needs that much room around the rectangle for it
        // to show whole.
        painter.drawPath(
            roundedRect(rect.translated(0, 10).adjusted(-i * 2, -i * 2, i * 2, i * 2), cornerRadius + i * 2));
    }
    // The pen is still off from the loop, so this fills without an outline.
    painter.setBrush(glassFill(scheme));
    painter.drawPath(roundedRect(rect, cornerRadius));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(hairline(scheme), 1));
    // Half a unit in, the 1 wide hairline falls wholly inside the card's edge.
    painter.drawPath(roundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius));
    painter.restore();
}

void paintSelectionRow(QPainter& painter, const QRectF& rect, bool isSelected, qreal cornerRadius,
                       const std::optional<QColor>& tint, ColorScheme scheme)
{
    if (!isSelected) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(selectionFill(true, tint, scheme));
    painter.drawPath(roundedRect(rect, cornerRadius));
    painter.restore();
}

// Looks like a glass card without the shadow and with a fixed corner radius of 16, so it paints
// nothing outside its rectangle.
void paintGroupBox(QPainter& painter, const QRectF& rect, ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glassFill(scheme));
    painter.drawPath(roundedRect(rect, 16));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(hairline(scheme), 1));
    painter.drawPath(roundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 16));
    painter.restore();
}

} // namespace QuorlinVisualTheme
