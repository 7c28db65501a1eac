#include "Core/SearchNameKeys.h"

#include "Core/KanaSearchFolding.h"

SearchNameKeys SearchNameKeys::forName(const QString& name)
{
    return {KanaSearchFolding::romajiReadings(name), KanaSearchFolding::latinSkeletons(name)};
}
