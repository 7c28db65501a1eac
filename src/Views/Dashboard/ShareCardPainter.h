#pragma once

#include "Core/ShareCardComposer.h"

#include <QByteArray>
#include <QSize>

class CandidateIconProvider;
class QPainter;
class QPaintDevice;

// Draws the share card: one painter for the sheet's preview and for the exported image, so the
// two never differ. The card is 640 units wide and as tall as its content; white ink on a deep
// gradient, whatever the appearance.
namespace ShareCardPainter {

inline constexpr int kWidth = 640;

QSize size(const ShareCardContent& content);
// Draws in card units from the painter's origin; the caller scales for the device.
void paint(QPainter& painter, const ShareCardContent& content, AppLanguage language,
           CandidateIconProvider* icons);
// The card at twice its size (1280 pixels wide), recorded at 144 dpi; empty when encoding fails.
QByteArray pngData(const ShareCardContent& content, AppLanguage language, CandidateIconProvider* icons);

} // namespace ShareCardPainter
