#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>

// The program names its pictures with symbol names ("globe", "app.fill", "folder.fill", ...).
// They are looked up once here: first in the desktop's icon theme under freedesktop names, then
// in the bundled set, then a neutral dashed circle, so a picture is always there.
namespace SymbolIcons {
// freedesktop icon names tried for a symbol, most fitting first; empty when there is none.
QStringList themeNames(const QString& symbolName);
// True when the program ships a picture of its own for the symbol.
bool hasBundled(const QString& symbolName);
// The icon; bundled pictures are drawn in `color` (the text colour when invalid).
QIcon icon(const QString& symbolName, const QColor& color = QColor());
// A symbol drawn in a colour of the caller's (a tint, a light symbol on a dark card): the bundled
// picture in that colour when there is one, since theme icons keep their own colours; else `icon`.
QIcon tinted(const QString& symbolName, const QColor& color);
} // namespace SymbolIcons
