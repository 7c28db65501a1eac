#pragma once

#include "Models/AppLanguage.h"
#include "Models/LauncherFilterKind.h"
#include "Models/NotionTargetKind.h"
#include "Models/RawEnum.h"
#include "Models/SearchEngine.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <set>

class UserDefaults;

// Every user preference, read once from the user defaults when the object is made and written
// back on every assignment, also when the value did not change. One instance lives for the whole
// process on the main thread. Each property has a change signal, emitted after the value is
// stored and written.
class AppSettings : public QObject {
    Q_OBJECT

public:
    // The launcher hot key: Space with one modifier.
    enum class HotKeyChoice { commandSpace, optionSpace, controlSpace };
    enum class LauncherInputMode { keepCurrent, alphabet };
    enum class ExternalActionPolicy { askEveryTime, executeDirectly };

    // The defaults key of each property is its name, except this one.
    static inline const QString initialSetupCompletedKey = QStringLiteral("initialSetupCompletedV2");
    static inline const QString launcherWindowFrameKey = QStringLiteral("NSWindow Frame QuorlinLauncherWindow");

    explicit AppSettings(UserDefaults& defaults, QObject* parent = nullptr);

    // True when any of the keys an earlier version always wrote is present (any type).
    static bool isExistingInstall(const UserDefaults& defaults);

    UserDefaults& defaults() const { return m_defaults; }

    AppLanguage appLanguage() const { return m_appLanguage; }
    HotKeyChoice hotKey() const { return m_hotKey; }
    LauncherInputMode launcherInputMode() const { return m_launcherInputMode; }
    bool quorlinPlusOneEnabled() const { return m_quorlinPlusOneEnabled; }
    QString preferredSearchBrowserPath() const { return m_preferredSearchBrowserPath; }
    SearchEngine searchEngine() const { return m_searchEngine; }
    AISearchEngine aiSearchEngine() const { return m_aiSearchEngine; }
    bool dismissOnOutsideClick() const { return m_dismissOnOutsideClick; }
    QStringList searchScopes() const { return m_searchScopes; }
    QStringList excludedPaths() const { return m_excludedPaths; }
    QStringList excludedExtensions() const { return m_excludedExtensions; }
    bool includeFoldersInSearch() const { return m_includeFoldersInSearch; }
    bool learningEnabled() const { return m_learningEnabled; }
    bool clipboardEnabled() const { return m_clipboardEnabled; }
    int clipboardRetentionDays() const { return m_clipboardRetentionDays; }
    int resultLimit() const { return m_resultLimit; }
    int visibleResultRows() const { return m_visibleResultRows; }
    int emptyStateVisibleRows() const { return m_emptyStateVisibleRows; }
    bool fileSearchEnabled() const { return m_fileSearchEnabled; }
    std::set<LauncherFilterKind> launcherKindFilter() const { return m_launcherKindFilter; }
    int recentItemLimit() const { return m_recentItemLimit; }
    int pinnedItemLimit() const { return m_pinnedItemLimit; }
    bool activityHistoryEnabled() const { return m_activityHistoryEnabled; }
    int activityHistoryRetentionDays() const { return m_activityHistoryRetentionDays; }
    QString appleNotesFolderName() const { return m_appleNotesFolderName; }
    QString appleNotesAccountName() const { return m_appleNotesAccountName; }
    bool initialSetupCompleted() const { return m_initialSetupCompleted; }
    bool systemShortcutNoticeSuppressed() const { return m_systemShortcutNoticeSuppressed; }
    bool draftRetentionEnabled() const { return m_draftRetentionEnabled; }
    bool updateCheckEnabled() const { return m_updateCheckEnabled; }
    int defaultCalendarDurationMinutes() const { return m_defaultCalendarDurationMinutes; }
    bool defaultCalendarAllDay() const { return m_defaultCalendarAllDay; }
    bool defaultReminderDueToday() const { return m_defaultReminderDueToday; }
    bool defaultReminderAllDay() const { return m_defaultReminderAllDay; }
    int defaultReminderTimeMinutes() const { return m_defaultReminderTimeMinutes; }
    bool reminderAlertEnabled() const { return m_reminderAlertEnabled; }
    ExternalActionPolicy webExecutionPolicy() const { return m_webExecutionPolicy; }
    bool websiteIconAutoFetch() const { return m_websiteIconAutoFetch; }
    bool crossAppAutomationEnabled() const { return m_crossAppAutomationEnabled; }
    NotionTargetKind notionTargetKind() const { return m_notionTargetKind; }
    QString notionTargetName() const { return m_notionTargetName; }
    QString notionTargetIdentifier() const { return m_notionTargetIdentifier; }
    QString notionTitleProperty() const { return m_notionTitleProperty; }

