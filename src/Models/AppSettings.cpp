#include "Models/AppSettings.h"

#include "Platform/UserDefaults.h"

#include <QDir>

#include <limits>

namespace {

QVariant storedList(const QStringList& list)
{
    QVariantList stored;
    stored.reserve(list.size());
    for (const QString& text : list) {
        stored.append(text);
    }
    return stored;
}

QVariant storedKinds(const std::set<LauncherFilterKind>& kinds)
{
    QStringList raw;
    for (const LauncherFilterKind kind : kinds) {
        raw.append(toRaw(kind));
    }
    raw.sort();
    return storedList(raw);
}

template <typename E>
E enumOr(const UserDefaults& defaults, const QString& key, E fallback)
{
    const auto text = defaults.stringValue(key);
    if (!text) {
        return fallback;
    }
    return fromRaw<E>(*text).value_or(fallback);
}

int intOr(const UserDefaults& defaults, const QString& key, int fallback)
{
    const auto value = defaults.integerValue(key);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        return fallback;
    }
    return int(*value);
}

} // namespace

AppSettings::AppSettings(UserDefaults& defaults, QObject* parent) : QObject(parent), m_defaults(defaults)
{
    read();
}

bool AppSettings::isExistingInstall(const UserDefaults& defaults)
{
    static const char* const keys[] = {
        "NSWindow Frame QuorlinLauncherWindow", "initialSetupCompletedV2", "hotKey", "appLanguage",
        "launcherInputMode", "searchScopes", "excludedPaths", "visibleResultRows", "recentItemLimit",
        "pinnedItemLimit", "resultLimit", "learningEnabled", "includeFoldersInSearch", "activityHistoryEnabled",
    };
    for (const char* key : keys) {
        if (defaults.contains(QString::fromLatin1(key))) {
            return true;
        }
    }
    return false;
}

QStringList AppSettings::defaultSearchScopes()
{
    const QString home = QDir::homePath();
    return {home + QStringLiteral("/Desktop"), home + QStringLiteral("/Documents"), home + QStringLiteral("/Downloads")};
}

QStringList AppSettings::defaultExcludedPaths()
{
    const QString home = QDir::homePath();
    return {home + QStringLiteral("/Library"), home + QStringLiteral("/.Trash"), QStringLiteral("node_modules"),
            QStringLiteral(".git")};
}

std::set<LauncherFilterKind> AppSettings::allKinds()
{
    const auto kinds = allLauncherFilterKinds();
    return {kinds.begin(), kinds.end()};
}

