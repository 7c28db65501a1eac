/*
 * Passes a failed lookup on as an absent value, so a caller can tell a missing application from
 * one with an empty name.
 */
#include "Services/RecommendationExclusionLabel.h"

#include "Platform/InstalledApplications.h"

std::optional<QString>
RecommendationExclusionLabel::installedApplicationName(InstalledApplications& applications,
                                                       const QString& bundleIdentifier)
{
    const auto application = applications.find(bundleIdentifier);
    if (!application) {
        return std::nullopt;
    }
    return application->name;
}
