#include "Views/Shared/ColorScheme.h"

#include <QGuiApplication>
#include <QWidget>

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

} // namespace ColorSchemes
