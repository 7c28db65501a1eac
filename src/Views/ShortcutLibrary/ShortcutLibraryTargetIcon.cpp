/*
 * Draws the square picture of a library entry into a new pixmap. render() asks image() for a
 * picture, which comes either from the caller's icon look-up or from a bounded read of an image
 * file. Whatever goes wrong on that way comes back as nothing, and render() then draws the tinted
 * symbol on a plate instead. Nothing is kept between calls, so each one looks up, reads and
 * decodes afresh.
 */
#include "Views/ShortcutLibrary/ShortcutLibraryTargetIcon.h"

#include "Platform/RegularFile.h"
#include "Views/Shared/SymbolIcons.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ShortcutLibraryTargetIcon {

namespace {

// Icons are small: a larger file or picture is not one worth decoding.
constexpr qint64 kMaximumImageBytes = 5'000'000;
constexpr int kMaximumImageSide = 4096;
// At four bytes a pixel, 4096 by 4096 takes 64 MB, so the largest picture allowed still decodes;
// at eight bytes a pixel it would take 128 MB and the read fails.
constexpr int kAllocationLimitMB = 80;

// Colours the symbol, the web outline and the badge's disc, so the three change together with the
// scheme.
QColor foreground(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.79f, 0.84f, 0.91f)
                                       : QColor::fromRgbF(0.27f, 0.32f, 0.40f);
}

// Partly transparent, so what the icon is drawn on shows through the plate.
QColor plate(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.36f, 0.41f, 0.50f, 0.38f)
                                       : QColor::fromRgbF(0.77f, 0.81f, 0.87f, 0.64f);
}

} // namespace

std::optional<QImage> image(const std::optional<QString>& path, const ApplicationIcon& applicationIcon)
{
    // Tested before the suffix, so an application entry that is gone never reaches the look-up. A
    // folder passes, as an ".app" may be one.
    if (!path || path->isEmpty() || !QFileInfo::exists(*path)) {
        return std::nullopt;
    }
    const QString lowered = path->toLower();
    if (lowered.endsWith(QLatin1String(".app")) || lowered.endsWith(QLatin1String(".desktop"))) {
        // An empty std::function throws when called, so a caller without a look-up gets no picture
        // instead.
        const QIcon icon = applicationIcon ? applicationIcon(*path) : QIcon();
        if (icon.isNull()) {
            return std::nullopt;
        }
        // The size is a request and the icon may answer with another; render() scales from the
        // size it gets.
        return icon.pixmap(128, 128).toImage();
    }
    const RegularFile::Result read = RegularFile::read(*path, kMaximumImageBytes);
    if (!read.ok()) {
        return std::nullopt;
    }
    QBuffer buffer;
    // QBuffer takes new data only while closed, so this comes before open().
    buffer.setData(read.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMB);
    // Asked before decoding: a picture 5000 wide and 10 high is refused here without its pixels
    // being read, since either side alone can be too long.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaximumImageSide || size.height() > kMaximumImageSide)) {
        return std::nullopt;
    }
    // A format that does not tell its size before decoding is held to the same limit after.
    const QImage read_ = reader.read();
    if (read_.isNull() || read_.width() > kMaximumImageSide || read_.height() > kMaximumImageSide) {
        return std::nullopt;
    }
    return read_;
}

double cornerRadius(double side)
{
    // A side of 100 gives 22; below about 32 the minimum of 7 takes over, as 24 would give only
    // 5.28.
    return std::max(side * 0.22, 7.0);
}

QPixmap render(const QString& symbol, const std::optional<QString>& path, bool isWeb, int side,
               ColorScheme scheme, const ApplicationIcon& applicationIcon, qreal devicePixelRatio)
{
    // Side 32 at a ratio of 2 makes 64 by 64 pixels, while the ratio set on the pixmap lets all
    // drawing below keep to coordinates from 0 to 32.
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined, and the corners outside the rounded clip are not
    // painted over.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(0, 0, side, side);
    const double radius = cornerRadius(side);
    QPainterPath rounded;
    rounded.addRoundedRect(square, radius, radius);
    const std::optional<QImage> picture = image(path, applicationIcon);
    painter.save();
    painter.setClipPath(rounded);
    if (picture) {
        // Web images fill the square; application icons fit inside it.
        const QSizeF scaled =
            QSizeF(picture->size())
                .scaled(square.size(), isWeb ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        // With a side of 40, a 200 by 100 picture becomes 80 by 40 for a web entry, its ends cut
        // by the clip, and 40 by 20 for an application.
        QRectF target(QPointF(), scaled);
        target.moveCenter(square.center());
        painter.drawImage(target, *picture);
    } else {
        painter.fillRect(square, plate(scheme));
        // Rounded down, 32 gives 15; the minimum keeps a side of 2 from asking for an empty glyph.
        const int glyph = std::max(1, int(side * 0.48));
        const QPixmap symbolPixmap = SymbolIcons::tinted(symbol, foreground(scheme)).pixmap(glyph, glyph);
        QRectF target(0, 0, glyph, glyph);
        target.moveCenter(square.center());
        painter.drawPixmap(target.toRect(), symbolPixmap);
    }
    // Ends the rounded clip, which would otherwise cut the badge in the lower right corner.
    painter.restore();
    if (isWeb) {
        QColor outline = foreground(scheme);
        outline.setAlphaF(0.72f);
        const double width = std::max(side / 28.0, 1.0);
        painter.setPen(QPen(outline, width));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so moving the path in by half the width keeps the whole
        // stroke inside the square.
        painter.drawRoundedRect(square.adjusted(width / 2, width / 2, -width / 2, -width / 2), radius,
                                radius);
        const double badge = std::max(side * 0.18, 5.0);
        const double inset = std::max(side * 0.07, 2.0);
        const double diameter = badge + 2 * inset;
        // Pushed towards the corner: for a side of 32 the diameter is 10.24 and the circle runs
        // from 23.64 to 33.88, the pixmap's edge cutting what passes 32.
        const QRectF circle(side - diameter + side * 0.09 - 1, side - diameter + side * 0.09 - 1, diameter,
                            diameter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(foreground(scheme));
        painter.drawEllipse(circle.intersected(square.adjusted(-2, -2, 2, 2)));
        const QPixmap globe =
            SymbolIcons::tinted(QStringLiteral("globe"), Qt::white).pixmap(int(badge), int(badge));
        QRectF globeRect(0, 0, badge, badge);
        globeRect.moveCenter(circle.center());
        painter.drawPixmap(globeRect.toRect(), globe);
    }
    return pixmap;
}

} // namespace ShortcutLibraryTargetIcon
