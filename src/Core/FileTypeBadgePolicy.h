#pragma once

#include "Models/CandidateTint.h"

#include <QString>

#include <optional>

// The short extension label on a file row ("PDF", "JPEG"), coloured by the file's type.
namespace FileTypeBadgePolicy {
struct Badge {
    QString label;
    std::optional<CandidateTint> tint;

    bool operator==(const Badge&) const = default;
};
// No badge for an empty extension, one longer than five characters, or one with anything but
// ASCII letters and digits.
std::optional<Badge> badge(const QString& pathExtension);
} // namespace FileTypeBadgePolicy
