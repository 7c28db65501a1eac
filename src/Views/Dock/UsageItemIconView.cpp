/*
 * Draws an item's picture into a square, choosing the route by the icon's kind. Files and images
 * are asked of a UsageItemIconCache and fall back to a symbol on a plate when nothing drawable
 * comes back; symbols go straight to the plate. The widget only stores an icon and two colours and
 * hands them to the static paint(), which other painters can call with their own square. iconFor()
 * makes a similar choice but returns a plain QIcon, without plate or clipping.
 */
#include "Views/Dock/UsageItemIconView.h"

#include "Views/Dock/UsageItemIconCache.h"
#include "Views/Shared/SymbolIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A generic application window: the plain "app" symbol is an empty rounded square, which on a plate
// reads as a picture that failed to load.
const QString kMissingApplicationSymbol = QStringLiteral("app.generic");

// Used when a Style leaves symbolColor invalid; the widget itself passes its palette's text colour
// instead.
QColor symbolInk(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor(Qt::white) : QColor(Qt::black);
}

void paintSymbol(QPainter& painter, const QRectF& square, const QString& name,
                 const UsageItemIconView::Style& style)
{
    // Every measure follows the width, so the look is the same at any size: a side of 100 gives a
    // plate of 86, corners of 22 and a glyph of 46.
    const double side = square.width();
    const QPointF centre = square.center();
    const double box = 0.86 * side;
    const double radius = 0.22 * side;
    QPainterPath plate;
    plate.addRoundedRect(QRectF(centre.x() - box / 2, centre.y() - box / 2, box, box), radius, radius);
    painter.fillPath(plate, style.symbolFill.isValid() ? style.symbolFill
                                                       : UsageItemIconView::defaultSymbolFill(style.scheme));
    const double glyph = 0.46 * side;
    const QColor color = style.symbolColor.isValid() ? style.symbolColor : symbolInk(style.scheme);
    // The glyph's rectangle is widened to whole pixels: at side 28 in a square at the origin, 7.56
    // to 20.44 becomes 7 to 21.
    SymbolIcons::tinted(name, color)
        .paint(&painter,
               QRectF(centre.x() - glyph / 2, centre.y() - glyph / 2, glyph, glyph).toAlignedRect());
}

// A picture drawn at the device's resolution and scaled smoothly into `target`.
QPixmap pixmapFor(const QIcon& icon, const QPainter& painter, double side)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Counts the painter's zoom as well as the screen's ratio: side 28 at zoom 1.5 and ratio 2
    // asks for 84 pixels. A zoom below 1 counts as 1.
    const double scale = std::max(1.0, painter.worldTransform().m11()) * ratio;
    // Rounded up, and at least 1, so a tiny or zero side still asks for a valid size. The icon may
    // return a smaller pixmap, so callers scale what they get.
    const int pixels = std::max(1, int(std::ceil(side * scale)));
    return icon.pixmap(QSize(pixels, pixels));
}

} // namespace

UsageItemIconView::UsageItemIconView(int size, QWidget* parent) : QWidget(parent)
{
    setFixedSize(size, size);
    // Clicks and hovering pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void UsageItemIconView::setIcon(const UsageItemIcon& icon)
{
    // Nothing is loaded here; the cache is asked at the next paint.
    m_icon = icon;
    update();
}

void UsageItemIconView::setSymbolColors(const QColor& symbolColor, const QColor& symbolFill)
{
    m_symbolColor = symbolColor;
    m_symbolFill = symbolFill;
    update();
}

QColor UsageItemIconView::defaultSymbolFill(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.075f)
                                       : QColor::fromRgbF(0, 0, 0, 0.045f);
}

void UsageItemIconView::paint(QPainter& painter, const QRectF& square, const UsageItemIcon& icon,
                              const Style& style)
{
    paint(painter, square, icon, style, UsageItemIconCache::shared());
}

void UsageItemIconView::paint(QPainter& painter, const QRectF& square, const UsageItemIcon& icon,
                              const Style& style, UsageItemIconCache& cache)
{
    // Paired with restore() at the end, so the hints and the image clip do not leak to the caller.
    // A case must leave by break, not return, to reach it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double side = square.width();
    switch (icon.kind) {
    case UsageItemIcon::Kind::file: {
        const QIcon picture = cache.image(icon);
        const QPixmap pixmap = picture.isNull() ? QPixmap() : pixmapFor(picture, painter, side);
        // Covers both a null icon and one that yields no pixmap at this size.
        if (pixmap.isNull()) {
            paintSymbol(painter, square, kMissingApplicationSymbol, style);
            break;
        }
        // Fitted: the whole picture, aspect kept, centred.
        QSizeF fitted = QSizeF(pixmap.size()).scaled(square.size(), Qt::KeepAspectRatio);
        // A 64 by 32 picture in a square of 28 is drawn 28 by 14, with 7 free above and below.
        painter.drawPixmap(QRectF(square.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
                           pixmap, QRectF(pixmap.rect()));
        break;
    }
    case UsageItemIcon::Kind::image: {
        const QIcon picture = cache.image(icon);
        const QPixmap pixmap = picture.isNull() ? QPixmap() : pixmapFor(picture, painter, 0.86 * side);
        if (pixmap.isNull()) {
            paintSymbol(painter, square, QStringLiteral("globe"), style);
            break;
        }
        // Filling a slightly smaller rounded square: the part that overflows is cut off.
        const double box = 0.86 * side;
        const QRectF frame(square.center() - QPointF(box / 2, box / 2), QSizeF(box, box));
        QPainterPath clip;
        clip.addRoundedRect(frame, 0.2 * side, 0.2 * side);
        // Intersecting keeps a clip the caller has already set, such as a list's visible area.
        painter.setClipPath(clip, Qt::IntersectClip);
        // The shorter side fills the frame: at side 100 the frame is 86, so a 64 by 32 picture
        // becomes 172 by 86 and loses 43 at the left and right.
        const QSizeF filled = QSizeF(pixmap.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawPixmap(QRectF(frame.center() - QPointF(filled.width() / 2, filled.height() / 2), filled),
                           pixmap, QRectF(pixmap.rect()));
        break;
    }
    case UsageItemIcon::Kind::symbol:
        paintSymbol(painter, square, icon.value, style);
        break;
    }
    painter.restore();
}

QIcon UsageItemIconView::iconFor(const UsageItemIcon& icon, const QColor& symbolColor)
{
    if (icon.kind != UsageItemIcon::Kind::symbol) {
        // Goes through the shared cache, so a picture already kept there for painting is reused.
        if (const QIcon picture = UsageItemIconCache::shared().image(icon); !picture.isNull()) {
            return picture;
        }
        return SymbolIcons::icon(icon.kind == UsageItemIcon::Kind::file ? kMissingApplicationSymbol
                                                                        : QStringLiteral("globe"),
                                 symbolColor);
    }
    // The colour is passed on as given; no text colour is put in for an invalid one, unlike in
    // paint().
    return SymbolIcons::icon(icon.value, symbolColor);
}

void UsageItemIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Read at each paint, so a palette change shows at the next one. An invalid m_symbolFill is
    // passed through for paintSymbol() to replace.
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    paint(painter, QRectF(rect()), m_icon,
          {scheme, m_symbolColor.isValid() ? m_symbolColor : palette().color(QPalette::WindowText),
           m_symbolFill});
}
