#include "Services/RunningApplicationNaming.h"

#include <QHash>

namespace RunningApplicationNaming {

DesktopEntryResolver resolver(const QList<IndexedApplication>& applications)
{
    QHash<QString, IndexedApplication> exact;
    QHash<QString, IndexedApplication> folded;
    // Entries by the window class they declare; the first entry (the most important folder's) wins.
    QHash<QString, IndexedApplication> byWindowClass;
    for (const IndexedApplication& application : applications) {
        exact.insert(application.bundleIdentifier, application);
        folded.insert(application.bundleIdentifier.toLower(), application);
        if (!application.startupWMClass.isEmpty() && !byWindowClass.contains(application.startupWMClass)) {
            byWindowClass.insert(application.startupWMClass, application);
        }
    }
    const auto entryOf = [](const IndexedApplication& found) {
        return ResolvedDesktopEntry{found.bundleIdentifier, found.url.toLocalFile(), found.name};
    };
    return [exact, folded, byWindowClass,
            entryOf](const RunningApplication& running) -> std::optional<ResolvedDesktopEntry> {
        const QStringList guesses = desktopFileIdGuesses(running);
        // The id the program announced names its entry outright.
        if (!running.desktopFileIdHint.isEmpty() && !guesses.isEmpty()) {
            if (const auto found = exact.constFind(guesses.first()); found != exact.cend()) {
                return entryOf(*found);
            }
        }
        // Then an entry that declares the window's class (the class, else the instance, exactly as
        // the window gives it), before any guess from names.
        for (const QString& windowClass : {running.windowClass, running.windowInstance}) {
            if (windowClass.isEmpty()) {
                continue;
            }
            if (const auto found = byWindowClass.constFind(windowClass); found != byWindowClass.cend()) {
                return entryOf(*found);
            }
        }
        for (const QString& guess : guesses) {
            if (const auto found = exact.constFind(guess); found != exact.cend()) {
                return entryOf(*found);
            }
        }
        for (const QString& guess : guesses) {
            if (const auto found = folded.constFind(guess.toLower()); found != folded.cend()) {
                return entryOf(*found);
            }
        }
        return std::nullopt;
    };
}

} // namespace RunningApplicationNaming
