#include "Services/RecommendationExclusionLabel.h"

#include "Services/ApplicationIndex.h"

std::optional<QString> RecommendationExclusionLabel::installedApplicationName(const QString& bundleIdentifier)
{
    const auto application = ApplicationIndex::find(bundleIdentifier);
    if (!application) {
        return std::nullopt;
    }
    return application->name;
}
