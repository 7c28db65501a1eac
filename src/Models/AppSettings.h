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

// Every preference of the program, declared once in QUORLIN_APP_SETTINGS below; the getters,
// setters, change signals, the first read and the stored forms all come from that one list.
//
// X(type, name, Name, key, default, read rule)
//   key        the user-defaults key: the property's name, except the two named by constants below
//   default    the value when the key is absent or its value is refused by the read rule; `defaults`
//              names the user defaults being read
//   read rule  how a stored value is taken (AppSettings.cpp): `stored` takes any value of the
//              setting's type; the others narrow it further
//
// To add a setting: one line here.
#define QUORLIN_APP_SETTINGS(X)                                                                              \
    X(AppLanguage, appLanguage, AppLanguage, "appLanguage", AppLanguage::japanese, stored)                   \
    X(HotKeyChoice, hotKey, HotKey, "hotKey", HotKeyChoice::commandSpace, stored)                            \
    X(LauncherInputMode, launcherInputMode, LauncherInputMode, "launcherInputMode",                          \
      LauncherInputMode::alphabet, stored)                                                                   \
    X(bool, quorlinPlusOneEnabled, QuorlinPlusOneEnabled, "quorlinPlusOneEnabled", true, stored)             \
    X(QString, preferredSearchBrowserPath, PreferredSearchBrowserPath, "preferredSearchBrowserPath",         \
      QString(), stored)                                                                                     \
    X(SearchEngine, searchEngine, SearchEngine, "searchEngine", SearchEngine::google, stored)                \
    X(AISearchEngine, aiSearchEngine, AiSearchEngine, "aiSearchEngine", AISearchEngine::chatGPT, stored)     \
    X(bool, dismissOnOutsideClick, DismissOnOutsideClick, "dismissOnOutsideClick", true, stored)             \
    X(QStringList, searchScopes, SearchScopes, "searchScopes", defaultSearchScopes(), stored)                \
    X(QStringList, excludedPaths, ExcludedPaths, "excludedPaths", defaultExcludedPaths(), stored)            \
    X(QStringList, excludedExtensions, ExcludedExtensions, "excludedExtensions", QStringList(), stored)      \
    X(bool, includeFoldersInSearch, IncludeFoldersInSearch, "includeFoldersInSearch", true, stored)          \
    X(bool, learningEnabled, LearningEnabled, "learningEnabled", true, stored)                               \
    X(bool, clipboardEnabled, ClipboardEnabled, "clipboardEnabled", false, stored)                           \
    X(int, clipboardRetentionDays, ClipboardRetentionDays, "clipboardRetentionDays", 30, stored)             \
    X(int, resultLimit, ResultLimit, "resultLimit", 60, stored)                                              \
    X(int, visibleResultRows, VisibleResultRows, "visibleResultRows", 12, stored)                            \
    X(int, emptyStateVisibleRows, EmptyStateVisibleRows, "emptyStateVisibleRows", 7, storedRowCount)         \
    X(bool, fileSearchEnabled, FileSearchEnabled, "fileSearchEnabled", isExistingInstall(defaults),          \
      storedOrDefaultWrittenBack)                                                                            \
    X(LauncherFilterKinds, launcherKindFilter, LauncherKindFilter, "launcherKindFilter", allKinds(), stored) \
    X(int, recentItemLimit, RecentItemLimit, "recentItemLimit", 3, stored)                                   \
    X(int, pinnedItemLimit, PinnedItemLimit, "pinnedItemLimit", 0, stored)                                   \
    X(bool, activityHistoryEnabled, ActivityHistoryEnabled, "activityHistoryEnabled", true, stored)          \
    X(int, activityHistoryRetentionDays, ActivityHistoryRetentionDays, "activityHistoryRetentionDays", 30,   \
      stored)                                                                                                \
    X(QString, appleNotesFolderName, AppleNotesFolderName, "appleNotesFolderName",                           \
      QStringLiteral("Quorlin"), stored)                                                                     \
    X(QString, appleNotesAccountName, AppleNotesAccountName, "appleNotesAccountName",                        \
      QStringLiteral("iCloud"), stored)                                                                      \
    X(bool, initialSetupCompleted, InitialSetupCompleted, initialSetupCompletedKey, false, stored)           \
    X(bool, systemShortcutNoticeSuppressed, SystemShortcutNoticeSuppressed,                                  \
      "systemShortcutNoticeSuppressed", false, stored)                                                       \
    X(bool, draftRetentionEnabled, DraftRetentionEnabled, "draftRetentionEnabled", false, stored)            \
    X(bool, updateCheckEnabled, UpdateCheckEnabled, "updateCheckEnabled", true, stored)                      \
    X(int, defaultCalendarDurationMinutes, DefaultCalendarDurationMinutes, "defaultCalendarDurationMinutes", \
      60, stored)                                                                                            \
    X(bool, defaultCalendarAllDay, DefaultCalendarAllDay, "defaultCalendarAllDay", true, stored)             \
    X(bool, defaultReminderDueToday, DefaultReminderDueToday, "defaultReminderDueToday", true, stored)       \
    X(bool, defaultReminderAllDay, DefaultReminderAllDay, "defaultReminderAllDay", true, stored)             \
    X(int, defaultReminderTimeMinutes, DefaultReminderTimeMinutes, "defaultReminderTimeMinutes", 540,        \
      storedMinuteOfDay)                                                                                     \
    X(bool, reminderAlertEnabled, ReminderAlertEnabled, "reminderAlertEnabled", true, stored)                \
    X(ExternalActionPolicy, webExecutionPolicy, WebExecutionPolicy, "webExecutionPolicy",                    \
      ExternalActionPolicy::askEveryTime, stored)                                                            \
    X(bool, websiteIconAutoFetch, WebsiteIconAutoFetch, "websiteIconAutoFetch", true, stored)                \
    X(QString, websiteSortOrder, WebsiteSortOrder, "websiteSortOrder", QStringLiteral("manual"), stored)     \
    X(QString, applicationSettingsSortOrder, ApplicationSettingsSortOrder, "applicationSettingsSortOrder",   \
      QStringLiteral("name"), stored)                                                                        \
    X(bool, crossAppAutomationEnabled, CrossAppAutomationEnabled, "crossAppAutomationEnabled", false,        \
      stored)                                                                                                \
    X(NotionTargetKind, notionTargetKind, NotionTargetKind, "notionTargetKind", NotionTargetKind::page,      \
      stored)                                                                                                \
    X(QString, notionTargetName, NotionTargetName, "notionTargetName", QStringLiteral("Notion受信箱"),       \
      stored)                                                                                                \
    X(QString, notionTargetIdentifier, NotionTargetIdentifier, "notionTargetIdentifier", QString(), stored)  \
    X(QString, notionTitleProperty, NotionTitleProperty, "notionTitleProperty", QStringLiteral("Name"),      \
      stored)                                                                                                \
    X(QString, launcherWindowFrame, LauncherWindowFrame, launcherWindowFrameKey, QString(), stored)          \
    X(QString, settingsWindowFrame, SettingsWindowFrame, settingsWindowFrameKey, QString(), stored)          \
    X(QString, calendarFolderPath, CalendarFolderPath, "calendarFolderPath", QString(), stored)

