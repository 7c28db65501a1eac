/*
 * Supplies icons by symbol name, drawn from bundled SVG pictures that are recoloured as they are
 * rendered. A request is looked up among the icons already made, then among the bundled pictures,
 * then in the desktop's theme, and ends at a dashed circle when none has it. The icon engine picks
 * its colour at drawing time, so a kept icon without a colour of its own still follows the
 * palette. Rendered pixmaps are shared through the global pixmap cache. The lookup tables are
 * plain statics without locking, so calls belong on the GUI thread.
 */
#include "Views/Shared/SymbolIcons.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <algorithm>

namespace {

QString symbolIconsBundledPath(const QString& symbolName)
{
    return QStringLiteral(":/icons/symbols/") + symbolName + QStringLiteral(".svg");
}

// Draws a bundled picture in one colour: its own colour when it was given one, else the colour the
// application's palette gives for the icon's mode at the moment it is drawn.
class SymbolIconEngine : public QIconEngine {
public:
    // An invalid `color` is meaningful: it makes the engine follow the application palette.
    SymbolIconEngine(QString path, QColor color) : m_path(std::move(path)), m_color(std::move(color)) {}

    QIconEngine* clone() const override { return new SymbolIconEngine(m_path, m_color); }
    QString key() const override { return QStringLiteral("QuorlinSymbol"); }
    bool isNull() override { return false; }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const QColor color = colorFor(mode);
        // The key holds the resolved colour, not the mode, so a palette change or a dimmed icon
        // finds its own entry instead of an outdated picture. Opaque red at 16 by 16 ends in
        // "#ffff0000@16x16".
        const QString cacheKey = QStringLiteral("quorlin-symbol:%1#%2@%3x%4")
                                     .arg(m_path)
                                     .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                                     .arg(size.width())
                                     .arg(size.height());
        QPixmap result;
        if (QPixmapCache::find(cacheKey, &result)) {
            return result;
        }
        result = QPixmap(size);
        result.fill(Qt::transparent);
        // An empty size gives a null pixmap, which cannot be painted on. The block also ends the
        // painter before the pixmap is cached.
        if (!size.isEmpty()) {
            QSvgRenderer renderer(m_path);
            QPainter painter(&result);
            painter.setRenderHint(QPainter::Antialiasing);
            // Square pictures stay square, centred in a wider or taller box.
            const int side = std::min(size.width(), size.height());
            // A box of 24 by 16 gives a side of 16, drawn 4 from the left and 0 from the top.
            renderer.render(&painter,
                            QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side));
            // SourceIn keeps the coverage of what was drawn and replaces its colours, so only the
            // shape of the SVG matters.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(result.rect(), color);
        }
        QPixmapCache::insert(cacheKey, result);
        return result;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Rendered in device pixels to stay sharp: at a ratio of 2, a 12 by 12 rectangle gets a 24
        // by 24 pixmap. The ratio is set on a local copy, which leaves the cached pixmap as it
        // was.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

private:
    QColor colorFor(QIcon::Mode mode) const
    {
        if (m_color.isValid()) {
            // An explicit colour also holds for selected and active icons; only the disabled mode
            // fades it, in proportion to the alpha it already has.
            if (mode != QIcon::Disabled) {
                return m_color;
            }
            QColor dimmed = m_color;
            dimmed.setAlphaF(dimmed.alphaF() * 0.42f);
            return dimmed;
        }
        const QPalette palette = QGuiApplication::palette();
        switch (mode) {
        case QIcon::Disabled:
            return palette.color(QPalette::Disabled, QPalette::Text);
        case QIcon::Selected:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        case QIcon::Normal:
        case QIcon::Active:
            break;
        }
        return palette.color(QPalette::Active, QPalette::Text);
    }

    QString m_path;
    QColor m_color;
};

} // namespace

namespace SymbolIcons {

bool hasBundled(const QString& symbolName)
{
    // Misses are remembered as well as hits, so each name costs one file check.
    static QHash<QString, bool> known;
    const auto found = known.constFind(symbolName);
    if (found != known.constEnd()) {
        return *found;
    }
    const bool exists = !symbolName.isEmpty() && QFile::exists(symbolIconsBundledPath(symbolName));
    known.insert(symbolName, exists);
    return exists;
}

QIcon icon(const QString& symbolName, const QColor& color)
{
    // Rows draw their symbols on every paint: each symbol and colour is looked up once.
    static QHash<QString, QIcon> made;
    // Without a valid colour nothing follows the '#', which keeps a palette-following icon apart
    // from an opaque black one, whose key ends in "#ff000000".
    const QString key =
        symbolName + QLatin1Char('#') + (color.isValid() ? QString::number(color.rgba(), 16) : QString());
    const auto found = made.constFind(key);
    if (found != made.constEnd()) {
        return *found;
    }
    QIcon result;
    if (hasBundled(symbolName)) {
        result = QIcon(new SymbolIconEngine(symbolIconsBundledPath(symbolName), color));
    } else if (!symbolName.isEmpty() && QIcon::hasThemeIcon(symbolName)) {
        // Not one of the program's own symbols: the desktop may know it by that name. Not kept, as
        // the desktop's theme can change.
        return QIcon::fromTheme(symbolName);
    } else {
        // The placeholder is stored under the name asked for, so an unknown or empty name is
        // resolved once per colour.
        result = QIcon(new SymbolIconEngine(symbolIconsBundledPath(QStringLiteral("circle.dashed")), color));
    }
    made.insert(key, result);
    return result;
}

QIcon tinted(const QString& symbolName, const QColor& color)
{
    return icon(symbolName, color);
}

} // namespace SymbolIcons
