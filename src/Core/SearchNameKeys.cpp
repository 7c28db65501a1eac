/*
 * Derives a name's two kinds of reading keys and gives access to the shared cache.
 */
#include "Core/SearchNameKeys.h"

#include "Core/KanaSearchFolding.h"
#include "Core/SearchNameKeyCache.h"

SearchNameKeys SearchNameKeys::forName(const QString& name)
{
    return {KanaSearchFolding::romajiReadings(name), KanaSearchFolding::latinSkeletons(name)};
}

SearchNameKeyCache& SearchNameKeys::cache()
{
    // Never deleted, so code running during static destruction can still use it.
    static auto* shared = new SearchNameKeyCache; // lives until the process ends
    return *shared;
}
