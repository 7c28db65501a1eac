#include "Services/WebsiteIconCropProcessor.h"

#include "Platform/RegularFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace WebsiteIconCropProcessor {

namespace {

// Margins when a picture gives no bitmap: the light window background of the program's panels.
const QColor kWindowBackground(0xEC, 0xEC, 0xEC);

WebsiteStoreError invalidImage()
{
    return WebsiteStoreError{WebsiteStoreError::Kind::invalidImage, {}};
}

// What reaching frames of a format that only goes forward may decode, in pixels: as much as eight
// frames of the largest picture admitted. The frames' count is no bound of its own; the work is.
qint64 forwardDecodingBudget(int maximumPixels)
{
    return 8LL * maximumPixels * maximumPixels;
}

// Moves the reader from frame `from` on to frame `to`. Formats that cannot jump only go forward, by
// decoding the frames between: each within the reader's allocation limit, all together within
// `budget` pixels, which they use up.
bool reachFrame(QImageReader& reader, int from, int to, qint64& budget)
{
    if (to == from || reader.jumpToImage(to)) {
        return true;
    }
    for (int index = from; index < to; ++index) {
        QImage skipped;
        if (!reader.read(&skipped)) {
            return false;
        }
        budget -= qint64(skipped.width()) * skipped.height();
        if (budget < 0) {
            return false;
        }
    }
    return true;
}

// A GIF draws every frame on its one canvas, the picture's size: the first frame is as large as any
// other, and is all there is to measure. Its reader's count would read the whole file for nothing.
bool framesShareOneCanvas(const QImageReader& reader)
{
    return reader.format() == QByteArrayLiteral("gif");
}

} // namespace

std::optional<int> largestFrameIndex(QImageReader& reader, int maximumPixels)
{
    const QSize first = reader.size();
    if (framesShareOneCanvas(reader)) {
        // The canvas itself is measured once decoded: the reader tells the first frame's own size
        // where it judges the canvas too large for it, and the decoder keeps the canvas.
        return first.isValid() ? std::optional<int>(0) : std::nullopt;
    }
    const int count = std::max(1, reader.imageCount());
    qint64 budget = forwardDecodingBudget(maximumPixels);
    int bestIndex = 0;
    qint64 bestArea = -1;
    for (int index = 0; index < count; ++index) {
        // A frame that cannot be reached cannot be measured: the picture is refused, not judged by
        // the frames before it.
        if (index > 0 && !reachFrame(reader, index - 1, index, budget)) {
            return std::nullopt;
        }
        const QSize size = index == 0 ? first : reader.size();
        if (!size.isValid() || size.width() < 1 || size.height() < 1 || size.width() > maximumPixels ||
            size.height() > maximumPixels) {
            return std::nullopt;
        }
        const qint64 area = qint64(size.width()) * size.height();
        if (area > bestArea) {
            bestArea = area;
            bestIndex = index;
        }
    }
    return bestIndex;
}

int frameAllocationLimitMB(int maximumPixels)
{
    return static_cast<int>(4LL * maximumPixels * maximumPixels / (1024 * 1024)) + 1;
}

QImage decodedLargestFrame(const QByteArray& bytes, int maximumPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(frameAllocationLimitMB(maximumPixels));
    const std::optional<int> largest = largestFrameIndex(reader, maximumPixels);
    if (!largest) {
        return {};
    }
    const int bestIndex = *largest;
    buffer.seek(0);
    QImageReader frameReader(&buffer, reader.format());
    frameReader.setAllocationLimit(reader.allocationLimit());
    qint64 budget = forwardDecodingBudget(maximumPixels);
    if (!reachFrame(frameReader, 0, bestIndex, budget)) {
        return {};
    }
    QImage image = frameReader.read();
    if (image.isNull() || image.width() > maximumPixels || image.height() > maximumPixels) {
        return {};
    }
    return image;
}

