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

QList<ShortcutLookupStep> lookupOrder(const ShortcutLookupStep& selected,
                                      const QList<ShortcutLookupStep>& steps)
{
    if (opensSomething(selected.kind)) {
        return {selected};
    }
    if (selected.kind != WorkflowStep::Kind::keyboardShortcut) {
        return {};
    }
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

ShortcutLibraryContext editorContext(const ShortcutLookupStep& step,
                                     const std::optional<QString>& profileName)
{
    ShortcutLibraryContext context;
    if (step.kind == WorkflowStep::Kind::openApplication) {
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

QString nameKey(const QString& text)
{
    QString key = text.toLower();
    key.remove(QStringLiteral(".app")).remove(QStringLiteral(".desktop"));
    return WorkflowShortcutCatalog::applicationWords(key).trimmed();
}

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
    keys.remove(QString());
    for (const IndexedApplication& application : applications) {
        if (keys.contains(nameKey(application.name)) ||
            entryIds.contains(WorkflowShortcutCatalog::desktopEntryIdOf(application.bundleIdentifier))) {
            return application;
        }
    }
    return std::nullopt;
}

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

ShortcutLibraryInitialState editing(const CustomShortcutProfile& profile)
{
    return {ShortcutLibraryInitialState::Selection::custom, profile.id, profile, !profile.webHosts.isEmpty(),
            targetValue(profile)};
}

bool fits(const CustomShortcutProfile& profile, const ShortcutLibraryContext& context)
{
    if (context.applicationAlias) {
        // The suggestions' rule: a desktop file's "notion-calendar" is the alias "notion calendar".
        const QString alias = WorkflowShortcutCatalog::applicationWords(*context.applicationAlias);
        for (const QString& own : profile.applicationAliases) {
            const QString words = WorkflowShortcutCatalog::applicationWords(own);
            if (!words.isEmpty() && !alias.isEmpty() && (words.contains(alias) || alias.contains(words))) {
                return true;
            }
        }
        return false;
    }
    if (context.webHost) {
        const QString host = context.webHost->toLower();
        for (const QString& own : profile.webHosts) {
            const QString lowered = own.toLower();
            if (!lowered.isEmpty() && (host == lowered || host.endsWith(QLatin1Char('.') + lowered))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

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

ShortcutLibraryInitialState initialState(const QList<CustomShortcutProfile>& library,
                                         const std::optional<ShortcutLibraryContext>& context,
                                         const QList<IndexedApplication>& applications)
{
    using Selection = ShortcutLibraryInitialState::Selection;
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
        if (builtIn && ShortcutLibrarySidebarPolicy::installedApplication(*builtIn, applications)) {
            return {Selection::builtIn, builtIn->id, std::nullopt, false,
                    context->iconPath.value_or(QString())};
        }
    }
    for (const CustomShortcutProfile& profile : library) {
        if (fits(profile, *context)) {
            return editing(profile);
        }
    }
    CustomShortcutProfile draft = CustomShortcutProfile::make(context->name);
    if (context->applicationAlias) {
        draft.applicationAliases = {context->applicationAlias->toLower()};
    }
    if (context->webHost) {
        draft.webHosts = {context->webHost->toLower()};
        draft.webURL = QStringLiteral("https://") + *context->webHost;
    }
    draft.applicationPath = context->iconPath;
    return {Selection::draft, {}, draft, context->webHost.has_value(), targetValue(draft)};
}

} // namespace ShortcutLibraryStartPolicy
