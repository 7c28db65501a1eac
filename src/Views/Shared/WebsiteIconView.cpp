/*
 * Draws a website's icon in layers: a tinted rounded square, then the stored picture or a globe,
 * then an outline and the badge. One static routine does the drawing for the widget's paint event,
 * for pixmaps and for callers with their own painter, so all of them look alike. The first two
 * shift the painter by the margin beforehand, while other callers place the origin themselves. A
 * null store, or a picture that can't be read or decoded, ends in the globe.
 */
#include "Views/Shared/WebsiteIconView.h"

#include "Platform/RegularFile.h"
#include "Services/WebsiteStore.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBlue(0x0A, 0x84, 0xFF);

} // namespace

WebsiteIconView::WebsiteIconView(WebsiteStore& store, RegisteredWebsite website, int size, QWidget* parent)
    : QWidget(parent), m_store(&store), m_website(std::move(website)), m_size(size)
{
    setFixedSize(sizeHint());
    // `update` is overloaded, so `qOverload<>` picks the one without arguments.
    connect(&store, &WebsiteStore::websitesChanged, this, qOverload<>(&QWidget::update));
    connect(&store, &WebsiteStore::iconRulesChanged, this, qOverload<>(&QWidget::update));
}

void WebsiteIconView::setWebsite(const RegisteredWebsite& website)
{
    m_website = website;
    update();
}

QSize WebsiteIconView::sizeHint() const
{
    return QSize(outerSide(m_size), outerSide(m_size));
}

void WebsiteIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate(room, room);
    paint(painter, m_store, m_website, m_size);
}

QPixmap WebsiteIconView::picture(const WebsiteStore* store, const RegisteredWebsite& website, int size,
                                 qreal ratio)
{
    // The pixmap is sized in pixels but painted in points: size 40 at ratio 2 gives 48 points, so
    // 96 pixels a side. The ratio must be set before the painter is opened on it.
    QPixmap pixmap(QSize(outerSide(size), outerSide(size)) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.translate(room, room);
    paint(painter, store, website, size);
    return pixmap;
}

void WebsiteIconView::paint(QPainter& painter, const WebsiteStore* store, const RegisteredWebsite& website,
                            int size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(0, 0, size, size);
    painter.fillPath(QuorlinVisualTheme::roundedRect(square, 0.24 * size),
                     QColor(kBlue.red(), kBlue.green(), kBlue.blue(), 26));

    QImage picture;
    if (store) {
        if (const auto url = store->resolvedIconURL(website)) {
            // Only a plain file is read: a FIFO left in the icon folder must not hold up painting.
            RegularFile::Result file = RegularFile::read(url->toLocalFile(), 16 * 1024 * 1024);
            if (file.ok()) {
                QBuffer buffer(&file.bytes);
                QImageReader reader(&buffer);
                // The limit is in megabytes of decoded image, since a small file can unpack into a
                // huge one; beyond it `read` returns a null image.
                reader.setAllocationLimit(64);
                picture = reader.read();
            }
        }
    }
    if (!picture.isNull()) {
        // The picture fills the square, its aspect kept, and only the picture is clipped (its own
        // corners rounded): a picture that is not square reaches beyond the square along its
        // longer side.
        painter.save();
        // For size 40, a 200 by 100 picture becomes 80 by 40 and starts at x = -20.
        const QSizeF filled = QSizeF(picture.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF placed(QPointF((size - filled.width()) / 2, (size - filled.height()) / 2), filled);
        painter.setClipPath(QuorlinVisualTheme::roundedRect(placed, 0.22 * size), Qt::IntersectClip);
        painter.drawImage(placed, picture);
        painter.restore();
    } else {
        const qreal side = 0.44 * size * 1.2;
        SymbolIcons::tinted(QStringLiteral("globe"), kBlue)
            .paint(&painter, QRectF((size - side) / 2, (size - side) / 2, side, side).toRect());
    }
    painter.setPen(QPen(QColor(kBlue.red(), kBlue.green(), kBlue.blue(), 184), 1.2));
    // Inset by half the pen's width, so the stroke's outer edge meets the square's.
    painter.drawPath(QuorlinVisualTheme::roundedRect(square.adjusted(0.6, 0.6, -0.6, -0.6), 0.24 * size));

    const qreal symbol = badgePointSize(size);
    const qreal diameter = symbol + 2 * 2.5;
    // For size 40 the symbol is 8 and the circle 13, spanning 30 to 43.
    const QRectF badge(size - diameter + 3, size - diameter + 3, diameter, diameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBlue);
    painter.drawEllipse(badge);
    SymbolIcons::tinted(QStringLiteral("globe"), Qt::white)
        .paint(&painter, badge.adjusted(2.5, 2.5, -2.5, -2.5).toRect());
    painter.restore();
}