    void setAppLanguage(AppLanguage value);
    void setHotKey(HotKeyChoice value);
    void setLauncherInputMode(LauncherInputMode value);
    void setQuorlinPlusOneEnabled(bool value);
    void setPreferredSearchBrowserPath(const QString& value);
    void setSearchEngine(SearchEngine value);
    void setAiSearchEngine(AISearchEngine value);
    void setDismissOnOutsideClick(bool value);
    void setSearchScopes(const QStringList& value);
    void setExcludedPaths(const QStringList& value);
    void setExcludedExtensions(const QStringList& value);
    void setIncludeFoldersInSearch(bool value);
    void setLearningEnabled(bool value);
    void setClipboardEnabled(bool value);
    void setClipboardRetentionDays(int value);
    void setResultLimit(int value);
    void setVisibleResultRows(int value);
    void setEmptyStateVisibleRows(int value);
    void setFileSearchEnabled(bool value);
    void setLauncherKindFilter(const std::set<LauncherFilterKind>& value);
    void setRecentItemLimit(int value);
    void setPinnedItemLimit(int value);
    void setActivityHistoryEnabled(bool value);
    void setActivityHistoryRetentionDays(int value);
    void setAppleNotesFolderName(const QString& value);
    void setAppleNotesAccountName(const QString& value);
    void setInitialSetupCompleted(bool value);
    void setSystemShortcutNoticeSuppressed(bool value);
    void setDraftRetentionEnabled(bool value);
    void setUpdateCheckEnabled(bool value);
    void setDefaultCalendarDurationMinutes(int value);
    void setDefaultCalendarAllDay(bool value);
    void setDefaultReminderDueToday(bool value);
    void setDefaultReminderAllDay(bool value);
    void setDefaultReminderTimeMinutes(int value);
    void setReminderAlertEnabled(bool value);
    void setWebExecutionPolicy(ExternalActionPolicy value);
    void setWebsiteIconAutoFetch(bool value);
    void setCrossAppAutomationEnabled(bool value);
    void setNotionTargetKind(NotionTargetKind value);
    void setNotionTargetName(const QString& value);
    void setNotionTargetIdentifier(const QString& value);
    void setNotionTitleProperty(const QString& value);

signals:
    void appLanguageChanged();
    void hotKeyChanged();
    void launcherInputModeChanged();
    void quorlinPlusOneEnabledChanged();
    void preferredSearchBrowserPathChanged();
    void searchEngineChanged();
    void aiSearchEngineChanged();
    void dismissOnOutsideClickChanged();
    void searchScopesChanged();
    void excludedPathsChanged();
    void excludedExtensionsChanged();
    void includeFoldersInSearchChanged();
    void learningEnabledChanged();
    void clipboardEnabledChanged();
    void clipboardRetentionDaysChanged();
    void resultLimitChanged();
    void visibleResultRowsChanged();
    void emptyStateVisibleRowsChanged();
    void fileSearchEnabledChanged();
    void launcherKindFilterChanged();
    void recentItemLimitChanged();
    void pinnedItemLimitChanged();
    void activityHistoryEnabledChanged();
    void activityHistoryRetentionDaysChanged();
    void appleNotesFolderNameChanged();
    void appleNotesAccountNameChanged();
    void initialSetupCompletedChanged();
    void systemShortcutNoticeSuppressedChanged();
    void draftRetentionEnabledChanged();
    void updateCheckEnabledChanged();
    void defaultCalendarDurationMinutesChanged();
    void defaultCalendarAllDayChanged();
    void defaultReminderDueTodayChanged();
    void defaultReminderAllDayChanged();
    void defaultReminderTimeMinutesChanged();
    void reminderAlertEnabledChanged();
    void webExecutionPolicyChanged();
    void websiteIconAutoFetchChanged();
    void crossAppAutomationEnabledChanged();
    void notionTargetKindChanged();
    void notionTargetNameChanged();
    void notionTargetIdentifierChanged();
    void notionTitlePropertyChanged();

private:
    static QStringList defaultSearchScopes();
    static QStringList defaultExcludedPaths();
    static std::set<LauncherFilterKind> allKinds();
    void read();
    template <typename T, typename Signal>
    void assign(T& field, const T& value, const QString& key, const QVariant& stored, Signal changed);

    UserDefaults& m_defaults;

