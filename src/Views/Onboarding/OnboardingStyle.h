#pragma once

#include "Core/TutorialTimeline.h"
#include "Views/Shared/ColorScheme.h"

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QPixmap>
#include <QRectF>

class QFrame;
class QLabel;
class QPainter;
class QWidget;

// The colours, fonts and small drawings the tutorial and the guide share.
namespace OnboardingStyle {

QColor accent(ColorScheme scheme);
QColor secondaryInk(ColorScheme scheme);
QColor faintFill(ColorScheme scheme);
QColor hairline(ColorScheme scheme);
QColor inkOnGradient(ColorScheme scheme);
QColor primaryInk(ColorScheme scheme);

ColorScheme schemeOf(const QWidget* widget);

// A font of `pixelSize` in the widget's family with a weight.
QFont font(const QWidget* widget, int pixelSize, QFont::Weight weight = QFont::Normal);

// A plain-text label in a font and colour.
QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent);
// A hairline across its parent.
QFrame* divider(QWidget* parent);

// A symbol at `size` pixels in a colour.
QPixmap symbol(const QString& name, const QColor& color, int size, qreal devicePixelRatio = 2.0);

// A rounded rectangle filled and outlined with a hairline.
void paintChip(QPainter& painter, const QRectF& rect, qreal radius, ColorScheme scheme);

// The glass card filling `rect`, its shadow kept inside the card's own shape: a card that fills
// its widget has no room around it for the shadow to fall.
void paintCard(QPainter& painter, const QRectF& rect, qreal radius, ColorScheme scheme);
// A filled symbol whose tick is cut out of it ("checkmark.circle.fill", "checkmark.seal.fill"):
// the symbol in `color`, the tick in `tickColor`, inside the square `rect`.
void paintTickedSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& color,
                       const QColor& tickColor);

// The demonstrations' card: the glass card of radius 15 with 16 pixels inside.
constexpr int cardInset = 16;
constexpr qreal cardRadius = 15;

// How long and with which curve a tutorial motion is drawn.
int durationMs(const TutorialTimeline::Motion& motion);
QEasingCurve curve(const TutorialTimeline::Motion& motion);

} // namespace OnboardingStyle
