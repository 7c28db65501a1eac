/*
 * Reduces a command to where it leads: one application or web service, several, or nowhere.
 * destinationMatching turns a single step into a descriptor, and classifyMatching runs it over a
 * command's steps, merges those with the same identity and counts what is left. The user's own
 * profiles reach both as a callback, so classify and destination, which scan a plain list, share
 * their rules with classifyIndexed, which asks a WorkflowDestinationProfiles. The identity string
 * decides whether two steps go to the same place, so a change to its form changes which commands
 * count as single.
 */
#include "Core/Workflow/WorkflowDestinationClassifier.h"

#include "Core/Workflow/WorkflowShortcutCatalog.h"

#include <QFileInfo>

QString WorkflowDestinationDescriptor::searchText() const
{
    // An absent path or profile id joins as an empty string, so the blanks around it remain:
    // "Google" with identity "web:google.com" and neither optional gives "Google web:google.com"
    // followed by two blanks.
    return QStringList{name, identity, applicationPath.value_or(QString()), profileID.value_or(QString())}
        .join(QLatin1Char(' '));
}

namespace WorkflowDestinationClassifier {

namespace {

using Kind = WorkflowStep::Kind;

// The host of the web search the browser-search step opens, shared with address steps to that site.
const QString webSearchHost = QStringLiteral("google.com");

// Scans the profiles in list order for the first that claims the value. Kinds other than opening
// an application or an address match nothing.
std::optional<WorkflowShortcutProfile>
matchingAdditionalProfile(Kind kind, const QString& value, const QList<WorkflowShortcutProfile>& profiles)
{
    // An address is read once for all the profiles.
    const QString host =
        kind == Kind::openURL && !profiles.isEmpty() ? WorkflowShortcutCatalog::hostOf(value) : QString();
    for (const WorkflowShortcutProfile& profile : profiles) {
        // A score above zero is enough. Scores are not compared between profiles, so an earlier
        // profile wins over a later one that would score higher.
        const bool fits = kind == Kind::openApplication
                              ? WorkflowShortcutCatalog::applicationScore(profile, value) > 0
                          : kind == Kind::openURL ? WorkflowShortcutCatalog::webScoreOfHost(profile, host) > 0
                                                  : false;
        if (fits) {
            return profile;
        }
    }
    return std::nullopt;
}

std::optional<WorkflowShortcutProfile> firstBuiltIn(Kind kind, const QString& value)
{
    // The catalog may return several profiles; the order it gives them in decides, and an empty
    // list becomes an absent result.
    const QList<WorkflowShortcutProfile> found = WorkflowShortcutCatalog::matching(kind, value);
    return found.isEmpty() ? std::nullopt : std::optional<WorkflowShortcutProfile>(found.first());
}

// Builds the descriptor for a step kind whose destination is known in advance. The id serves
// twice: "notion" becomes the identity "profile:notion" and the profile id "notion". An
// application or address step claimed by a profile with that id therefore gets the same identity
// and merges with it in classifyMatching.
WorkflowDestinationDescriptor fixed(const char* id, const QString& name, const char* symbol, const char* path)
{
    return {QStringLiteral("profile:") + QLatin1String(id), name, QString::fromUtf8(symbol),
            QString::fromUtf8(path), QString::fromUtf8(id)};
}

} // namespace

} // namespace WorkflowDestinationClassifier

WorkflowDestinationProfiles::WorkflowDestinationProfiles(
    qsizetype count, std::function<WorkflowShortcutProfile(qsizetype)> profileAt)
    : m_profileAt(std::move(profileAt))
{
    // Each profile is made once here. Its position i is what the host index stores, so claiming
    // can ask for the same profile again later.
    for (qsizetype i = 0; i < count; ++i) {
        WorkflowShortcutProfile profile = m_profileAt(i);
        for (const QString& host : profile.webHosts) {
            const QString lowered = host.toLower();
            // Since i only grows, keeping the first entry for a host keeps the lowest position: if
            // profiles 2 and 5 both name "example.com", the index holds 2.
            if (!lowered.isEmpty() && !m_firstWithHost.contains(lowered)) {
                m_firstWithHost.insert(lowered, i);
            }
        }
        // The profile is moved away here, so its hosts must have been read before this point.
        if (!profile.applicationAliases.isEmpty() || !profile.desktopEntryIds.isEmpty()) {
            m_withApplications.append(std::move(profile));
        }
    }
}

