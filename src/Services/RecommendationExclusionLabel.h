#pragma once

#include <QString>

#include <optional>

class InstalledApplications;

// One identifier the user removed from the recommendations, as the settings page lists it.
struct RecommendationExclusionLabel {
    QString candidateID;
    QString title;
    QString kind;

    // The display name of the installed application with this desktop-file id; absent when none
    // is installed. Reads the applications folders (blocking).
    static std::optional<QString> installedApplicationName(InstalledApplications& applications,
                                                           const QString& bundleIdentifier);

    bool operator==(const RecommendationExclusionLabel&) const = default;
};