// Every user preference, read once from the user defaults when the object is made and written
// back on every assignment, also when the value did not change. Nothing else writes these keys. One instance
// lives for the whole process on the main thread. Each property has a change signal, emitted after the value
// is stored and written.
class AppSettings : public QObject {
    Q_OBJECT

public:
    // The launcher hot key: Space with one modifier.
    enum class HotKeyChoice { commandSpace, optionSpace, controlSpace };
    enum class LauncherInputMode { keepCurrent, alphabet };
    enum class ExternalActionPolicy { askEveryTime, executeDirectly };
    using LauncherFilterKinds = std::set<LauncherFilterKind>;

    // The defaults key of each property is its name, except these two. The launcher panel's saved
    // frame (launcherWindowFrame, written by its controller when the panel rests) is kept under the
    // name the window system of the original platform gave it, so earlier installs are recognised.
    static inline const QString initialSetupCompletedKey = QStringLiteral("initialSetupCompletedV2");
    static inline const QString launcherWindowFrameKey =
        QStringLiteral("NSWindow Frame QuorlinLauncherWindow");
    // The settings window's remembered size ("WIDTHxHEIGHT"), kept under its frame's autosave name.
    static inline const QString settingsWindowFrameKey =
        QStringLiteral("NSWindow Frame Quorlin.SettingsWindow");