std::variant<QImage, WebsiteStoreError, IconFileReadError> validatedImage(const QString& path)
{
    const RegularFile::Result file = RegularFile::read(path, kMaximumFileBytes);
    if (file.status == RegularFile::Status::tooLarge) {
        return WebsiteStoreError{WebsiteStoreError::Kind::imageTooLarge, {}};
    }
    if (!file.ok()) {
        return IconFileReadError{file.problem};
    }
    const QImage image = decodedLargestFrame(file.bytes, kMaximumPixelSide);
    if (image.isNull()) {
        return invalidImage();
    }
    return image;
}

QColor suggestedBackgroundColor(const QImage& image)
{
    if (image.isNull()) {
        return kWindowBackground;
    }
    QImage sample(12, 12, QImage::Format_RGBA8888_Premultiplied);
    if (sample.isNull()) {
        return kWindowBackground;
    }
    sample.fill(Qt::transparent);
    {
        QPainter painter(&sample);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, 12, 12), image);
    }
    double red = 0, green = 0, blue = 0;
    int counted = 0;
    for (const QPoint corner : {QPoint(0, 0), QPoint(11, 0), QPoint(0, 11), QPoint(11, 11)}) {
        const uchar* pixel = sample.constScanLine(corner.y()) + corner.x() * 4;
        if (pixel[3] < 32) {
            continue;
        }
        // Premultiplied values as stored: a half-transparent corner darkens the suggestion.
        red += pixel[0] / 255.0;
        green += pixel[1] / 255.0;
        blue += pixel[2] / 255.0;
        ++counted;
    }
    if (counted == 0) {
        return QColor(Qt::transparent);
    }
    return QColor::fromRgbF(float(red / counted), float(green / counted), float(blue / counted), 1.0f);
}

QSizeF clampedOffset(QSizeF offset, QSizeF imageSize, double zoom, WebsiteIconCropMode mode)
{
    if (mode == WebsiteIconCropMode::fit || imageSize.width() <= 0 || imageSize.height() <= 0) {
        return offset;
    }
    const double aspect = imageSize.width() / imageSize.height();
    const double z = std::max(zoom, 1.0);
    const QSizeF drawn = aspect >= 1 ? QSizeF(z * aspect, z) : QSizeF(z, z / aspect);
    const double limitX = std::max(0.0, (drawn.width() - 1) / 2);
    const double limitY = std::max(0.0, (drawn.height() - 1) / 2);
    return {std::clamp(offset.width(), -limitX, limitX), std::clamp(offset.height(), -limitY, limitY)};
}

std::variant<QByteArray, WebsiteStoreError> renderPNG(const QImage& image, WebsiteIconCropMode mode,
                                                      double zoom, QSizeF offset,
                                                      const QColor& backgroundColor)
{
    if (image.isNull()) {
        return invalidImage();
    }
    QImage canvas(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) {
        return invalidImage();
    }
    canvas.fill(backgroundColor.isValid() ? backgroundColor : kWindowBackground);
    const double w = image.width();
    const double h = image.height();
    const double base =
        mode == WebsiteIconCropMode::fit ? std::min(kSide / w, kSide / h) : std::max(kSide / w, kSide / h);
    const double scale = base * std::max(zoom, 1.0);
    const double drawnWidth = w * scale;
    const double drawnHeight = h * scale;
    if (mode == WebsiteIconCropMode::fill) {
        offset = clampedOffset(offset, QSizeF(w, h), zoom, mode);
    }
    // Top-left origin: a positive offset height moves the picture down.
    const QRectF target((kSide - drawnWidth) / 2 + kSide * offset.width(),
                        (kSide - drawnHeight) / 2 + kSide * offset.height(), drawnWidth, drawnHeight);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(target, image);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!canvas.save(&buffer, "PNG")) {
        return invalidImage();
    }
    return png;
}

} // namespace WebsiteIconCropProcessor
