#pragma once

#include "Models/CandidateTint.h"
#include "Views/Shared/ColorScheme.h"

#include <QColor>
#include <QLinearGradient>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;
class QPainterPath;

// The one place colour roles become colours, and the shared painting of the program's look: the
// canvas gradient, the ambient background, glass cards, selected rows and group boxes.
namespace QuorlinVisualTheme {

QColor kindTint(CandidateTint tint, ColorScheme scheme);

// A rectangle with equally rounded corners, as a path to fill or stroke.
QPainterPath roundedRect(const QRectF& rect, qreal radius);

// Gradients run from the rectangle's top-leading to its bottom-trailing corner.
QLinearGradient canvasGradient(ColorScheme scheme, const QRectF& rect);
QLinearGradient primaryActionGradient(ColorScheme scheme, const QRectF& rect);
QColor accentBadgeFill(ColorScheme scheme);

// Glass cards and group boxes share their fill and hairline.
QColor glassFill(ColorScheme scheme);
QColor hairline(ColorScheme scheme);
QColor selectionFill(bool isSelected, const std::optional<QColor>& tint, ColorScheme scheme);
QColor destructiveLabel(ColorScheme scheme);
QColor secondaryButtonFill(ColorScheme scheme);
QColor primaryButtonLabel(ColorScheme scheme);

// The keyboard focus: a ring that stands out from the window, the sidebar and a selected row alike,
// in either appearance.
QColor focusRing(ColorScheme scheme);
// Draws the ring just inside `rect`.
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal cornerRadius, ColorScheme scheme);
// The ring on a control filled in a colour of its own (a chosen choice, a primary button), where the
// fill may be as blue as the ring: a line in `inner` (the label's colour) just inside it shows it.
void paintFocusRingOnFill(QPainter& painter, const QRectF& rect, qreal cornerRadius, ColorScheme scheme,
                          const QColor& inner);
// The same ring for widgets drawn by a style sheet: a border rule in CSS form ("2px solid rgba(…)").
QString focusRingBorder(ColorScheme scheme);

void paintAmbientBackground(QPainter& painter, const QRectF& rect, ColorScheme scheme);
void paintGlassCard(QPainter& painter, const QRectF& rect, qreal cornerRadius, ColorScheme scheme);
void paintSelectionRow(QPainter& painter, const QRectF& rect, bool isSelected, qreal cornerRadius,
                       const std::optional<QColor>& tint, ColorScheme scheme);
void paintGroupBox(QPainter& painter, const QRectF& rect, ColorScheme scheme);

} // namespace QuorlinVisualTheme