void AppSettings::read()
{
    const UserDefaults& d = m_defaults;

    m_appLanguage = enumOr(d, QStringLiteral("appLanguage"), m_appLanguage);
    m_hotKey = enumOr(d, QStringLiteral("hotKey"), m_hotKey);
    m_launcherInputMode = enumOr(d, QStringLiteral("launcherInputMode"), m_launcherInputMode);
    m_quorlinPlusOneEnabled = d.boolValue(QStringLiteral("quorlinPlusOneEnabled")).value_or(m_quorlinPlusOneEnabled);
    m_preferredSearchBrowserPath = d.stringValue(QStringLiteral("preferredSearchBrowserPath")).value_or(m_preferredSearchBrowserPath);
    m_searchEngine = enumOr(d, QStringLiteral("searchEngine"), m_searchEngine);
    m_aiSearchEngine = enumOr(d, QStringLiteral("aiSearchEngine"), m_aiSearchEngine);
    m_dismissOnOutsideClick = d.boolValue(QStringLiteral("dismissOnOutsideClick")).value_or(m_dismissOnOutsideClick);
    m_searchScopes = d.stringListValue(QStringLiteral("searchScopes")).value_or(m_searchScopes);
    m_excludedPaths = d.stringListValue(QStringLiteral("excludedPaths")).value_or(m_excludedPaths);
    m_excludedExtensions = d.stringListValue(QStringLiteral("excludedExtensions")).value_or(m_excludedExtensions);
    m_includeFoldersInSearch = d.boolValue(QStringLiteral("includeFoldersInSearch")).value_or(m_includeFoldersInSearch);
    m_learningEnabled = d.boolValue(QStringLiteral("learningEnabled")).value_or(m_learningEnabled);
    m_clipboardEnabled = d.boolValue(QStringLiteral("clipboardEnabled")).value_or(m_clipboardEnabled);
    m_clipboardRetentionDays = intOr(d, QStringLiteral("clipboardRetentionDays"), m_clipboardRetentionDays);
    m_resultLimit = intOr(d, QStringLiteral("resultLimit"), m_resultLimit);
    m_visibleResultRows = intOr(d, QStringLiteral("visibleResultRows"), m_visibleResultRows);
    {
        const int rows = intOr(d, QStringLiteral("emptyStateVisibleRows"), 7);
        m_emptyStateVisibleRows = (rows == 5 || rows == 7 || rows == 10 || rows == 12) ? rows : 7;
    }
    if (const auto stored = d.boolValue(QStringLiteral("fileSearchEnabled"))) {
        m_fileSearchEnabled = *stored;
    } else {
        // First start of a version with file search: earlier users keep it on, new installs start
        // with it off; the answer is stored at once so later starts read it back.
        m_fileSearchEnabled = isExistingInstall(d);
        m_defaults.setBool(QStringLiteral("fileSearchEnabled"), m_fileSearchEnabled);
    }
    if (const auto stored = d.stringListValue(QStringLiteral("launcherKindFilter"))) {
        m_launcherKindFilter.clear();
        for (const QString& raw : *stored) {
            if (const auto kind = fromRaw<LauncherFilterKind>(raw)) {
                m_launcherKindFilter.insert(*kind);
            }
        }
    }
    m_recentItemLimit = intOr(d, QStringLiteral("recentItemLimit"), m_recentItemLimit);
    m_pinnedItemLimit = intOr(d, QStringLiteral("pinnedItemLimit"), m_pinnedItemLimit);
    m_activityHistoryEnabled = d.boolValue(QStringLiteral("activityHistoryEnabled")).value_or(m_activityHistoryEnabled);
    m_activityHistoryRetentionDays = intOr(d, QStringLiteral("activityHistoryRetentionDays"), m_activityHistoryRetentionDays);
    m_appleNotesFolderName = d.stringValue(QStringLiteral("appleNotesFolderName")).value_or(m_appleNotesFolderName);
    m_appleNotesAccountName = d.stringValue(QStringLiteral("appleNotesAccountName")).value_or(m_appleNotesAccountName);
    m_initialSetupCompleted = d.boolValue(initialSetupCompletedKey).value_or(m_initialSetupCompleted);
    m_systemShortcutNoticeSuppressed = d.boolValue(QStringLiteral("systemShortcutNoticeSuppressed")).value_or(m_systemShortcutNoticeSuppressed);
    m_draftRetentionEnabled = d.boolValue(QStringLiteral("draftRetentionEnabled")).value_or(m_draftRetentionEnabled);
    m_updateCheckEnabled = d.boolValue(QStringLiteral("updateCheckEnabled")).value_or(m_updateCheckEnabled);
    m_defaultCalendarDurationMinutes = intOr(d, QStringLiteral("defaultCalendarDurationMinutes"), m_defaultCalendarDurationMinutes);
    m_defaultCalendarAllDay = d.boolValue(QStringLiteral("defaultCalendarAllDay")).value_or(m_defaultCalendarAllDay);
    m_defaultReminderDueToday = d.boolValue(QStringLiteral("defaultReminderDueToday")).value_or(m_defaultReminderDueToday);
    m_defaultReminderAllDay = d.boolValue(QStringLiteral("defaultReminderAllDay")).value_or(m_defaultReminderAllDay);
    {
        const int minutes = intOr(d, QStringLiteral("defaultReminderTimeMinutes"), 540);
        m_defaultReminderTimeMinutes = (minutes >= 0 && minutes <= 1439) ? minutes : 540;
    }
    m_reminderAlertEnabled = d.boolValue(QStringLiteral("reminderAlertEnabled")).value_or(m_reminderAlertEnabled);
    m_webExecutionPolicy = enumOr(d, QStringLiteral("webExecutionPolicy"), m_webExecutionPolicy);
    m_websiteIconAutoFetch = d.boolValue(QStringLiteral("websiteIconAutoFetch")).value_or(m_websiteIconAutoFetch);
    m_crossAppAutomationEnabled = d.boolValue(QStringLiteral("crossAppAutomationEnabled")).value_or(m_crossAppAutomationEnabled);
    m_notionTargetKind = enumOr(d, QStringLiteral("notionTargetKind"), m_notionTargetKind);
    m_notionTargetName = d.stringValue(QStringLiteral("notionTargetName")).value_or(m_notionTargetName);
    m_notionTargetIdentifier = d.stringValue(QStringLiteral("notionTargetIdentifier")).value_or(m_notionTargetIdentifier);
    m_notionTitleProperty = d.stringValue(QStringLiteral("notionTitleProperty")).value_or(m_notionTitleProperty);
}

