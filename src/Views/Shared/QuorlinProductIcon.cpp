/*
 * Supplies the program's icon as a plain picture, a window icon, a badge for alerts and a small
 * widget. They share one lookup that prefers the SVG file, then a symbol, then a transparent
 * picture, so callers get something to draw even when no icon is found. Pictures are made afresh
 * on each call, including each paint of the widget.
 */
#include "Views/Shared/QuorlinProductIcon.h"

#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {

// A file that is not valid SVG gives a null image, which image() takes as the sign to fall back to
// the symbol.
QImage renderSvg(const QString& path, int size)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is blended onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

// The bundled picture, or the one under the working folder while developing; empty for none.
QString productIconPath()
{
    // The order matters: the bundled picture wins when both exist. The second path follows the
    // working folder at the time of the call.
    for (const QString& path : {QStringLiteral(":/icons/AppIcon.svg"),
                                QDir::current().filePath(QStringLiteral("Resources/AppIcon.svg"))}) {
        if (QFile::exists(path)) {
            return path;
        }
    }
    return {};
}

} // namespace

namespace QuorlinProductIcon {

QImage image()
{
    const QString path = productIconPath();
    if (!path.isEmpty()) {
        const QImage rendered = renderSvg(path, 512);
        if (!rendered.isNull()) {
            return rendered;
        }
    }
    const QIcon symbol = SymbolIcons::icon(QStringLiteral("mountain.2.fill"));
    if (!symbol.isNull()) {
        return symbol.pixmap(128, 128).toImage();
    }
    QImage empty(128, 128, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    return empty;
}

QIcon windowIcon()
{
    const QString path = productIconPath();
    if (!path.isEmpty()) {
        return QIcon(path);
    }
    // Reached when no picture file was found, so image() yields the symbol or the transparent
    // square here.
    return QIcon(QPixmap::fromImage(image()));
}

QImage alertImage()
{
    QImage result(128, 128, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.16f, 0.16f, 0.16f, 1.0f));
    painter.drawEllipse(QRectF(5, 5, 118, 118));
    QPainterPath clip;
    clip.addRoundedRect(QRectF(20, 20, 88, 88), 20, 20);
    // Set after the disc is drawn, or the disc would be cut to the icon's shape. The rounded
    // corners reach about 54 from the centre, inside the disc's radius of 59.
    painter.setClipPath(clip);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QRectF(20, 20, 88, 88), image());
    return result;
}

} // namespace QuorlinProductIcon

QuorlinProductIconView::QuorlinProductIconView(int size, bool showsBorder, QWidget* parent)
    : QWidget(parent), m_size(size), m_showsBorder(showsBorder)
{
    setFixedSize(size, size);
    setAccessibleName(QString()); // decorative
}

void QuorlinProductIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, m_size, m_size);
    // The corners grow with the icon: a size of 40 gives a radius of 9.
    const qreal radius = 0.225 * m_size;
    QPainterPath shape;
    shape.addRoundedRect(frame, radius, radius);
    painter.setClipPath(shape);
    painter.drawImage(frame, QuorlinProductIcon::image());
    if (m_showsBorder) {
        // The clip is lifted so that it does not trim the border's smoothed edge; the half-pixel
        // inset then keeps the one-pixel line inside the widget.
        painter.setClipping(false);
        painter.setPen(QPen(QuorlinVisualTheme::hairline(ColorSchemes::fromPalette(palette())), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
}
