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

// The contrast of two opaque colours, from 1 (the same) to 21 (black on white), as accessibility
// guidelines measure it.
qreal contrastRatio(const QColor& a, const QColor& b);
// Keeps the texts meant to be dimmer than the rest (placeholders, captions, hints) readable: a
// desktop palette that leaves them to the toolkit's half-transparent black, as a dark colour scheme
// read from the desktop's settings does, makes them all but vanish on a dark window. Such a text
// then takes a colour between the window's text and the window, at 3:1 or more against the window.
void keepDimTextReadable(QPalette& palette);
// Keeps links readable: a desktop palette may keep the toolkit's pure blue for them on a dark
// window (1.8:1). A link that reads at less than 4.5:1 against the window or the base is taken
// towards white (towards black on a light palette) until it does.
void keepLinksReadable(QPalette& palette);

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
