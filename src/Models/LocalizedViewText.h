#pragma once

#include "Models/AppLanguage.h"

#include <QString>

// Literal texts of some views (the permission sheets, the save bar and sheet header, the tag
// editor, the launcher) are keys resolved for the view's language when drawn. Their English forms
// are entries of the one text table (InterfaceText) marked as view keys, apart from the whole-text
// translations of AppLanguage::localized. A key without an entry is shown as written, in
// Japanese; a missing entry is never an error.
namespace LocalizedViewText {
QString resolve(const QString& key, AppLanguage language);
} // namespace LocalizedViewText
