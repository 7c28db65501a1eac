#pragma once

#include "Core/LauncherKindFilter.h"

#include <set>

// The chip state kept in the settings: the kinds stored as on and the two file-search flags.
// What shows as on is `effective()`: file chips only while file search is on, folders only
// while folders are searched.
struct LauncherKindFilterState {
    std::set<LauncherFilterKind> enabled;
    bool fileSearchEnabled = false;
    bool includeFoldersInSearch = false;

    LauncherKindFilter effective() const;
    // Switches the chip as shown. Turning a file chip on turns file search on (and folder
    // search for the folder chip) without bringing back chips stored while it was off.
    void toggle(LauncherFilterKind kind);

    bool operator==(const LauncherKindFilterState&) const = default;
};
