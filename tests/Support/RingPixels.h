#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>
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

inline double ringPixelsLuminance(const QColor& color)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// Whether a picture shows the focus ring (drawn in `ring`) around the part `seen` of a control, as
// a user sees it: pixels of the ring's colour along the control's edge (up to 5 px out or in), each
// set off by a contrast of at least 3:1 from what lies 3 px beside it on both sides, enough to go round a
// small control or half round a large one. A ring in a fill's own colour, or one too pale, does not count.
// The count of such pixels is put in `found` when given.
inline bool ringShownAround(const QImage& picture, const QRect& seen, const QColor& ring,
                            int* found = nullptr)
{
    const auto ringColoured = [&ring](const QColor& c) {
        return std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green()) +
                   std::abs(c.blue() - ring.blue()) <
               60;
    };
    const QRect outer = seen.adjusted(-5, -5, 5, 5) & picture.rect();
    const QRect inner = seen.adjusted(5, 5, -5, -5);
    int count = 0;
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (inner.contains(x, y) || !ringColoured(pixel)) {
                continue;
            }
            const double own = ringPixelsLuminance(pixel);
            // A line stands out when what lies on both sides of it is of another colour and set
            // off: the edge of a fill in the ring's own colour has that fill on one side.
            const auto standsOff = [&](const QPoint step) {
                for (const QPoint beside : {QPoint(x, y) + step, QPoint(x, y) - step}) {
                    if (!picture.rect().contains(beside) || ringColoured(picture.pixelColor(beside))) {
                        return false;
                    }
                    const double other = ringPixelsLuminance(picture.pixelColor(beside));
                    if ((std::max(own, other) + 0.05) / (std::min(own, other) + 0.05) < 3.0) {
                        return false;
                    }
                }
                return true;
            };
            const bool setOff = standsOff(QPoint(3, 0)) || standsOff(QPoint(0, 3));
            count += setOff;
        }
    }
    if (found) {
        *found = count;
    }
    return !seen.isEmpty() && count >= std::min((seen.width() + seen.height()), 120);
}