    explicit AppSettings(UserDefaults& defaults, QObject* parent = nullptr);

    // True when any of the keys an earlier version always wrote is present (any type).
    static bool isExistingInstall(const UserDefaults& defaults);

    // The interface language as the settings object would read it from these defaults, for parts
    // built apart from the settings object (the launcher's dialogs). Assignments write through, so
    // within this process it always equals appLanguage().
    static AppLanguage storedAppLanguage(const UserDefaults& defaults);

#define QUORLIN_SETTING_ACCESSORS(Type, name, Name, key, defaultValue, rule)                                 \
    Type name() const                                                                                        \
    {                                                                                                        \
        return m_##name;                                                                                     \
    }                                                                                                        \
    void set##Name(const Type& value);
    QUORLIN_APP_SETTINGS(QUORLIN_SETTING_ACCESSORS)
#undef QUORLIN_SETTING_ACCESSORS

signals:
    // nameChanged(), one per setting.
#define QUORLIN_SETTING_SIGNAL(Type, name, Name, key, defaultValue, rule) void name##Changed();
    QUORLIN_APP_SETTINGS(QUORLIN_SETTING_SIGNAL)
#undef QUORLIN_SETTING_SIGNAL

private:
    static QStringList defaultSearchScopes();
    static QStringList defaultExcludedPaths();
    static LauncherFilterKinds allKinds();
    void read();
    template <typename T>
    void assign(T& field, const T& value, const QString& key, void (AppSettings::*changed)());

    UserDefaults& m_defaults;

#define QUORLIN_SETTING_FIELD(Type, name, Name, key, defaultValue, rule) Type m_##name{};
    QUORLIN_APP_SETTINGS(QUORLIN_SETTING_FIELD)
#undef QUORLIN_SETTING_FIELD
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

inline QString toRaw(AppSettings::HotKeyChoice v)
{
    return rawValueIn(kHotKeyChoiceRaw, v);
}
inline QString toRaw(AppSettings::LauncherInputMode v)
{
    return rawValueIn(kLauncherInputModeRaw, v);
}
inline QString toRaw(AppSettings::ExternalActionPolicy v)
{
    return rawValueIn(kExternalActionPolicyRaw, v);
}
template <>
inline std::optional<AppSettings::HotKeyChoice> fromRaw<AppSettings::HotKeyChoice>(const QString& raw)
{
    return caseForRaw(kHotKeyChoiceRaw, raw);
}
template <>
inline std::optional<AppSettings::LauncherInputMode>
fromRaw<AppSettings::LauncherInputMode>(const QString& raw)
{
    return caseForRaw(kLauncherInputModeRaw, raw);
}
template <>
inline std::optional<AppSettings::ExternalActionPolicy>
fromRaw<AppSettings::ExternalActionPolicy>(const QString& raw)
{
    return caseForRaw(kExternalActionPolicyRaw, raw);
}

namespace HotKeyChoices {
std::array<AppSettings::HotKeyChoice, 3> allCases();
QString displayName(AppSettings::HotKeyChoice choice); // "⌘ Space", "⌥ Space", "⌃ Space"
constexpr int spaceKeyCode = 49;
} // namespace HotKeyChoices
