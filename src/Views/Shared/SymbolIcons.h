#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The program names its pictures with symbol names ("globe", "app.fill", "folder.fill", ...). Every
// symbol the program names has a picture of its own in the bundled set, drawn in one colour: the
// colour the caller gives, or else the palette's text colour at the moment it is drawn, so it follows
// the switch between light and dark. The desktop's icon theme serves only a name the bundled set
// lacks (by that very name), and a neutral dashed circle stands in for anything else, so a picture
// is always there.
namespace SymbolIcons {
// True when the program ships a picture of its own for the symbol.
bool hasBundled(const QString& symbolName);
// The symbol in `color`; with no colour, in the text colour (the highlighted text colour on a
// chosen row, the disabled text colour while disabled).
QIcon icon(const QString& symbolName, const QColor& color = QColor());
// The same, for callers that always give their colour (a tint, a light symbol on a dark card).
QIcon tinted(const QString& symbolName, const QColor& color);
} // namespace SymbolIcons
