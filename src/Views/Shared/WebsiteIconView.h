#pragma once

#include "Models/RegisteredWebsite.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QPainter;
class WebsiteStore;

// A registered website's icon as a small rounded square: the stored picture (the site's own, else
// the best matching rule's), else a globe, always with a small globe badge in the lower right
// corner. Redrawn whenever the store changes; the file is read on every paint, so a replaced file
// shows at once.
class WebsiteIconView : public QWidget {
    Q_OBJECT

public:
    WebsiteIconView(WebsiteStore& store, RegisteredWebsite website, int size, QWidget* parent = nullptr);

    void setWebsite(const RegisteredWebsite& website);
    QSize sizeHint() const override;

    // The room kept around the square on every side where the icon has a fixed place (the view
    // itself, `picture`): the badge reaches 3 points beyond the square's lower right corner, and a
    // picture that is not square reaches beyond the square along its longer side, on both sides
    // alike, as far as this room.
    static constexpr int room = 4;
    // The side of that place for a square of `size` points; the square lies `room` in from its
    // top left corner.
    static int outerSide(int size) { return size + 2 * room; }

    // The same picture with its square at the painter's origin, for lists that draw their rows
    // themselves (the picture and the badge reach beyond it).
    static void paint(QPainter& painter, const WebsiteStore* store, const RegisteredWebsite& website,
                      int size);
    // The picture on a transparent square of `outerSide(size)` points, at `ratio` pixels per point.
    static QPixmap picture(const WebsiteStore* store, const RegisteredWebsite& website, int size,
                           qreal ratio);

    // The badge symbol's point size for a square of `size` points.
    static qreal badgePointSize(int size) { return std::max(0.2 * size, 7.0); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<WebsiteStore> m_store;
    RegisteredWebsite m_website;
    int m_size;
};
