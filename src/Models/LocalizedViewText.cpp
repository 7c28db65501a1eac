/*
 * Resolves view texts whose key is itself the Japanese wording, so other languages alone need a
 * lookup.
 */
#include "Models/LocalizedViewText.h"

#include "Models/InterfaceText.h"

namespace LocalizedViewText {

QString resolve(const QString& key, AppLanguage language)
{
    if (language == AppLanguage::japanese) {
        return key;
    }
    return InterfaceText::englishForViewKey(key).value_or(key);
}

} // namespace LocalizedViewText
