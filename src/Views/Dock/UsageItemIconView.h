#pragma once

#include "Models/UsageItemInfo.h"
#include "Views/Shared/ColorScheme.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

class QPainter;
class UsageItemIconCache;

// The picture of a resolved item in a square of a given side: an application's or a file's icon
// fitted to the square, a website's icon filling a rounded square a little smaller, a symbol on a
// faint rounded square. A file without a picture (an application whose icon no installed theme
// has) draws the generic application symbol, an image that cannot be read the "globe" symbol, so
// the square is never empty.
class UsageItemIconView : public QWidget {
public:
    explicit UsageItemIconView(int size, QWidget* parent = nullptr);

    void setIcon(const UsageItemIcon& icon);
    const UsageItemIcon& icon() const { return m_icon; }
    // Invalid colours: the text colour for the glyph, the appearance's faint fill behind it.
    void setSymbolColors(const QColor& symbolColor, const QColor& symbolFill);

    struct Style {
        ColorScheme scheme = ColorScheme::light;
        QColor symbolColor; // invalid: the appearance's text colour
        QColor symbolFill;  // invalid: defaultSymbolFill(scheme)
    };
    // Draws into `square` (its width is the side) with pictures from `cache`.
    static void paint(QPainter& painter, const QRectF& square, const UsageItemIcon& icon, const Style& style,
                      UsageItemIconCache& cache);
    static void paint(QPainter& painter, const QRectF& square, const UsageItemIcon& icon, const Style& style);
    // White at 0.075 in the dark appearance, black at 0.045 in the light one.
    static QColor defaultSymbolFill(ColorScheme scheme);

    // The bare picture as an icon, for buttons and list rows that draw their own frame.
    static QIcon iconFor(const UsageItemIcon& icon, const QColor& symbolColor = QColor());

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UsageItemIcon m_icon;
    QColor m_symbolColor;
    QColor m_symbolFill;
};