template <typename T, typename Signal>
void AppSettings::assign(T& field, const T& value, const QString& key, const QVariant& stored, Signal changed)
{
    field = value;
    m_defaults.setObject(key, stored);
    emit(this->*changed)();
}

void AppSettings::setAppLanguage(AppLanguage value)
{
    assign(m_appLanguage, value, QStringLiteral("appLanguage"), QVariant(toRaw(value)), &AppSettings::appLanguageChanged);
}

void AppSettings::setHotKey(HotKeyChoice value)
{
    assign(m_hotKey, value, QStringLiteral("hotKey"), QVariant(toRaw(value)), &AppSettings::hotKeyChanged);
}

void AppSettings::setLauncherInputMode(LauncherInputMode value)
{
    assign(m_launcherInputMode, value, QStringLiteral("launcherInputMode"), QVariant(toRaw(value)), &AppSettings::launcherInputModeChanged);
}

void AppSettings::setQuorlinPlusOneEnabled(bool value)
{
    assign(m_quorlinPlusOneEnabled, value, QStringLiteral("quorlinPlusOneEnabled"), QVariant(value), &AppSettings::quorlinPlusOneEnabledChanged);
}

void AppSettings::setPreferredSearchBrowserPath(const QString& value)
{
    assign(m_preferredSearchBrowserPath, value, QStringLiteral("preferredSearchBrowserPath"), QVariant(value), &AppSettings::preferredSearchBrowserPathChanged);
}

void AppSettings::setSearchEngine(SearchEngine value)
{
    assign(m_searchEngine, value, QStringLiteral("searchEngine"), QVariant(toRaw(value)), &AppSettings::searchEngineChanged);
}

void AppSettings::setAiSearchEngine(AISearchEngine value)
{
    assign(m_aiSearchEngine, value, QStringLiteral("aiSearchEngine"), QVariant(toRaw(value)), &AppSettings::aiSearchEngineChanged);
}

void AppSettings::setDismissOnOutsideClick(bool value)
{
    assign(m_dismissOnOutsideClick, value, QStringLiteral("dismissOnOutsideClick"), QVariant(value), &AppSettings::dismissOnOutsideClickChanged);
}

void AppSettings::setSearchScopes(const QStringList& value)
{
    assign(m_searchScopes, value, QStringLiteral("searchScopes"), storedList(value), &AppSettings::searchScopesChanged);
}

void AppSettings::setExcludedPaths(const QStringList& value)
{
    assign(m_excludedPaths, value, QStringLiteral("excludedPaths"), storedList(value), &AppSettings::excludedPathsChanged);
}

void AppSettings::setExcludedExtensions(const QStringList& value)
{
    assign(m_excludedExtensions, value, QStringLiteral("excludedExtensions"), storedList(value), &AppSettings::excludedExtensionsChanged);
}

void AppSettings::setIncludeFoldersInSearch(bool value)
{
    assign(m_includeFoldersInSearch, value, QStringLiteral("includeFoldersInSearch"), QVariant(value), &AppSettings::includeFoldersInSearchChanged);
}

void AppSettings::setLearningEnabled(bool value)
{
    assign(m_learningEnabled, value, QStringLiteral("learningEnabled"), QVariant(value), &AppSettings::learningEnabledChanged);
}

