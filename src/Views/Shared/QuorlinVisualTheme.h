#pragma once

#include "Models/CandidateTint.h"
#include "Views/Shared/ColorScheme.h"

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

#include <optional>

class QPainter;

// The one place colour roles become colours, and the shared painting of the program's look: the
// canvas gradient, the ambient background, glass cards, selected rows and group boxes.
namespace QuorlinVisualTheme {

QColor kindTint(CandidateTint tint, ColorScheme scheme);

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

void paintAmbientBackground(QPainter& painter, const QRectF& rect, ColorScheme scheme);
void paintGlassCard(QPainter& painter, const QRectF& rect, qreal cornerRadius, ColorScheme scheme);
void paintSelectionRow(QPainter& painter, const QRectF& rect, bool isSelected, qreal cornerRadius,
                       const std::optional<QColor>& tint, ColorScheme scheme);
void paintGroupBox(QPainter& painter, const QRectF& rect, ColorScheme scheme);

} // namespace QuorlinVisualTheme
