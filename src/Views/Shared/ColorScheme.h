#pragma once

#include <QPalette>

class QWidget;

// Light or dark appearance. Qt 6.4 has no colour-scheme query, so the window colour of the
// palette decides; views repaint on QEvent::PaletteChange and ask again.
enum class ColorScheme { light, dark };

namespace ColorSchemes {
ColorScheme fromPalette(const QPalette& palette);
// The application's current palette.
ColorScheme current();
// Whether the widget's palette is dark (a default palette's when there is no widget).
bool isDark(const QWidget* widget);

// The design gives colours as 0–1 components.
inline QColor rgb(double r, double g, double b, double a = 1.0)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}
inline QColor pick(ColorScheme scheme, const QColor& light, const QColor& dark)
{
    return scheme == ColorScheme::dark ? dark : light;
}
} // namespace ColorSchemes
