#pragma once

#include <QColor>
#include <QString>

// The builder's block colours for the current light or dark appearance, and the style sheet of a
// block frame drawn in them.
namespace BuilderPalette {
QColor accent();
QColor tint(const QString& tintName);
// A rounded block: selected or plain fill, accent outline when selected or a drop target.
QString blockStyle(const QString& objectName, bool selected, bool dropTarget);
QString css(const QColor& color);
} // namespace BuilderPalette
