#include "Views/Shared/ColorScheme.h"

#include <QGuiApplication>

namespace ColorSchemes {

ColorScheme fromPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

ColorScheme current()
{
    return fromPalette(QGuiApplication::palette());
}

} // namespace ColorSchemes
