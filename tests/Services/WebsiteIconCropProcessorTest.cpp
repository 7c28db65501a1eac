/*
 * Checks three stages of handling an icon picture: admitting a file as an image, suggesting a
 * background colour, and placing the image in a 512 by 512 square. The admission tests write bytes
 * into a temporary directory and hand the path to validatedImage, which answers with a picture, a
 * refusal of some kind or a read error. The colour and rendering tests skip files and use images
 * built in memory. Placement is checked both as pixels of the rendered PNG and as the numbers
 * clampedOffset returns.
 */
#include "Services/WebsiteIconCropProcessor.h"
#include "Support/TestImages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace WebsiteIconCropProcessor;

// Bitwise CRC-32 as PNG chunks use it, low bit first. Subtracting the low bit from zero gives a
// mask of all ones or all zeros, so the polynomial is applied only when the bit shifted out was 1.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A tiny PNG whose header declares a canvas far beyond the limit.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray bytes = pngBytes(filledImage(1, 1, Qt::red));
    const auto put = [&](int at, quint32 value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
        }
    };
    // In a PNG the IHDR type starts at byte 12, the width at 16 and the height at 20, high byte
    // first, so 60000 is written as 00 00 EA 60. The checksum at 29 covers 4 type bytes and 13
    // data bytes, 17 in all. It has to be computed after both sizes are in place, or the header
    // could be refused for its checksum and not for its size.
    put(16, width);
    put(20, height);
    put(29, crc32(bytes.mid(12, 17)));
    return bytes;
}

class WebsiteIconCropProcessorTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

    static WebsiteStoreError::Kind
    kind(const std::variant<QImage, WebsiteStoreError, IconFileReadError>& result)
    {
        EXPECT_TRUE(std::holds_alternative<WebsiteStoreError>(result));
        // std::get would throw on another alternative, so after the failed expectation a kind that
        // no test here expects is returned.
        return std::holds_alternative<WebsiteStoreError>(result) ? std::get<WebsiteStoreError>(result).kind
                                                                 : WebsiteStoreError::Kind::emptyName;
    }
};

TEST_F(WebsiteIconCropProcessorTest, AdmitsOnlyPlainFilesWithinTheLimits)
{
    using K = WebsiteStoreError::Kind;
    QByteArray padded = pngBytes(filledImage(4, 4, Qt::red));
    // Zero bytes after the end of the PNG bring the file to exactly the limit, which is still
    // admitted; one byte more is refused.
    padded.append(QByteArray(kMaximumFileBytes - padded.size(), '\0'));
    EXPECT_TRUE(std::holds_alternative<QImage>(validatedImage(write("exact.png", padded))));
    EXPECT_EQ(kind(validatedImage(write("over.png", padded + '\0'))), K::imageTooLarge);
    EXPECT_EQ(kind(validatedImage(write("text.png", "just text"))), K::invalidImage);
    EXPECT_EQ(kind(validatedImage(write("wide.png", pngBytes(filledImage(4097, 10, Qt::red))))),
              K::invalidImage);
    EXPECT_TRUE(std::holds_alternative<QImage>(
        validatedImage(write("max.png", pngBytes(filledImage(4096, 4096, Qt::red))))));
    EXPECT_EQ(kind(validatedImage(write("bomb.png", pngDeclaring(60000, 60000)))), K::invalidImage);

    // An ordinary blocking open of a FIFO waits for a writer, and none ever comes here, so
    // validatedImage has to give its read error without waiting.
    ASSERT_EQ(mkfifo(dir.filePath("fifo.png").toLocal8Bit().constData(), 0600), 0);
    EXPECT_TRUE(std::holds_alternative<IconFileReadError>(validatedImage(dir.filePath("fifo.png"))));
    EXPECT_TRUE(std::holds_alternative<IconFileReadError>(validatedImage(dir.filePath("missing.png"))));
}

