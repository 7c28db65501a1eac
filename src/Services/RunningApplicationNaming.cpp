#include "Services/RunningApplicationNaming.h"

#include <QHash>

namespace RunningApplicationNaming {

DesktopEntryResolver resolver(const QList<IndexedApplication>& applications)
{
    QHash<QString, IndexedApplication> exact;
    QHash<QString, IndexedApplication> folded;
    for (const IndexedApplication& application : applications) {
        exact.insert(application.bundleIdentifier, application);
        folded.insert(application.bundleIdentifier.toLower(), application);
    }
    return [exact, folded](const RunningApplication& running) -> std::optional<ResolvedDesktopEntry> {
        const QStringList guesses = desktopFileIdGuesses(running);
        for (const QString& guess : guesses) {
            if (const auto found = exact.constFind(guess); found != exact.cend()) {
                return ResolvedDesktopEntry{found->bundleIdentifier, found->url.toLocalFile(), found->name};
            }
        }
        for (const QString& guess : guesses) {
            if (const auto found = folded.constFind(guess.toLower()); found != folded.cend()) {
                return ResolvedDesktopEntry{found->bundleIdentifier, found->url.toLocalFile(), found->name};
            }
        }
        return std::nullopt;
    };
}

} // namespace RunningApplicationNaming
