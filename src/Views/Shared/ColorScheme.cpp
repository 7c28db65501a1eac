#include "Views/Shared/ColorScheme.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ColorSchemes {

ColorScheme fromPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

ColorScheme current()
{
    return fromPalette(QGuiApplication::palette());
}

bool isDark(const QWidget* widget)
{
    return fromPalette(widget ? widget->palette() : QPalette()) == ColorScheme::dark;
}

namespace {

qreal relativeLuminance(const QColor& color)
{
    const auto channel = [](qreal value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// `top` as it shows over the opaque `bottom`.
QColor over(const QColor& top, const QColor& bottom)
{
    const qreal alpha = top.alphaF();
    const auto mix = [alpha](qreal upper, qreal lower) { return upper * alpha + lower * (1 - alpha); };
    return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())), float(mix(top.greenF(), bottom.greenF())),
                            float(mix(top.blueF(), bottom.blueF())));
}

} // namespace

qreal contrastRatio(const QColor& a, const QColor& b)
{
    const qreal first = relativeLuminance(a);
    const qreal second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

void keepDimTextReadable(QPalette& palette)
{
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor window = palette.color(group, QPalette::Window);
        if (contrastRatio(over(palette.color(group, QPalette::PlaceholderText), window), window) >= 3.0) {
            continue;
        }
        const QColor text = palette.color(group, QPalette::WindowText);
        // Three fifths of the way from the window to its text: dimmer than the text, clearly readable.
        QColor dim = over(QColor::fromRgbF(text.redF(), text.greenF(), text.blueF(), 0.6f), window);
        palette.setColor(group, QPalette::PlaceholderText, dim);
    }
}

void keepLinksReadable(QPalette& palette)
{
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor window = palette.color(group, QPalette::Window);
        const QColor base = palette.color(group, QPalette::Base);
        // Links are drawn on the window (labels, flat buttons) and on the base (text views).
        const auto weakest = [&](const QColor& color) {
            return std::min(contrastRatio(color, window), contrastRatio(color, base));
        };
        // Towards white on a dark palette, towards black on a light one: the hue stays, the link
        // still reads as a link.
        const QColor far = fromPalette(palette) == ColorScheme::dark ? QColor(Qt::white) : QColor(Qt::black);
        for (const auto role : {QPalette::Link, QPalette::LinkVisited}) {
            const QColor link = over(palette.color(group, role), window);
            if (weakest(link) >= 4.5) {
                continue;
            }
            QColor readable = link;
            for (int step = 1; step <= 20 && weakest(readable) < 4.5; ++step) {
                readable =
                    over(QColor::fromRgbF(far.redF(), far.greenF(), far.blueF(), float(step) / 20), link);
            }
            palette.setColor(group, role, readable);
        }
    }
}

} // namespace ColorSchemes
