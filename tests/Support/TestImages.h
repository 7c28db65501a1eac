#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <vector>

// Pictures made in memory for the tests that store, fetch or crop icons.

inline QImage filledImage(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The image as the bytes of a PNG file.
inline QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QByteArray filledPng(int width, int height, QColor color)
{
    return pngBytes(filledImage(width, height, color));
}

// The bytes of a GIF, whose frames Qt's reader reaches only by decoding the ones before. Frames
// are written with 2-bit codes in 3 bits, a clear code before every second pixel so that the
// code width never grows.
struct GifFrame {
    int left = 0;
    int width = 1;
    int height = 1;
    bool broken = false; // a code the decoder cannot resolve, before any pixel
};

inline QByteArray gifBytes(int screenWidth, int screenHeight, const std::vector<GifFrame>& frames)
{
    const auto put16 = [](QByteArray& bytes, int value) {
        bytes.append(char(value & 0xFF));
        bytes.append(char((value >> 8) & 0xFF));
    };
    QByteArray bytes("GIF89a");
    put16(bytes, screenWidth);
    put16(bytes, screenHeight);
    bytes.append("\x80\x00\x00", 3);             // a global table of two colours
    bytes.append("\xFF\x00\x00\x00\x00\xFF", 6); // red, blue
    for (const GifFrame& frame : frames) {
        bytes.append(char(0x2C));
        put16(bytes, frame.left);
        put16(bytes, 0);
        put16(bytes, frame.width);
        put16(bytes, frame.height);
        bytes.append(char(0));
        std::vector<int> codes;
        if (frame.broken) {
            codes = {7, 6};
        } else {
            for (int pixel = 0; pixel < frame.width * frame.height; ++pixel) {
                if (pixel % 2 == 0) {
                    codes.push_back(4);
                }
                codes.push_back(0);
            }
        }
        codes.push_back(5);
        QByteArray packed;
        quint32 pending = 0;
        int bits = 0;
        for (const int code : codes) {
            pending |= quint32(code) << bits;
            for (bits += 3; bits >= 8; bits -= 8) {
                packed.append(char(pending & 0xFF));
                pending >>= 8;
            }
        }
        if (bits > 0) {
            packed.append(char(pending & 0xFF));
        }
        bytes.append(char(2));
        for (qsizetype at = 0; at < packed.size(); at += 255) {
            const QByteArray block = packed.mid(at, 255);
            bytes.append(char(block.size()));
            bytes.append(block);
        }
        bytes.append(char(0));
    }
    bytes.append(char(0x3B));
    return bytes;
}