// A GIF is measured by its canvas, which every frame takes, however many frames it has: the frames
// after the first are not decoded, so neither one beyond the canvas nor a broken one refuses it.
TEST_F(WebsiteIconCropProcessorTest, EveryFrameOfAPictureIsMeasured)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool admitted;
    } cases[] = {
        {"two-frames.gif", gifBytes(4, 4, {{0, 4, 4}, {0, 4, 4}}), true},
        {"sixty-five-frames.gif", gifBytes(64, 64, std::vector<GifFrame>(65, GifFrame{0, 64, 64})), true},
        {"wide-second.gif", gifBytes(2010, 1, {{0, 2010, 1}, {5000, 1, 1}}), true},
        {"unreachable-third.gif", gifBytes(4, 4, {{0, 4, 4}, {0, 4, 4, true}, {0, 4, 4}}), true},
        {"broken-first.gif", gifBytes(4, 4, {{0, 4, 4, true}, {0, 4, 4}}), false},
        // The reader tells the first frame's 10 pixels; the canvas decoded is 5000 across.
        {"wide-canvas.gif", gifBytes(5000, 1, {{0, 10, 1}, {0, 10, 1}}), false},
    };
    for (const auto& c : cases) {
        const auto result = validatedImage(write(c.name, c.bytes));
        if (c.admitted) {
            ASSERT_TRUE(std::holds_alternative<QImage>(result)) << c.name;
            EXPECT_EQ(std::get<QImage>(result).pixelColor(0, 0), QColor(Qt::red)) << c.name;
        } else {
            EXPECT_EQ(kind(result), WebsiteStoreError::Kind::invalidImage) << c.name;
        }
    }
}

TEST_F(WebsiteIconCropProcessorTest, SuggestsTheCornerColour)
{
    EXPECT_EQ(suggestedBackgroundColor(filledImage(20, 20, Qt::white)), QColor(Qt::white));
    EXPECT_EQ(suggestedBackgroundColor(filledImage(20, 20, Qt::transparent)).alpha(), 0);
    // Half-transparent red comes back opaque, with the values it has over black: 255 * 128 / 255 =
    // 128 for red and 0 for green. Over white, green would be near 127.
    const QColor halfRed = suggestedBackgroundColor(filledImage(20, 20, QColor(255, 0, 0, 128)));
    EXPECT_EQ(halfRed.alpha(), 255);
    EXPECT_NEAR(halfRed.red(), 128, 2);
    EXPECT_EQ(halfRed.green(), 0);
}

TEST_F(WebsiteIconCropProcessorTest, RendersFitAndFillIntoTheSquare)
{
    const QImage wide = filledImage(1024, 512, Qt::red);
    const auto render = [&](WebsiteIconCropMode mode, double zoom, QSizeF offset,
                            QColor background = Qt::blue) {
        return QImage::fromData(std::get<QByteArray>(renderPNG(wide, mode, zoom, offset, background)));
    };
    // Fitting halves 1024x512 to 512x256, centred between rows 128 and 384, so rows 140 and 380
    // are red while 100 and 400 show the background.
    const QImage fit = render(WebsiteIconCropMode::fit, 1, {0, 0});
    EXPECT_EQ(fit.size(), QSize(512, 512));
    EXPECT_EQ(fit.pixelColor(256, 100), QColor(Qt::blue));
    EXPECT_EQ(fit.pixelColor(256, 140), QColor(Qt::red));
    EXPECT_EQ(fit.pixelColor(256, 380), QColor(Qt::red));
    EXPECT_EQ(fit.pixelColor(256, 400), QColor(Qt::blue));
    // A zoom below 1 counts as 1.
    EXPECT_EQ(render(WebsiteIconCropMode::fit, 0.5, {0, 0}), fit);
    EXPECT_EQ(render(WebsiteIconCropMode::fit, 1, {2, 0}).pixelColor(256, 256), QColor(Qt::blue));
    EXPECT_EQ(render(WebsiteIconCropMode::fit, 1, {0, 0}, Qt::transparent).pixelColor(256, 10).alpha(), 0);

    // Filling never uncovers the square, however far the offset asks.
    const QImage filledSquare = render(WebsiteIconCropMode::fill, 1, {5, 5});
    EXPECT_EQ(filledSquare.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(filledSquare.pixelColor(511, 511), QColor(Qt::red));
}

TEST_F(WebsiteIconCropProcessorTest, OffsetLimits)
{
    const struct {
        QSizeF image;
        double zoom;
        WebsiteIconCropMode mode;
        QSizeF expected;
    } cases[] = {
        {{1024, 512}, 1, WebsiteIconCropMode::fill, {0.5, 0}},
        {{512, 1024}, 1, WebsiteIconCropMode::fill, {0, 0.5}},
        {{100, 100}, 1, WebsiteIconCropMode::fill, {0, 0}},
        {{100, 100}, 2, WebsiteIconCropMode::fill, {0.5, 0.5}},
        {{100, 100}, 0.5, WebsiteIconCropMode::fill, {0, 0}},
        {{100, 100}, 1, WebsiteIconCropMode::fit, {3, 3}},
        {{0, 100}, 1, WebsiteIconCropMode::fill, {3, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clampedOffset({3, 3}, c.image, c.zoom, c.mode), c.expected)
            << c.image.width() << " " << c.zoom;
    }
    EXPECT_EQ(clampedOffset({-3, -3}, {1024, 512}, 1, WebsiteIconCropMode::fill), QSizeF(-0.5, 0));
}

} // namespace
