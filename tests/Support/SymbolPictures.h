#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cstdlib>

// A desktop icon theme, installed for the life of the object, whose every icon is a plain green
// square: under the given names, the symbols' own names and the freedesktop names a desktop would
// offer for them. Whatever draws one of its icons shows green.
class ColourfulIconTheme {
public:
    explicit ColourfulIconTheme(QStringList names = {})
        : m_paths(QIcon::themeSearchPaths()), m_name(QIcon::themeName())
    {
        const QString theme = m_folder.filePath(QStringLiteral("colourful"));
        QDir().mkpath(theme + QStringLiteral("/16x16/actions"));
        QFile index(theme + QStringLiteral("/index.theme"));
        if (index.open(QIODevice::WriteOnly)) {
            index.write("[Icon Theme]\nName=colourful\nDirectories=16x16/actions\n\n"
                        "[16x16/actions]\nSize=16\nType=Fixed\n");
        }
        index.close();
        names << QDir(QStringLiteral(":/icons/symbols"))
                     .entryList({QStringLiteral("*.svg")})
                     .replaceInStrings(QStringLiteral(".svg"), QString());
        names << QStringList{"accessories-calculator",
                             "dialog-information",
                             "dialog-warning",
                             "document-export",
                             "document-save-as",
                             "document-import",
                             "document-open",
                             "view-refresh",
                             "changes-prevent",
                             "mail-message",
                             "text-x-generic",
                             "image-x-generic",
                             "applications-internet",
                             "application-x-executable",
                             "edit-find",
                             "folder"};
        QImage coloured(16, 16, QImage::Format_ARGB32);
        coloured.fill(green());
        for (const QString& name : names) {
            coloured.save(theme + QStringLiteral("/16x16/actions/") + name + QStringLiteral(".png"));
        }
        QIcon::setThemeSearchPaths({m_folder.path()});
        QIcon::setThemeName(QStringLiteral("colourful"));
    }
    ~ColourfulIconTheme()
    {
        QIcon::setThemeName(m_name);
        QIcon::setThemeSearchPaths(m_paths);
    }
    ColourfulIconTheme(const ColourfulIconTheme&) = delete;
    ColourfulIconTheme& operator=(const ColourfulIconTheme&) = delete;

    static QColor green() { return QColor(0, 200, 0); }

private:
    QTemporaryDir m_folder;
    QStringList m_paths;
    QString m_name;
};

// The bundled picture of a symbol alone, `side` pixels square, in black: its coverage.
inline QImage bundledSymbolPicture(const QString& name, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(QStringLiteral(":/icons/symbols/") + name + QStringLiteral(".svg")).render(&painter);
    painter.end();
    return image;
}

inline bool closeColours(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <=
           tolerance;
}

// `over` drawn on `under`, both with their own opacity.
inline QColor compositedColour(const QColor& over, const QColor& under)
{
    const qreal top = over.alphaF();
    const qreal bottom = under.alphaF() * (1 - top);
    const qreal alpha = top + bottom;
    if (alpha <= 0) {
        return QColor(0, 0, 0, 0);
    }
    const auto channel = [&](qreal a, qreal b) { return (a * top + b * bottom) / alpha; };
    return QColor::fromRgbF(float(channel(over.redF(), under.redF())),
                            float(channel(over.greenF(), under.greenF())),
                            float(channel(over.blueF(), under.blueF())), float(alpha));
}

// Whether `picture` shows the bundled picture of `name`, `side` pixels square, drawn in `colour`
// somewhere: at nearly every pixel of a square the picture's colour, as solid as the picture is
// there, over the background around it; and the picture is no blank there.
inline bool showsSymbol(const QImage& picture, const QString& name, const QColor& colour, int side)
{
    const QImage shape = bundledSymbolPicture(name, side);
    const QImage seen = picture.convertToFormat(QImage::Format_ARGB32);
    const auto near = [](const QColor& a, const QColor& b) {
        return closeColours(a, b, 40) && std::abs(a.alpha() - b.alpha()) <= 16;
    };
    for (int top = 0; top + side <= seen.height(); ++top) {
        for (int left = 0; left + side <= seen.width(); ++left) {
            // The background: the square's corner, which the pictures leave empty.
            const QColor background = seen.pixelColor(left, top);
            if (near(compositedColour(colour, background), background)) {
                continue;
            }
            int matched = 0;
            int inked = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    QColor ink = colour;
                    ink.setAlphaF(colour.alphaF() * float(qAlpha(shape.pixel(x, y))) / 255.0f);
                    const QColor expected = compositedColour(ink, background);
                    const QColor pixel = seen.pixelColor(left + x, top + y);
                    matched += near(pixel, expected) ? 1 : 0;
                    inked += qAlpha(shape.pixel(x, y)) >= 128 && !near(pixel, background) ? 1 : 0;
                }
            }
            if (matched >= side * side * 97 / 100 && inked >= side) {
                return true;
            }
        }
    }
    return false;
}