std::optional<WorkflowShortcutProfile> WorkflowDestinationProfiles::claiming(WorkflowStep::Kind kind,
                                                                             const QString& value) const
{
    if (kind == WorkflowStep::Kind::openApplication) {
        // m_withApplications keeps the list's order, so the first hit is also the earliest
        // claiming profile among those kept.
        for (const WorkflowShortcutProfile& profile : m_withApplications) {
            if (WorkflowShortcutCatalog::applicationScore(profile, value) > 0) {
                return profile;
            }
        }
        return std::nullopt;
    }
    // With no hosts indexed the address need not be read at all. This also covers a
    // default-constructed object, whose m_profileAt holds no function to call.
    if (kind != WorkflowStep::Kind::openURL || m_firstWithHost.isEmpty()) {
        return std::nullopt;
    }
    // A profile's host claims the address's host itself and every host under it: each ending of
    // the host that starts after a dot is looked up.
    const QString host = WorkflowShortcutCatalog::hostOf(value);
    std::optional<qsizetype> first;
    // For "docs.example.com" the lookups are "docs.example.com" (start 0), "example.com" (start 5)
    // and "com" (start 13). Starts inside a label are skipped, so a profile for "example.com" does
    // not claim "notexample.com".
    for (qsizetype start = 0; start < host.size(); ++start) {
        if (start > 0 && host[start - 1] != QLatin1Char('.')) {
            continue;
        }
        const auto found = m_firstWithHost.constFind(host.mid(start));
        // The lowest position wins, not the longest host: if "docs.example.com" belongs to profile
        // 7 and "example.com" to profile 3, profile 3 is returned. Stopping at the first hit would
        // break the list's order.
        if (found != m_firstWithHost.constEnd() && (!first || *found < *first)) {
            first = *found;
        }
    }
    // The position was taken at construction, so m_profileAt must still be callable and give the
    // same profile for it.
    return first ? std::optional(m_profileAt(*first)) : std::nullopt;
}

