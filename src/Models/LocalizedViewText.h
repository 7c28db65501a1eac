#pragma once

#include "Models/AppLanguage.h"

#include <QString>

// Literal texts of some views (the permission sheets, the save bar and sheet header, the tag
// editor) are keys resolved for the view's language when drawn, apart from AppLanguage's table.
// A key without an entry for that language is shown as written, in Japanese; a missing entry is
// never an error.
namespace LocalizedViewText {
QString resolve(const QString& key, AppLanguage language);
} // namespace LocalizedViewText
