/*
 * Edits the scheduling settings on a copy: m_draft carries the values being worked on, and
 * m_savedDraft is the baseline they are compared with. The helpers that build controls take
 * callbacks, and those of the checkboxes write straight into a draft. Loaded calendars, reminder
 * lists and note accounts are kept beside the draft, so loading them does not by itself make the
 * page count as changed. The stores and system services come in from outside through one struct.
 */
#pragma once

#include "Core/SchedulingPermissionPolicy.h"
#include "Models/AppLanguage.h"
#include "Services/EventKitService.h"
#include "Services/SchedulingSettingsDraft.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

// Declarations are enough here because the header only uses these types through references and
// pointers; code that calls into them needs their own headers.
class AppSettings;
class AppleNotesService;
class CallWordEditor;
class CallWordStore;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SchedulingPermissionBanner;
class SchedulingTimeField;
class SettingsStatusBadge;
class UserDefaults;

// The "予定・メモ" settings page: destinations and defaults of events, reminders and notes and the
// call words, edited as one draft that Save stores (the call words first) and "restore defaults"
// refills without storing anything.
class SchedulingSettingsPage : public QWidget {
    Q_OBJECT

public:
    // The reference members are borrowed, so the objects behind them must outlive the page. They
    // also have to be bound when the struct is created, and they make it impossible to assign one
    // Services to another later.
    struct Services {
        AppSettings& settings;
        EventKitService& eventKit;
        AppleNotesService& appleNotes;
        CallWordStore& callWords;
        UserDefaults& defaults;
        // The notes section's notice; owned by the settings window so that it outlives the page.
        std::shared_ptr<std::optional<QString>> noteMessage;
        // Asks for a folder in a box of `over`'s window; `chosen` gets it, never when cancelled.
        std::function<void(QWidget* over, const QString& title,
                           std::function<void(const QString& path)> chosen)>
            chooseFolder;
        std::function<void(const QUrl&)> openURL;
    };

    explicit SchedulingSettingsPage(Services services, QWidget* parent = nullptr);

    const std::optional<SchedulingSettingsDraft>& draft() const { return m_draft; }
    // Compares values, not edit history: changing a field and then changing it back gives false
    // again. Without a draft the result is false, while a draft with no saved baseline counts as
    // dirty, because an empty optional never equals a filled one.
    bool isDirty() const { return m_draft && m_draft != m_savedDraft; }
    void loadDraft();
    void save();
    void resetDraft();
    void loadDestinations(SchedulingPermissionKind kind);
    void loadNoteAccounts();

    SettingsSaveBar* saveBar() const { return m_saveBar; }
    QComboBox* calendarPicker() const { return m_calendarPicker; }
    QComboBox* durationPicker() const { return m_duration; }
    QCheckBox* reminderAllDayBox() const { return m_reminderAllDay; }
    SchedulingTimeField* reminderTimeField() const { return m_reminderTime; }
    QLineEdit* notesFolderField() const { return m_notesFolder; }
    QLineEdit* calendarFolderField() const { return m_calendarFolder; }
    QLabel* calendarWarning() const { return m_calendarWarningText; }
    // The target's numeric value is the array index and is not range-checked, so it must be 0, 1
    // or 2. The result is null until that editor has been stored.
    CallWordEditor* wordEditor(CallWordTarget target) const { return m_wordEditors[std::size_t(target)]; }

private:
    struct DestinationRow {
        QComboBox* picker = nullptr;
        QLabel* hint = nullptr;
        QWidget* warning = nullptr;
        QLabel* warningText = nullptr;
    };
    struct PermissionRow {
        SettingsStatusBadge* badge = nullptr;
        SchedulingPermissionBanner* banner = nullptr;
    };

    QWidget* calendarSection();
    QWidget* reminderSection();
    QWidget* notesSection();
    QWidget* permissionRow(PermissionRow& row, std::function<void()> onRequest);
    QWidget* destinationRow(DestinationRow& row, const QString& title, const QString& loadTitle,
                            std::function<void()> onLoad, std::function<void(const QString&)> onChoose);
    // `write` receives the draft to change together with a bool, so one helper can serve
    // checkboxes that belong to different draft fields.
    QCheckBox* toggle(const QString& text, std::function<void(SchedulingSettingsDraft&, bool)> write);
    CallWordEditor* wordEditor(CallWordTarget target, const QString& example);
    void edit(const std::function<void(SchedulingSettingsDraft&)>& change);
    void setStatus(const std::optional<SettingsSaveBarStatus>& status);
    void refresh();
    void refreshPermissions();
    void refreshDestination(DestinationRow& row, const QString& selection,
                            const std::optional<SchedulingDestinationList>& list);

    Services m_services;
    AppLanguage m_language;
    std::optional<SchedulingSettingsDraft> m_draft;
    std::optional<SchedulingSettingsDraft> m_savedDraft;
    // Being optional, this and m_reminderLists can tell "no list yet" from a list that is present
    // but has no entries. m_noteAccounts is a plain list and cannot make that distinction.
    std::optional<SchedulingDestinationList> m_calendars;
    std::optional<SchedulingDestinationList> m_reminderLists;
    QStringList m_noteAccounts;
    SchedulingPermissionState m_notesPermission = SchedulingPermissionState::unknown;
    bool m_refreshing = false;

    QWidget* m_sections = nullptr;
    SettingsSaveBar* m_saveBar = nullptr;
    PermissionRow m_calendarPermission;
    PermissionRow m_reminderPermission;
    PermissionRow m_notesPermissionRow;
    DestinationRow m_calendarRow;
    DestinationRow m_reminderRow;
    // Separate from m_calendarRow.picker: calendarPicker() returns this pointer, so filling the
    // row alone leaves that getter null. The same holds for m_calendarWarningText and the row's
    // warningText.
    QComboBox* m_calendarPicker = nullptr;
    QLabel* m_calendarWarningText = nullptr;
    QComboBox* m_duration = nullptr;
    QCheckBox* m_calendarAllDay = nullptr;
    QLineEdit* m_calendarFolder = nullptr;
    QCheckBox* m_reminderDueToday = nullptr;
    QCheckBox* m_reminderAllDay = nullptr;
    SchedulingTimeField* m_reminderTime = nullptr;
    QCheckBox* m_reminderAlert = nullptr;
    QLineEdit* m_notesAccount = nullptr;
    QToolButton* m_accountMenu = nullptr;
    QLineEdit* m_notesFolder = nullptr;
    QWidget* m_noteNotice = nullptr;
    QLabel* m_noteNoticeText = nullptr;
    QLabel* m_noteWordsCaption = nullptr;
    // The braces set all three pointers to null; without them the array would start with
    // indeterminate values.
    std::array<CallWordEditor*, 3> m_wordEditors{};
};
