/*
 * Decides where the shortcut library sheet opens and which profiles apply there. A step becomes a
 * context in editorContext, and initialState turns that into a selection: for an application an
 * installed built-in profile, then the first stored service that fits, then a new draft. The
 * sidebar functions supply the test for what is installed by comparing profiles with a list of
 * applications. Two kinds of comparison are used: whole normalised names for installed
 * applications, and looser containment when looking for a profile or service by alias.
 */
#include "Core/Workflow/ShortcutLibraryPolicies.h"

#include "Core/Workflow/WorkflowShortcutCatalog.h"

#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace WorkflowShortcutSuggestionPolicy {

namespace {

bool opensSomething(WorkflowStep::Kind kind)
{
    return kind == WorkflowStep::Kind::openURL || kind == WorkflowStep::Kind::openApplication;
}

} // namespace

// Step kinds that neither open something nor press keys get an empty list.
QList<ShortcutLookupStep> lookupOrder(const ShortcutLookupStep& selected,
                                      const QList<ShortcutLookupStep>& steps)
{
    if (opensSomething(selected.kind)) {
        return {selected};
    }
    if (selected.kind != WorkflowStep::Kind::keyboardShortcut) {
        return {};
    }
    // For application, key, address, key with the last one selected, the index is 3 and the walk
    // back gives the address, then the application; the key step between is passed over. A
    // selected step that is not in `steps` leaves -1, so the loop does not run and nothing is
    // borrowed.
    qsizetype index = -1;
    for (qsizetype i = 0; i < steps.size() && index < 0; ++i) {
        if (steps[i].id == selected.id) {
            index = i;
        }
    }
    QList<ShortcutLookupStep> order;
    for (qsizetype i = index - 1; i >= 0; --i) {
        if (opensSomething(steps[i].kind)) {
            order.append(steps[i]);
        }
    }
    return order;
}

// Any step that does not open an application is read as an address. The given profile name, if
// there is one, takes precedence over a name derived from the step.
ShortcutLibraryContext editorContext(const ShortcutLookupStep& step,
                                     const std::optional<QString>& profileName)
{
    ShortcutLibraryContext context;
    if (step.kind == WorkflowStep::Kind::openApplication) {
        // Only the last ending is cut: "/Applications/My.Tool.app" gives "My.Tool".
        const QString base = QFileInfo(step.value).completeBaseName();
        context.name = profileName ? *profileName : (base.isEmpty() ? QStringLiteral("新しいアプリ") : base);
        context.applicationAlias = base;
        if (QFileInfo::exists(step.value)) {
            context.iconPath = step.value;
        }
        return context;
    }
    QString text = step.value;
    text.replace(QStringLiteral("{query}"), QStringLiteral("test"));
    const QUrl url(text, QUrl::TolerantMode);
    if (url.isValid() && !url.host().isEmpty()) {
        // The host as written: QUrl lower-cases it, so take it from the text.
        const QString written = text.mid(text.indexOf(QLatin1String("://")) + 3);
        // An "@" counts as the end of user information only before the first slash. In
        // "example.com/@name" it stands at 12, after the slash at 11, and belongs to the path.
        const qsizetype at = written.indexOf(QLatin1Char('@'));
        QString host = written.mid(at >= 0 && at < written.indexOf(QLatin1Char('/')) ? at + 1 : 0);
        host = host.section(QLatin1Char('/'), 0, 0)
                   .section(QLatin1Char('?'), 0, 0)
                   .section(QLatin1Char(':'), 0, 0);
        context.webHost = host.compare(url.host(), Qt::CaseInsensitive) == 0 ? host : url.host();
    }
    context.name = profileName ? *profileName : context.webHost.value_or(QStringLiteral("新しいサービス"));
    return context;
}

} // namespace WorkflowShortcutSuggestionPolicy