void AppSettings::setClipboardEnabled(bool value)
{
    assign(m_clipboardEnabled, value, QStringLiteral("clipboardEnabled"), QVariant(value), &AppSettings::clipboardEnabledChanged);
}

void AppSettings::setClipboardRetentionDays(int value)
{
    assign(m_clipboardRetentionDays, value, QStringLiteral("clipboardRetentionDays"), QVariant(qlonglong(value)), &AppSettings::clipboardRetentionDaysChanged);
}

void AppSettings::setResultLimit(int value)
{
    assign(m_resultLimit, value, QStringLiteral("resultLimit"), QVariant(qlonglong(value)), &AppSettings::resultLimitChanged);
}

void AppSettings::setVisibleResultRows(int value)
{
    assign(m_visibleResultRows, value, QStringLiteral("visibleResultRows"), QVariant(qlonglong(value)), &AppSettings::visibleResultRowsChanged);
}

void AppSettings::setEmptyStateVisibleRows(int value)
{
    assign(m_emptyStateVisibleRows, value, QStringLiteral("emptyStateVisibleRows"), QVariant(qlonglong(value)), &AppSettings::emptyStateVisibleRowsChanged);
}

void AppSettings::setFileSearchEnabled(bool value)
{
    assign(m_fileSearchEnabled, value, QStringLiteral("fileSearchEnabled"), QVariant(value), &AppSettings::fileSearchEnabledChanged);
}

void AppSettings::setLauncherKindFilter(const std::set<LauncherFilterKind>& value)
{
    assign(m_launcherKindFilter, value, QStringLiteral("launcherKindFilter"), storedKinds(value), &AppSettings::launcherKindFilterChanged);
}

void AppSettings::setRecentItemLimit(int value)
{
    assign(m_recentItemLimit, value, QStringLiteral("recentItemLimit"), QVariant(qlonglong(value)), &AppSettings::recentItemLimitChanged);
}

void AppSettings::setPinnedItemLimit(int value)
{
    assign(m_pinnedItemLimit, value, QStringLiteral("pinnedItemLimit"), QVariant(qlonglong(value)), &AppSettings::pinnedItemLimitChanged);
}

void AppSettings::setActivityHistoryEnabled(bool value)
{
    assign(m_activityHistoryEnabled, value, QStringLiteral("activityHistoryEnabled"), QVariant(value), &AppSettings::activityHistoryEnabledChanged);
}

void AppSettings::setActivityHistoryRetentionDays(int value)
{
    assign(m_activityHistoryRetentionDays, value, QStringLiteral("activityHistoryRetentionDays"), QVariant(qlonglong(value)), &AppSettings::activityHistoryRetentionDaysChanged);
}

void AppSettings::setAppleNotesFolderName(const QString& value)
{
    assign(m_appleNotesFolderName, value, QStringLiteral("appleNotesFolderName"), QVariant(value), &AppSettings::appleNotesFolderNameChanged);
}

void AppSettings::setAppleNotesAccountName(const QString& value)
{
    assign(m_appleNotesAccountName, value, QStringLiteral("appleNotesAccountName"), QVariant(value), &AppSettings::appleNotesAccountNameChanged);
}

void AppSettings::setInitialSetupCompleted(bool value)
{
    assign(m_initialSetupCompleted, value, initialSetupCompletedKey, QVariant(value), &AppSettings::initialSetupCompletedChanged);
}

void AppSettings::setSystemShortcutNoticeSuppressed(bool value)
{
    assign(m_systemShortcutNoticeSuppressed, value, QStringLiteral("systemShortcutNoticeSuppressed"), QVariant(value), &AppSettings::systemShortcutNoticeSuppressedChanged);
}

void AppSettings::setDraftRetentionEnabled(bool value)
{
    assign(m_draftRetentionEnabled, value, QStringLiteral("draftRetentionEnabled"), QVariant(value), &AppSettings::draftRetentionEnabledChanged);
}

