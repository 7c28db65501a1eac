/*
 * Derives the chips shown from the stored kinds and the two search flags. toggle starts from
 * effective() and not from the stored set, since a stored kind may be hidden by a flag and
 * pressing its chip must then turn it on.
 */
#include "Core/LauncherKindFilterState.h"

LauncherKindFilter LauncherKindFilterState::effective() const
{
    std::set<LauncherFilterKind> shown = enabled;
    if (!fileSearchEnabled) {
        shown.erase(LauncherFilterKind::file);
        shown.erase(LauncherFilterKind::folder);
    }
    if (!includeFoldersInSearch) {
        shown.erase(LauncherFilterKind::folder);
    }
    return {shown, std::nullopt, std::nullopt};
}

void LauncherKindFilterState::toggle(LauncherFilterKind kind)
{
    const bool on = effective().enabled.count(kind) > 0;
    const bool fileChip = kind == LauncherFilterKind::file || kind == LauncherFilterKind::folder;
    if (on) {
        enabled.erase(kind);
        return;
    }
    if (fileChip) {
        if (!fileSearchEnabled) {
            fileSearchEnabled = true;
            // With both file kinds stored while search was off, pressing the file chip leaves only
            // file on; otherwise folder could reappear too.
            enabled.erase(LauncherFilterKind::file);
            enabled.erase(LauncherFilterKind::folder);
        }
        if (kind == LauncherFilterKind::folder) {
            includeFoldersInSearch = true;
        }
    }
    enabled.insert(kind);
}
