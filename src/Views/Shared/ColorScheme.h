#pragma once

#include <QPalette>

// Light or dark appearance. Qt 6.4 has no colour-scheme query, so the window colour of the
// palette decides; views repaint on QEvent::PaletteChange and ask again.
enum class ColorScheme { light, dark };

namespace ColorSchemes {
ColorScheme fromPalette(const QPalette& palette);
// The application's current palette.
ColorScheme current();
} // namespace ColorSchemes