    AppLanguage m_appLanguage = AppLanguage::japanese;
    HotKeyChoice m_hotKey = HotKeyChoice::commandSpace;
    LauncherInputMode m_launcherInputMode = LauncherInputMode::alphabet;
    bool m_quorlinPlusOneEnabled = true;
    QString m_preferredSearchBrowserPath = QString();
    SearchEngine m_searchEngine = SearchEngine::google;
    AISearchEngine m_aiSearchEngine = AISearchEngine::chatGPT;
    bool m_dismissOnOutsideClick = true;
    QStringList m_searchScopes = defaultSearchScopes();
    QStringList m_excludedPaths = defaultExcludedPaths();
    QStringList m_excludedExtensions = QStringList();
    bool m_includeFoldersInSearch = true;
    bool m_learningEnabled = true;
    bool m_clipboardEnabled = false;
    int m_clipboardRetentionDays = 30;
    int m_resultLimit = 60;
    int m_visibleResultRows = 12;
    int m_emptyStateVisibleRows = 7;
    bool m_fileSearchEnabled = false;
    std::set<LauncherFilterKind> m_launcherKindFilter = allKinds();
    int m_recentItemLimit = 3;
    int m_pinnedItemLimit = 0;
    bool m_activityHistoryEnabled = true;
    int m_activityHistoryRetentionDays = 30;
    QString m_appleNotesFolderName = QStringLiteral("Quorlin");
    QString m_appleNotesAccountName = QStringLiteral("iCloud");
    bool m_initialSetupCompleted = false;
    bool m_systemShortcutNoticeSuppressed = false;
    bool m_draftRetentionEnabled = false;
    bool m_updateCheckEnabled = true;
    int m_defaultCalendarDurationMinutes = 60;
    bool m_defaultCalendarAllDay = true;
    bool m_defaultReminderDueToday = true;
    bool m_defaultReminderAllDay = true;
    int m_defaultReminderTimeMinutes = 540;
    bool m_reminderAlertEnabled = true;
    ExternalActionPolicy m_webExecutionPolicy = ExternalActionPolicy::askEveryTime;
    bool m_websiteIconAutoFetch = true;
    bool m_crossAppAutomationEnabled = false;
    NotionTargetKind m_notionTargetKind = NotionTargetKind::page;
    QString m_notionTargetName = QStringLiteral("Notion受信箱");
    QString m_notionTargetIdentifier = QString();
    QString m_notionTitleProperty = QStringLiteral("Name");
};

inline constexpr RawTable<AppSettings::HotKeyChoice, 3> kHotKeyChoiceRaw{{
    {AppSettings::HotKeyChoice::commandSpace, "commandSpace"},
    {AppSettings::HotKeyChoice::optionSpace, "optionSpace"},
    {AppSettings::HotKeyChoice::controlSpace, "controlSpace"},
}};
inline constexpr RawTable<AppSettings::LauncherInputMode, 2> kLauncherInputModeRaw{{
    {AppSettings::LauncherInputMode::keepCurrent, "keepCurrent"},
    {AppSettings::LauncherInputMode::alphabet, "alphabet"},
}};
inline constexpr RawTable<AppSettings::ExternalActionPolicy, 2> kExternalActionPolicyRaw{{
    {AppSettings::ExternalActionPolicy::askEveryTime, "askEveryTime"},
    {AppSettings::ExternalActionPolicy::executeDirectly, "executeDirectly"},
}};

inline QString toRaw(AppSettings::HotKeyChoice v) { return rawValueIn(kHotKeyChoiceRaw, v); }
inline QString toRaw(AppSettings::LauncherInputMode v) { return rawValueIn(kLauncherInputModeRaw, v); }
inline QString toRaw(AppSettings::ExternalActionPolicy v) { return rawValueIn(kExternalActionPolicyRaw, v); }
template <>
inline std::optional<AppSettings::HotKeyChoice> fromRaw<AppSettings::HotKeyChoice>(const QString& raw)
{
    return caseForRaw(kHotKeyChoiceRaw, raw);
}
template <>
inline std::optional<AppSettings::LauncherInputMode> fromRaw<AppSettings::LauncherInputMode>(const QString& raw)
{
    return caseForRaw(kLauncherInputModeRaw, raw);
}
template <>
inline std::optional<AppSettings::ExternalActionPolicy> fromRaw<AppSettings::ExternalActionPolicy>(const QString& raw)
{
    return caseForRaw(kExternalActionPolicyRaw, raw);
}

namespace HotKeyChoices {
std::array<AppSettings::HotKeyChoice, 3> allCases();
QString displayName(AppSettings::HotKeyChoice choice); // "⌘ Space", "⌥ Space", "⌃ Space"
constexpr int spaceKeyCode = 49;
} // namespace HotKeyChoices