void AppSettings::setUpdateCheckEnabled(bool value)
{
    assign(m_updateCheckEnabled, value, QStringLiteral("updateCheckEnabled"), QVariant(value), &AppSettings::updateCheckEnabledChanged);
}

void AppSettings::setDefaultCalendarDurationMinutes(int value)
{
    assign(m_defaultCalendarDurationMinutes, value, QStringLiteral("defaultCalendarDurationMinutes"), QVariant(qlonglong(value)), &AppSettings::defaultCalendarDurationMinutesChanged);
}

void AppSettings::setDefaultCalendarAllDay(bool value)
{
    assign(m_defaultCalendarAllDay, value, QStringLiteral("defaultCalendarAllDay"), QVariant(value), &AppSettings::defaultCalendarAllDayChanged);
}

void AppSettings::setDefaultReminderDueToday(bool value)
{
    assign(m_defaultReminderDueToday, value, QStringLiteral("defaultReminderDueToday"), QVariant(value), &AppSettings::defaultReminderDueTodayChanged);
}

void AppSettings::setDefaultReminderAllDay(bool value)
{
    assign(m_defaultReminderAllDay, value, QStringLiteral("defaultReminderAllDay"), QVariant(value), &AppSettings::defaultReminderAllDayChanged);
}

void AppSettings::setDefaultReminderTimeMinutes(int value)
{
    assign(m_defaultReminderTimeMinutes, value, QStringLiteral("defaultReminderTimeMinutes"), QVariant(qlonglong(value)), &AppSettings::defaultReminderTimeMinutesChanged);
}

void AppSettings::setReminderAlertEnabled(bool value)
{
    assign(m_reminderAlertEnabled, value, QStringLiteral("reminderAlertEnabled"), QVariant(value), &AppSettings::reminderAlertEnabledChanged);
}

void AppSettings::setWebExecutionPolicy(ExternalActionPolicy value)
{
    assign(m_webExecutionPolicy, value, QStringLiteral("webExecutionPolicy"), QVariant(toRaw(value)), &AppSettings::webExecutionPolicyChanged);
}

void AppSettings::setWebsiteIconAutoFetch(bool value)
{
    assign(m_websiteIconAutoFetch, value, QStringLiteral("websiteIconAutoFetch"), QVariant(value), &AppSettings::websiteIconAutoFetchChanged);
}

void AppSettings::setCrossAppAutomationEnabled(bool value)
{
    assign(m_crossAppAutomationEnabled, value, QStringLiteral("crossAppAutomationEnabled"), QVariant(value), &AppSettings::crossAppAutomationEnabledChanged);
}

void AppSettings::setNotionTargetKind(NotionTargetKind value)
{
    assign(m_notionTargetKind, value, QStringLiteral("notionTargetKind"), QVariant(toRaw(value)), &AppSettings::notionTargetKindChanged);
}

void AppSettings::setNotionTargetName(const QString& value)
{
    assign(m_notionTargetName, value, QStringLiteral("notionTargetName"), QVariant(value), &AppSettings::notionTargetNameChanged);
}

void AppSettings::setNotionTargetIdentifier(const QString& value)
{
    assign(m_notionTargetIdentifier, value, QStringLiteral("notionTargetIdentifier"), QVariant(value), &AppSettings::notionTargetIdentifierChanged);
}

void AppSettings::setNotionTitleProperty(const QString& value)
{
    assign(m_notionTitleProperty, value, QStringLiteral("notionTitleProperty"), QVariant(value), &AppSettings::notionTitlePropertyChanged);
}

namespace HotKeyChoices {

std::array<AppSettings::HotKeyChoice, 3> allCases()
{
    return allCasesIn(kHotKeyChoiceRaw);
}

QString displayName(AppSettings::HotKeyChoice choice)
{
    switch (choice) {
    case AppSettings::HotKeyChoice::commandSpace:
        return QStringLiteral("⌘ Space");
    case AppSettings::HotKeyChoice::optionSpace:
        return QStringLiteral("⌥ Space");
    case AppSettings::HotKeyChoice::controlSpace:
        return QStringLiteral("⌃ Space");
    }
    return {};
}

} // namespace HotKeyChoices
