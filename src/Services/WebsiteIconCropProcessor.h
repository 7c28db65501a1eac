#pragma once

#include "Models/FileProblem.h"

#include "Models/StoreErrors.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>

class QImageReader;

enum class WebsiteIconCropMode { fit, fill };

// A picture file that could not be read (missing, not a plain file, unreadable).
struct IconFileReadError {
    FileProblem problem;
};

// The image arithmetic behind every stored website icon: admits a picture file, suggests a margin
// colour from the picture's corners, and renders any picture into the one stored form, a 512 by 512
// PNG, fitted or filling the square, with zoom and offset. Offsets are fractions of the square's
// side (positive height moves the picture down). No state; any thread.
namespace WebsiteIconCropProcessor {

constexpr int kSide = 512;
constexpr qint64 kMaximumFileBytes = 5'000'000;
constexpr int kMaximumPixelSide = 4096;

// Reads a plain file of at most 5,000,000 bytes whose largest picture measures 1 to 4096 pixels a
// side; the declared size is read before anything is decoded.
std::variant<QImage, WebsiteStoreError, IconFileReadError> validatedImage(const QString& path);
// Walks every frame the reader declares, however many, decoding none where the format can jump to a
// frame (one that only goes forward decodes the frames before the last, within eight times
// `maximumPixels` squared in all); the index of the largest, or nothing when a frame declares less
// than 1 or more than `maximumPixels` a side or cannot be reached. A GIF's frames all take the size
// of its canvas: its first is the largest, the canvas measured once decoded.
std::optional<int> largestFrameIndex(QImageReader& reader, int maximumPixels);
// The most a reader may allocate for one frame of at most `maximumPixels` a side (in MB): a picture
// whose header lies about its size must still not allocate without bound.
int frameAllocationLimitMB(int maximumPixels);
// The largest frame of image bytes (an icon file holds several), decoded only when every frame
// declares 1 to `maximumPixels` a side; null otherwise.
QImage decodedLargestFrame(const QByteArray& bytes, int maximumPixels);
QColor suggestedBackgroundColor(const QImage& image);
std::variant<QByteArray, WebsiteStoreError> renderPNG(const QImage& image, WebsiteIconCropMode mode,
                                                      double zoom, QSizeF offset,
                                                      const QColor& backgroundColor);
QSizeF clampedOffset(QSizeF offset, QSizeF imageSize, double zoom, WebsiteIconCropMode mode);

} // namespace WebsiteIconCropProcessor
