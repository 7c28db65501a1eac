/*
 * Lays a list of user-stored services over the built-in shortcut catalog, keeping no state between
 * calls and leaving the lists it is given unchanged. A stored service that shares an alias or host
 * with a built-in profile counts as the user's version of it, and most of the functions rest on
 * that test. Rows flow from editableShortcuts, which picks catalog rows, user rows or a merge of
 * both, into effectiveProfile for reading; extensionToSave turns an edited row list back into a
 * service to store. The lookups by step join such profiles with the user's other services, and
 * mergingImport folds a second list of services into the first.
 */
#include "Core/Workflow/ShortcutLibraryMerging.h"

#include "Core/Workflow/WorkflowShortcut.h"
#include "Core/Workflow/WorkflowShortcutCatalog.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace ShortcutLibraryMerging {

namespace {

QSet<QString> loweredSet(const QStringList& texts)
{
    QSet<QString> set;
    for (const QString& text : texts) {
        set.insert(text.toLower());
    }
    return set;
}

// Rows are compared by the parser's canonical value, so two spellings that parse to the same
// combination get equal keys.
std::optional<QString> keyOf(const CustomShortcutEntry& row)
{
    const auto parsed = WorkflowShortcut::parse(row.shortcut, true);
    return parsed ? std::optional<QString>(parsed->canonicalValue()) : std::nullopt;
}

// Ids and names play no part: a stored service stays the user's version of a built-in profile
// after being renamed, as long as one alias or host is shared.
bool matchesBuiltIn(const CustomShortcutProfile& profile, const WorkflowShortcutProfile& builtIn)
{
    return sameTarget(profile.applicationAliases, profile.webHosts, builtIn.applicationAliases,
                      builtIn.webHosts);
}

// Goes through the whole catalog, not just the profiles that fit a step, so a service extending a
// built-in profile that the step did not match is recognised too.
bool isExtensionOfAnyBuiltIn(const WorkflowShortcutProfile& own)
{
    for (const WorkflowShortcutProfile& builtIn : WorkflowShortcutCatalog::profiles()) {
        if (own.id == builtIn.id ||
            sameTarget(own.applicationAliases, own.webHosts, builtIn.applicationAliases, builtIn.webHosts)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Aliases and hosts come out lower-cased and the shortcut keeps the user's spelling apart from
// trimming, whereas `suggestion` below stores the canonical value.
WorkflowShortcutProfile catalogProfile(const CustomShortcutProfile& profile)
{
    WorkflowShortcutProfile converted;
    converted.id = profile.id;
    converted.name = profile.name;
    // Aliases decide the symbol: a service with both aliases and hosts gets "app", one with hosts
    // alone "globe".
    converted.symbol = profile.applicationAliases.isEmpty() ? QStringLiteral("globe") : QStringLiteral("app");
    for (const QString& alias : profile.applicationAliases) {
        converted.applicationAliases.append(alias.toLower());
    }
    for (const QString& host : profile.webHosts) {
        converted.webHosts.append(host.toLower());
    }
    converted.sourceLabel = QStringLiteral("自分で登録");
    for (const CustomShortcutEntry& row : profile.shortcuts) {
        const QString title = row.title.trimmed();
        const QString shortcut = row.shortcut.trimmed();
        // Tested after trimming, so a title of spaces alone drops its row. The stored service
        // keeps the row; it is missing only from the converted profile.
        if (title.isEmpty() || !WorkflowShortcut::parse(shortcut, true)) {
            continue;
        }
        converted.suggestions.append({row.id, title, shortcut, row.detail, row.minimumDelay,
                                      WorkflowShortcutSuggestion::Verification::localPreset});
    }
    return converted;
}

// Hosts are still compared when the aliases have nothing in common: {"A"} and {"B"} are one target
// if both list "example.com". The relation does not chain: a service may share an alias with one
// profile and a host with another while those two share nothing, so the order of a search decides
// which is found.
bool sameTarget(const QStringList& aliasesA, const QStringList& hostsA, const QStringList& aliasesB,
                const QStringList& hostsB)
{
    // Whole aliases, lower-cased only: "my_tool" and "My Tool" are two services.
    const QSet<QString> a = loweredSet(aliasesA);
    const QSet<QString> b = loweredSet(aliasesB);
    if (!a.isEmpty() && !b.isEmpty() && a.intersects(b)) {
        return true;
    }
    const QSet<QString> ha = loweredSet(hostsA);
    const QSet<QString> hb = loweredSet(hostsB);
    return !ha.isEmpty() && !hb.isEmpty() && ha.intersects(hb);
}

// Stored order settles it when several services match; the later ones do not contribute rows to
// the built-in profile.
std::optional<CustomShortcutProfile> additionalProfile(const QList<CustomShortcutProfile>& library,
                                                       const WorkflowShortcutProfile& builtIn)
{
    for (const CustomShortcutProfile& profile : library) {
        if (matchesBuiltIn(profile, builtIn)) {
            return profile;
        }
    }
    return std::nullopt;
}

// Must agree with additionalProfile for each built-in profile. The tables map a built-in's alias
// or host to the lowest library index holding it, with library.size() standing for "not found". In
// a library of 3, if service 2 holds the alias and service 1 the host, the smaller index 1 wins,
// just as a search in stored order would stop there.
QSet<QString> additionalProfileIds(const QList<CustomShortcutProfile>& library,
                                   const QList<WorkflowShortcutProfile>& builtIns)
{
    // Only the built-ins' few aliases and hosts are looked for: a library that mirrors tens of
    // thousands of sites holds as many hosts, none worth a place in a table.
    QHash<QString, qsizetype> firstByAlias;
    QHash<QString, qsizetype> firstByHost;
    for (const WorkflowShortcutProfile& builtIn : builtIns) {
        for (const QString& alias : builtIn.applicationAliases) {
            firstByAlias.insert(alias.toLower(), library.size());
        }
        for (const QString& host : builtIn.webHosts) {
            firstByHost.insert(host.toLower(), library.size());
        }
    }
    // The first service (in stored order) holding each of them.
    const auto keepFirst = [&library](QHash<QString, qsizetype>& table, const QString& key, qsizetype index) {
        const auto found = table.find(key.toLower());
        // Keys that no built-in profile uses are passed over, and an index already set is kept,
        // since the library is walked from the front and the first holder counts.
        if (found != table.end() && *found == library.size()) {
            *found = index;
        }
    };
    for (qsizetype i = 0; i < library.size(); ++i) {
        for (const QString& alias : library[i].applicationAliases) {
            keepFirst(firstByAlias, alias, i);
        }
        for (const QString& host : library[i].webHosts) {
            keepFirst(firstByHost, host, i);
        }
    }
    QSet<QString> ids;
    for (const WorkflowShortcutProfile& builtIn : builtIns) {
        qsizetype first = library.size();
        for (const QString& alias : builtIn.applicationAliases) {
            // The same built-ins filled the tables, so value() finds each key. Were a key missing,
            // value() would give 0 and wrongly name the first stored service.
            first = std::min(first, firstByAlias.value(alias.toLower()));
        }
        for (const QString& host : builtIn.webHosts) {
            first = std::min(first, firstByHost.value(host.toLower()));
        }
        // Without a holder `first` is still library.size(), which is no valid index. Two built-in
        // profiles extended by one service yield its id once.
        if (first < library.size()) {
            ids.insert(library[first].id);
        }
    }
    return ids;
}

// There are three outcomes: the user's rows alone when the service replaces the catalog, the
// catalog rows with the user's merged in, or the catalog rows unchanged when no service matches.
// Rows are not filtered here, so an editor also gets those that have no title or do not parse.
QList<CustomShortcutEntry> editableShortcuts(const QList<CustomShortcutProfile>& library,
                                             const WorkflowShortcutProfile& builtIn)
{
    const std::optional<CustomShortcutProfile> extension = additionalProfile(library, builtIn);
    if (extension && extension->replacesCatalog()) {
        return extension->shortcuts;
    }
    QList<CustomShortcutEntry> rows;
    for (const WorkflowShortcutSuggestion& suggestion : builtIn.suggestions) {
        // The prefix marks a row's origin: a suggestion with id "new-tab" becomes row
        // "catalog.new-tab".
        rows.append({QStringLiteral("catalog.") + suggestion.id, suggestion.title, suggestion.shortcut,
                     suggestion.detail, suggestion.minimumDelay});
    }
    return extension ? merging(rows, extension->shortcuts) : rows;
}

// Each addition is looked up in the result as it grows, not in `base`, so of two additions with
// the same combination the later one wins. With base A, B and additions B, C the result is A, the
// new B, then C: replaced rows hold their place, new ones go to the end.
QList<CustomShortcutEntry> merging(const QList<CustomShortcutEntry>& base,
                                   const QList<CustomShortcutEntry>& additions)
{
    QList<CustomShortcutEntry> result = base;
    for (const CustomShortcutEntry& addition : additions) {
        const std::optional<QString> key = keyOf(addition);
        qsizetype found = -1;
        // Rows whose shortcut does not parse share the empty key: a later one takes the place of
        // an earlier one.
        for (qsizetype i = 0; i < result.size() && found < 0; ++i) {
            // Parses the row again on each comparison, so the work grows with rows times
            // additions; this suits the rows of one service, not a whole library.
            if (keyOf(result[i]) == key) {
                found = i;
            }
        }
        if (found >= 0) {
            // The whole row is exchanged, id, title and delay included, not just the differing
            // fields.
            result[found] = addition;
        } else {
            result.append(addition);
        }
    }
    return result;
}

// Gives nullopt for a row that cannot be offered, one with a blank title or a shortcut that does
// not parse, so callers can skip it.
std::optional<WorkflowShortcutSuggestion> suggestion(const CustomShortcutEntry& row)
{
    const QString title = row.title.trimmed();
    const auto parsed = WorkflowShortcut::parse(row.shortcut.trimmed(), true);
    if (title.isEmpty() || !parsed) {
        return std::nullopt;
    }
    // A blank detail is filled with the title; any other detail is passed on untrimmed.
    return WorkflowShortcutSuggestion{row.id,
                                      title,
                                      parsed->canonicalValue(),
                                      row.detail.trimmed().isEmpty() ? title : row.detail,
                                      row.minimumDelay,
                                      WorkflowShortcutSuggestion::Verification::localPreset};
}

// Id, name, aliases and hosts stay those of the built-in profile; only the suggestions and perhaps
// the label change. Catalog rows take the same route through `suggestion` as the user's, so they
// too come out in canonical form and marked localPreset.
WorkflowShortcutProfile effectiveProfile(const QList<CustomShortcutProfile>& library,
                                         const WorkflowShortcutProfile& builtIn)
{
    WorkflowShortcutProfile effective = builtIn;
    effective.suggestions.clear();
    for (const CustomShortcutEntry& row : editableShortcuts(library, builtIn)) {
        if (const auto made = suggestion(row)) {
            effective.suggestions.append(*made);
        }
    }
    // The label depends on a user's version existing, not on whether its rows differ from the
    // catalog's.
    if (additionalProfile(library, builtIn)) {
        effective.sourceLabel = QStringLiteral("このMacで編集");
    }
    return effective;
}

// Builds the service but does not store it. An existing version keeps its id and whatever is not
// overwritten below; a new one derives its id from the built-in's, so repeated calls for the same
// profile give the same id.
CustomShortcutProfile extensionToSave(const QList<CustomShortcutProfile>& library,
                                      const QList<CustomShortcutEntry>& rows,
                                      const WorkflowShortcutProfile& builtIn,
                                      const std::optional<QString>& applicationPath)
{
    CustomShortcutProfile profile;
    if (const auto extension = additionalProfile(library, builtIn)) {
        profile = *extension;
    } else {
        profile.id = QStringLiteral("user.shortcut-extension.") + builtIn.id;
        if (!builtIn.webHosts.isEmpty()) {
            profile.webURL = QStringLiteral("https://") + builtIn.webHosts.first();
        }
    }
    profile.name = builtIn.name;
    // The built-in's own aliases and hosts go in, which is how additionalProfile finds this
    // service again on the next read. They replace any the stored version had.
    profile.applicationAliases = builtIn.applicationAliases;
    profile.webHosts = builtIn.webHosts;
    // `rows` is the complete list as edited. If it were merged with the catalog again, a row the
    // user deleted would come back.
    profile.replacesCatalogSuggestions = true;
    // Without a path the one already stored in the user's version is kept.
    if (applicationPath) {
        profile.applicationPath = applicationPath;
    }
    profile.shortcuts = rows;
    return profile;
}

// Kinds other than the two below find nothing. Each service is added at most once, however many of
// its aliases or hosts fit.
QList<WorkflowShortcutProfile> matching(const QList<CustomShortcutProfile>& library, WorkflowStep::Kind kind,
                                        const QString& value)
{
    QList<WorkflowShortcutProfile> found;
    if (kind == WorkflowStep::Kind::openApplication) {
        // Hyphens read as spaces; unlike the catalog's matching, underscores stay as they are.
        const QString words = value.toLower().replace(QLatin1Char('-'), QLatin1Char(' '));
        // A profile is converted only once it matches: the library may hold tens of thousands.
        for (const CustomShortcutProfile& profile : library) {
            for (const QString& alias : profile.applicationAliases) {
                // The alias may stand anywhere in the value, even inside a word: "mail" fits
                // "Webmail". Empty aliases are skipped because every string contains the empty
                // one.
                if (!alias.isEmpty() && words.contains(alias.toLower())) {
                    found.append(catalogProfile(profile));
                    break;
                }
            }
        }
    } else if (kind == WorkflowStep::Kind::openURL) {
        const QString host = WorkflowShortcutCatalog::hostOf(value);
        if (host.isEmpty()) {
            return {};
        }
        for (const CustomShortcutProfile& profile : library) {
            for (const QString& webHost : profile.webHosts) {
                const QString lowered = webHost.toLower();
                // The suffix must start at a dot. For "docs.example.com" (16) and "example.com"
                // (11) the character at 16 - 11 - 1 = 4 is the dot, so it fits; in "myexample.com"
                // the one at 1 is "y", so it does not. Equal sizes are tested first, which keeps
                // the index from being -1.
                if (!lowered.isEmpty() && host.endsWith(lowered) &&
                    (host.size() == lowered.size() ||
                     host[host.size() - lowered.size() - 1] == QLatin1Char('.'))) {
                    found.append(catalogProfile(profile));
                    break;
                }
            }
        }
    }
    return found;
}

QList<WorkflowShortcutProfile> matchingIncludingCatalog(const QList<CustomShortcutProfile>& library,
                                                        WorkflowStep::Kind kind, const QString& value)
{
    QList<WorkflowShortcutProfile> found;
    for (const WorkflowShortcutProfile& builtIn : WorkflowShortcutCatalog::matching(kind, value)) {
        found.append(effectiveProfile(library, builtIn));
    }
    for (const WorkflowShortcutProfile& own : matching(library, kind, value)) {
        // effectiveProfile has already worked the user's versions into the built-in profiles, so
        // listing them again would show the same service twice.
        if (!isExtensionOfAnyBuiltIn(own)) {
            found.append(own);
        }
    }
    return found;
}

// Unlike matchingIncludingCatalog this leaves nothing out: versions of built-in profiles and
// services without a single usable row are converted too.
QList<WorkflowShortcutProfile> destinationProfiles(const QList<CustomShortcutProfile>& library)
{
    QList<WorkflowShortcutProfile> converted;
    for (const CustomShortcutProfile& profile : library) {
        converted.append(catalogProfile(profile));
    }
    return converted;
}

// Imported services are compared with the list as it grows, so two of them with the same target
// end up as one: the first is added, the second only supplies rows.
QList<CustomShortcutProfile> mergingImport(const QList<CustomShortcutProfile>& library,
                                           const QList<CustomShortcutProfile>& imported,
                                           ShortcutLibraryImportResult& result)
{
    QList<CustomShortcutProfile> working = library;
    result = {};
    for (const CustomShortcutProfile& service : imported) {
        // Points into `working` and is looked up afresh for each service, since an append may move
        // the elements. It must not be kept past an append to `working`.
        CustomShortcutProfile* target = nullptr;
        for (CustomShortcutProfile& candidate : working) {
            if (sameTarget(candidate.applicationAliases, candidate.webHosts, service.applicationAliases,
                           service.webHosts)) {
                target = &candidate;
                break;
            }
        }
        if (!target) {
            // A new service goes in whole: its rows are all counted as added and not checked
            // against one another.
            working.append(service);
            ++result.addedServiceCount;
            result.addedShortcutCount += int(service.shortcuts.size());
            continue;
        }
        // Only rows are taken over; the stored service keeps its own name, aliases and hosts.
        for (const CustomShortcutEntry& row : service.shortcuts) {
            bool duplicate = false;
            for (const CustomShortcutEntry& existing : std::as_const(target->shortcuts)) {
                // Shortcuts are compared as text, not parsed as in `merging`, so two spellings of
                // one combination count as different rows. The same combination under another
                // title is kept as well.
                if (QString::localeAwareCompare(existing.title.toLower(), row.title.toLower()) == 0 &&
                    existing.shortcut.toLower() == row.shortcut.toLower()) {
                    duplicate = true;
                    break;
                }
            }
            if (duplicate) {
                ++result.duplicateCount;
            } else {
                target->shortcuts.append(row);
                ++result.addedShortcutCount;
            }
        }
    }
    return working;
}

} // namespace ShortcutLibraryMerging
