#pragma once

#include "Models/RegisteredWebsite.h"

#include <QList>
#include <QString>

// Reads pasted lines into websites to register: one website per line, a name and an address in
// either order, separated by a tab, " | ", "｜" or "," (tried in that order), or else by white
// space (any Unicode white space, the full-width space included). Lines without a usable http(s) address give
// nothing. No state; any thread.
namespace WebsiteBulkImportParser {
QList<RegisteredWebsite> parse(const QString& text);
// One line's website, or nothing.
std::optional<RegisteredWebsite> parseLine(const QString& line);
} // namespace WebsiteBulkImportParser
