/*
 * Fills a column with one flat colour, picked by the kind of column and by whether the palette is
 * dark; the palette is read at each paint, so no scheme is stored.
 */
#include "Views/Settings/SettingsColumnBackground.h"

#include "Views/Shared/ColorScheme.h"

#include <QPainter>

SettingsColumnBackground::SettingsColumnBackground(Column column, QWidget* parent)
    : QWidget(parent), m_column(column)
{}

void SettingsColumnBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool dark = ColorSchemes::fromPalette(palette()) == ColorScheme::dark;
    if (m_column == Column::list) {
        painter.fillRect(rect(),
                         dark ? QColor::fromRgbF(0.035f, 0.039f, 0.045f) : QColor::fromRgbF(1, 1, 1, 0.78f));
    } else {
        painter.fillRect(rect(), QColor::fromRgbF(1, 1, 1, dark ? 0.065f : 0.67f));
    }
}