namespace ShortcutLibrarySidebarPolicy {

// The endings are removed wherever they stand in the text, not just at its end, and in any case,
// since the text is lower-cased first.
QString nameKey(const QString& text)
{
    QString key = text.toLower();
    key.remove(QStringLiteral(".app")).remove(QStringLiteral(".desktop"));
    return WorkflowShortcutCatalog::applicationWords(key).trimmed();
}

// Keys must be equal as a whole, so "notion" does not find "Notion Calendar". The order of
// `applications` decides between several hits, not the order of the aliases.
std::optional<IndexedApplication> installedApplication(const WorkflowShortcutProfile& profile,
                                                       const QList<IndexedApplication>& applications)
{
    QSet<QString> keys{nameKey(profile.name)};
    for (const QString& alias : profile.applicationAliases) {
        keys.insert(nameKey(alias));
    }
    QSet<QString> entryIds;
    for (const QString& id : profile.desktopEntryIds) {
        entryIds.insert(id.toLower());
    }
    // A blank name or alias gives an empty key, which would otherwise match any application whose
    // own key is empty.
    keys.remove(QString());
    for (const IndexedApplication& application : applications) {
        if (keys.contains(nameKey(application.name)) ||
            entryIds.contains(WorkflowShortcutCatalog::desktopEntryIdOf(application.bundleIdentifier))) {
            return application;
        }
    }
    return std::nullopt;
}

// Keeps the order of `profiles`, which initialState relies on when it opens the first visible one.
QList<WorkflowShortcutProfile> visibleProfiles(const QList<WorkflowShortcutProfile>& profiles,
                                               const QList<IndexedApplication>& applications)
{
    QList<WorkflowShortcutProfile> visible;
    for (const WorkflowShortcutProfile& profile : profiles) {
        if (installedApplication(profile, applications)) {
            visible.append(profile);
        }
    }
    return visible;
}

} // namespace ShortcutLibrarySidebarPolicy

