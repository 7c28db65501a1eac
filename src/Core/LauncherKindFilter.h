#pragma once

#include "Models/LauncherFileType.h"
#include "Models/LauncherFilterKind.h"
#include "Models/SearchCandidate.h"

#include <QString>

#include <optional>
#include <set>

// The filter in force under the search field: kind chips, an optional tag and an optional file
// type. A file type, when chosen, decides alone; then a tag; then the kind chips.
struct LauncherKindFilter {
    std::set<LauncherFilterKind> enabled;
    std::optional<QString> tag;
    std::optional<LauncherFileType> fileType;

    // All five kinds, no tag, no file type.
    static LauncherKindFilter everything();

    bool allows(const SearchCandidate& candidate) const;

    bool operator==(const LauncherKindFilter&) const = default;
};
