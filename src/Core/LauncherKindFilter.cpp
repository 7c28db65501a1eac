/*
 * Answers whether a candidate may show under the filter in force. A chosen file type returns its
 * verdict at once, whereas a tag can only reject: what it lets through must still pass the chip
 * switch at the end. Kinds that the switches don't name pass in every mode, as do workflow rows
 * outside the user's own commands.
 */
#include "Core/LauncherKindFilter.h"

#include "Core/LauncherTagPolicy.h"

namespace {

// Only commands of the user's own list answer to the command chip; other workflow rows
// (built-in actions) always show.
bool isUserCommand(const SearchCandidate& candidate)
{
    return candidate.kind == CandidateKind::workflow && candidate.id.startsWith(QLatin1String("workflow:"));
}

bool hasTag(const SearchCandidate& candidate, const QString& tag)
{
    const QString key = LauncherTagPolicy::tagKey(tag);
    // A filter tag that cleans to nothing matches no candidate, even one whose own tag also has an
    // empty key.
    if (key.isEmpty()) {
        return false;
    }
    for (const QString& own : candidate.tags) {
        if (LauncherTagPolicy::tagKey(own) == key) {
            return true;
        }
    }
    return false;
}

bool allowsFileType(const SearchCandidate& candidate, LauncherFileType type)
{
    switch (candidate.kind) {
    case CandidateKind::application:
    case CandidateKind::folder:
    case CandidateKind::website:
        return false;
    case CandidateKind::file: {
        // The action is a variant, and get_if gives null when it holds something other than
        // OpenFile; such a file row has no path to judge and is hidden.
        const auto* open = std::get_if<CandidateActions::OpenFile>(&candidate.action);
        if (!open) {
            return false;
        }
        // The lookup is case-sensitive, so "JPG" is looked up as "jpg".
        const QString extension = LauncherFileTypes::pathExtension(open->url.path()).toLower();
        return LauncherFileTypes::extensions(type).contains(extension);
    }
    case CandidateKind::workflow:
        return !isUserCommand(candidate);
    default:
        return true;
    }
}

} // namespace

LauncherKindFilter LauncherKindFilter::everything()
{
    const auto kinds = allLauncherFilterKinds();
    return {std::set<LauncherFilterKind>(kinds.begin(), kinds.end()), std::nullopt, std::nullopt};
}

bool LauncherKindFilter::allows(const SearchCandidate& candidate) const
{
    if (fileType) {
        return allowsFileType(candidate, *fileType);
    }
    const auto on = [this](LauncherFilterKind kind) { return enabled.count(kind) > 0; };
    if (tag) {
        switch (candidate.kind) {
        case CandidateKind::application:
        case CandidateKind::website:
            // A matching tag isn't enough: a tagged application stays hidden while the application
            // chip is off.
            if (!hasTag(candidate, *tag)) {
                return false;
            }
            break;
        case CandidateKind::file:
        case CandidateKind::folder:
            return false;
        default:
            // Tags never bring up user commands, even with the command chip on.
            if (isUserCommand(candidate)) {
                return false;
            }
        }
    }
    switch (candidate.kind) {
    case CandidateKind::application:
        return on(LauncherFilterKind::application);
    case CandidateKind::file:
        return on(LauncherFilterKind::file);
    case CandidateKind::folder:
        return on(LauncherFilterKind::folder);
    case CandidateKind::website:
        return on(LauncherFilterKind::website);
    case CandidateKind::workflow:
        return !isUserCommand(candidate) || on(LauncherFilterKind::command);
    default:
        return true;
    }
}
