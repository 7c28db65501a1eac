#pragma once

#include "Core/ShareCardComposer.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSize>

class QPainter;
class UsageItemIconCache;

// Draws the share card: one painter for the sheet's preview and for the exported image, so the
// two never differ. A dark card 584 units wide on a light margin of 28, 640 in all, as tall as
// its content; white ink whatever the appearance.
namespace ShareCardPainter {

inline constexpr double kWidth = 640;
inline constexpr double kMargin = 28;
inline constexpr double kCardWidth = 584;
inline constexpr double kPadding = 34;
inline constexpr double kContentWidth = 516;

// Where each part of the card goes, in card units; a part that is not shown has a null rectangle
// (or no entries).
struct Layout {
    QSizeF size;
    QRectF card;
    QRectF header;
    QRectF headline;
    QRectF applicationsTitle;
    QList<QRectF> tiles; // one per application, each a fifth of the content's width
    QRectF rule;
    QList<QRectF> listColumns; // websites, then commands, those shown
    QList<QRectF> countRects;  // every count drawn on tiles and rows
    QRectF footer;
};

// A count in the number style of the system's locale, always with its grouping separators.
QString countText(qint64 value);

Layout layout(const ShareCardContent& content, AppLanguage language);
QSize size(const ShareCardContent& content, AppLanguage language);
// Draws in card units from the painter's origin; the caller scales for the device.
void paint(QPainter& painter, const ShareCardContent& content, AppLanguage language,
           UsageItemIconCache& icons);
// The card at twice its size (1280 pixels wide), recorded at 144 dpi so that viewers show it at
// its own size; empty when it cannot be drawn or encoded.
QByteArray pngData(const ShareCardContent& content, AppLanguage language, UsageItemIconCache& icons);

} // namespace ShareCardPainter