namespace WorkflowDestinationClassifier {

namespace {

using AdditionalProfileMatch = std::function<std::optional<WorkflowShortcutProfile>(Kind, const QString&)>;

// Finds the destination of one step, or nothing for steps that lead nowhere by themselves. Which
// profiles are asked first depends on the kind: built-in ones for applications, the user's own for
// addresses.
std::optional<WorkflowDestinationDescriptor>
destinationMatching(const WorkflowStep& step, const AdditionalProfileMatch& additional,
                    const WorkflowApplicationNameLookup& applicationName)
{
    switch (step.kind) {
    case Kind::googleSearch:
        // An unclaimed address step whose host is exactly webSearchHost gets this same identity,
        // so a search and a visit to that site count as one destination.
        return WorkflowDestinationDescriptor{QStringLiteral("web:") + webSearchHost, QStringLiteral("Google"),
                                             QStringLiteral("magnifyingglass"), std::nullopt, std::nullopt};
    case Kind::saveAppleNote:
        return fixed("apple-notes", QStringLiteral("Appleメモ"), "note.text",
                     "/System/Applications/Notes.app");
    case Kind::saveToNotion: {
        // The catalog supplies the name and symbol when it has this profile. The literals cover
        // its absence, and the path and id stay the fixed ones either way.
        const auto notion = WorkflowShortcutCatalog::profile(QStringLiteral("notion"));
        auto descriptor = fixed("notion", notion ? notion->name : QStringLiteral("Notion"), "square.grid.2x2",
                                "/Applications/Notion.app");
        if (notion) {
            descriptor.systemSymbol = notion->symbol;
        }
        return descriptor;
    }
    case Kind::createReminder:
        return fixed("apple-reminders", QStringLiteral("Appleリマインダー"), "checklist",
                     "/System/Applications/Reminders.app");
    case Kind::createCalendarEvent:
        return fixed("apple-calendar", QStringLiteral("Appleカレンダー"), "calendar",
                     "/System/Applications/Calendar.app");
    case Kind::openApplication: {
        // The user's profiles are asked only when no built-in one claims the application.
        auto profile = firstBuiltIn(step.kind, step.value);
        if (!profile) {
            profile = additional(step.kind, step.value);
        }
        if (profile) {
            // The path comes from the step, not from the profile, so the descriptor points at the
            // application this command really opens.
            return WorkflowDestinationDescriptor{QStringLiteral("profile:") + profile->id, profile->name,
                                                 profile->symbol, step.value, profile->id};
        }
        // The lookup defaults to an empty std::function, and calling one of those throws, hence
        // the test before the call.
        std::optional<QString> installed = applicationName ? applicationName(step.value) : std::nullopt;
        // A blank name would show as nothing, so it is treated as no name and the file's base name
        // takes over.
        if (installed && installed->trimmed().isEmpty()) {
            installed.reset();
        }
        // completeBaseName cuts only the last suffix: "org.example.editor.desktop" gives
        // "org.example.editor".
        const QString name = installed ? *installed : QFileInfo(step.value).completeBaseName();
        // Lower-casing makes two spellings of a path that differ only in case one destination;
        // applicationPath keeps the step's own spelling.
        return WorkflowDestinationDescriptor{QStringLiteral("app:") + step.value.toLower(),
                                             name.isEmpty() ? QStringLiteral("アプリ") : name,
                                             QStringLiteral("app"), step.value, std::nullopt};
    }
    case Kind::openURL: {
        // Here the user's profiles come before the built-in ones, so a user's profile for a site
        // overrides the catalog's.
        auto profile = additional(step.kind, step.value);
        if (!profile) {
            profile = firstBuiltIn(step.kind, step.value);
        }
        if (profile) {
            return WorkflowDestinationDescriptor{QStringLiteral("profile:") + profile->id, profile->name,
                                                 profile->symbol, std::nullopt, profile->id};
        }
        const QString host = WorkflowShortcutCatalog::hostOf(step.value);
        // Without a host there is nothing to name or compare, so the step adds no destination to
        // its command.
        if (host.isEmpty()) {
            return std::nullopt;
        }
        return WorkflowDestinationDescriptor{QStringLiteral("web:") + host,
                                             QString(host).remove(QStringLiteral("www.")),
                                             QStringLiteral("globe"), std::nullopt, std::nullopt};
    }
    // These kinds are listed instead of caught by a default label, so a compiler can warn when a
    // new kind is not handled here.
    case Kind::copyText:
    case Kind::keyboardShortcut:
    case Kind::wait:
    case Kind::pasteText:
    case Kind::runApprovedScript:
        return std::nullopt;
    }
    return std::nullopt;
}

// Collects the distinct destinations in step order and turns their number into the summary. Steps
// without a destination do not count, so copying text and then opening one site is still single.
WorkflowDestinationSummary classifyMatching(const WorkflowDefinition& definition,
                                            const AdditionalProfileMatch& additional,
                                            const WorkflowApplicationNameLookup& applicationName)
{
    QList<WorkflowDestinationDescriptor> kept;
    for (const WorkflowStep& step : definition.steps) {
        const auto found = destinationMatching(step, additional, applicationName);
        if (!found) {
            continue;
        }
        auto same =
            std::find_if(kept.begin(), kept.end(), [&](const WorkflowDestinationDescriptor& descriptor) {
                return descriptor.identity == found->identity;
            });
        // When an identity comes again, the first descriptor stays unless it lacks an application
        // path and the new one has it. A profile reached first by address and then by application
        // thus ends up with the path, in its original position.
        if (same == kept.end()) {
            kept.append(*found);
        } else if (!same->applicationPath && found->applicationPath) {
            *same = *found;
        }
    }
    if (kept.isEmpty()) {
        return {WorkflowDestinationSummary::none, std::nullopt};
    }
    if (kept.size() == 1) {
        return {WorkflowDestinationSummary::single, kept.first()};
    }
    return {WorkflowDestinationSummary::composite, std::nullopt};
}

} // namespace

std::optional<WorkflowDestinationDescriptor>
destination(const WorkflowStep& step, const QList<WorkflowShortcutProfile>& additionalProfiles,
            const WorkflowApplicationNameLookup& applicationName)
{
    // The callback holds additionalProfiles by reference; that is sound because it is called only
    // while this function runs and is not stored.
    return destinationMatching(
        step,
        [&](Kind kind, const QString& value) {
            return matchingAdditionalProfile(kind, value, additionalProfiles);
        },
        applicationName);
}

WorkflowDestinationSummary classify(const WorkflowDefinition& definition,
                                    const QList<WorkflowShortcutProfile>& additionalProfiles,
                                    const WorkflowApplicationNameLookup& applicationName)
{
    return classifyMatching(
        definition,
        [&](Kind kind, const QString& value) {
            return matchingAdditionalProfile(kind, value, additionalProfiles);
        },
        applicationName);
}

WorkflowDestinationSummary classifyIndexed(const WorkflowDefinition& definition,
                                           const WorkflowDestinationProfiles& additionalProfiles,
                                           const WorkflowApplicationNameLookup& applicationName)
{
    // The index is consulted through the same callback shape, so the order of precedence and the
    // merging stay those of classify.
    return classifyMatching(
        definition, [&](Kind kind, const QString& value) { return additionalProfiles.claiming(kind, value); },
        applicationName);
}

} // namespace WorkflowDestinationClassifier