namespace ShortcutLibraryStartPolicy {

namespace {

// The state carries a full copy of the stored service along with its id, so the editor has
// something to change without touching the library.
ShortcutLibraryInitialState editing(const CustomShortcutProfile& profile)
{
    return {ShortcutLibraryInitialState::Selection::custom, profile.id, profile, !profile.webHosts.isEmpty(),
            targetValue(profile)};
}

// What a context is looked for by, worked out once for a look through the whole library.
struct StartContextTarget {
    std::optional<QString> aliasWords; // of the application alias, when the context has one
    QString host;                      // the lower-cased host, else
};

// An alias takes precedence and leaves the host empty, so an application's context is not compared
// by host.
StartContextTarget startContextTarget(const ShortcutLibraryContext& context)
{
    if (context.applicationAlias) {
        // The suggestions' rule: a desktop file's "notion-calendar" is the alias "notion calendar".
        return {WorkflowShortcutCatalog::applicationWords(*context.applicationAlias), {}};
    }
    return {std::nullopt, context.webHost ? context.webHost->toLower() : QString()};
}

// Whether `own` lower-cased is `lowered`, for an `own` of ASCII letters alone: no copy is made.
std::optional<bool> asciiLoweredEquals(QStringView own, QStringView lowered)
{
    // A difference in length does not end the loop, because a later non-ASCII character must still
    // be reported as nullopt. It also keeps `lowered[i]` from being read out of range: `equal` is
    // false from the start and the && below stops there.
    bool equal = own.size() == lowered.size();
    for (qsizetype i = 0; i < own.size(); ++i) {
        char16_t c = own[i].unicode();
        // Lower-casing beyond ASCII is left to QString::toLower; nullopt tells the caller to take
        // that route.
        if (c >= 0x80) {
            return std::nullopt;
        }
        if (c >= u'A' && c <= u'Z') {
            c = char16_t(c + (u'a' - u'A'));
        }
        equal = equal && lowered[i].unicode() == c;
    }
    return equal;
}

// Whether a stored host is the context's host or a domain it lies in.
bool hostFits(const QString& own, const QString& host)
{
    if (own.isEmpty()) {
        return false;
    }
    // A library mirrors tens of thousands of sites: their ASCII hosts are compared where they lie.
    if (const std::optional<bool> same = asciiLoweredEquals(own, host)) {
        if (*same) {
            return true;
        }
        // For host "docs.example.com" (16) and stored "example.com" (11) the tail starts at 5, the
        // character before it is the dot, and the rest is equal. The check for a positive tail
        // must come first: it guards both the index and the slice.
        const qsizetype tail = host.size() - own.size();
        return tail > 0 && host[tail - 1] == QLatin1Char('.') &&
               asciiLoweredEquals(own, QStringView(host).sliced(tail)).value_or(false);
    }
    // Reached only when the stored host has a non-ASCII character; the rule is the same, at the
    // price of copies.
    const QString lowered = own.toLower();
    return !lowered.isEmpty() && (host == lowered || host.endsWith(QLatin1Char('.') + lowered));
}

// With an alias in the target only aliases are compared, and either may contain the other:
// "notion" and "notion calendar" fit both ways round. Empty texts are ruled out because they are
// contained in everything.
bool fits(const CustomShortcutProfile& profile, const StartContextTarget& target)
{
    if (target.aliasWords) {
        const QString& alias = *target.aliasWords;
        for (const QString& own : profile.applicationAliases) {
            const QString words = WorkflowShortcutCatalog::applicationWords(own);
            if (!words.isEmpty() && !alias.isEmpty() && (words.contains(alias) || alias.contains(words))) {
                return true;
            }
        }
        return false;
    }
    if (!target.host.isEmpty()) {
        for (const QString& own : profile.webHosts) {
            if (hostFits(own, target.host)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Path and address count as soon as they are set; only when neither is does the first alias or
// host stand in. A service with none of these gives an empty string.
QString targetValue(const CustomShortcutProfile& profile)
{
    if (profile.applicationPath) {
        return *profile.applicationPath;
    }
    if (profile.webURL) {
        return *profile.webURL;
    }
    if (!profile.applicationAliases.isEmpty()) {
        return profile.applicationAliases.first();
    }
    return profile.webHosts.isEmpty() ? QString() : profile.webHosts.first();
}

std::optional<WorkflowShortcutProfile> builtInForAlias(const QString& alias)
{
    const QString words = WorkflowShortcutCatalog::applicationWords(alias);
    // Empty words would be contained in the first alias tried and pick a profile at random.
    if (words.isEmpty()) {
        return std::nullopt;
    }
    // The catalog's order decides, not how well an alias fits: "Notion Calendar" holds "notion",
    // and the profile of Notion comes first.
    for (const WorkflowShortcutProfile& profile : WorkflowShortcutCatalog::profiles()) {
        for (const QString& own : profile.applicationAliases) {
            const QString ownWords = WorkflowShortcutCatalog::applicationWords(own);
            if (!ownWords.isEmpty() && (words.contains(ownWords) || ownWords.contains(words))) {
                return profile;
            }
        }
    }
    return std::nullopt;
}

// The steps run from the most specific answer to the least, and the first hit returns. Nothing is
// stored: a draft comes back without a selected id.
ShortcutLibraryInitialState initialState(const QList<CustomShortcutProfile>& library,
                                         const std::optional<ShortcutLibraryContext>& context,
                                         const QList<IndexedApplication>& applications)
{
    using Selection = ShortcutLibraryInitialState::Selection;
    // Without a step the sheet opens on the first installed built-in profile, else on the first
    // stored service, else with nothing selected.
    if (!context) {
        const QList<WorkflowShortcutProfile> visible =
            ShortcutLibrarySidebarPolicy::visibleProfiles(WorkflowShortcutCatalog::profiles(), applications);
        if (!visible.isEmpty()) {
            return {Selection::builtIn, visible.first().id, std::nullopt, false, {}};
        }
        if (!library.isEmpty()) {
            return editing(library.first());
        }
        return {};
    }
    if (context->applicationAlias) {
        const auto builtIn = builtInForAlias(*context->applicationAlias);
        // Falls through to the stored services when the application is not installed. A context
        // with only a host skips the built-in profiles altogether.
        if (builtIn && ShortcutLibrarySidebarPolicy::installedApplication(*builtIn, applications)) {
            return {Selection::builtIn, builtIn->id, std::nullopt, false,
                    context->iconPath.value_or(QString())};
        }
    }
    const StartContextTarget target = startContextTarget(*context);
    for (const CustomShortcutProfile& profile : library) {
        if (fits(profile, target)) {
            return editing(profile);
        }
    }
    CustomShortcutProfile draft = CustomShortcutProfile::make(context->name);
    if (context->applicationAlias) {
        // Alias and host are stored lower-cased, while the address below keeps the host as the
        // context writes it.
        draft.applicationAliases = {context->applicationAlias->toLower()};
    }
    if (context->webHost) {
        draft.webHosts = {context->webHost->toLower()};
        draft.webURL = QStringLiteral("https://") + *context->webHost;
    }
    // Set before targetValue runs, as the path comes first there. When it is empty, a web draft
    // shows its address and an application draft its lower-cased alias.
    draft.applicationPath = context->iconPath;
    return {Selection::draft, {}, draft, context->webHost.has_value(), targetValue(draft)};
}

} // namespace ShortcutLibraryStartPolicy
