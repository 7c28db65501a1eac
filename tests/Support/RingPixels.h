#pragma once

#include <QColor>
#include <QImage>

#include <cstdlib>

// How many pixels of a picture are drawn in (nearly) the given colour: enough of the focus ring's
// colour means the ring is there.
inline int pixelsNear(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance = std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                                 std::abs(c.blue() - color.blue());
            count += c.alpha() > 128 && distance < 40;
        }
    }
    return count;
}
