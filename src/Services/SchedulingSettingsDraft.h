#pragma once

#include "Models/CallWordSettings.h"

#include <QList>
#include <QString>

#include <optional>

class AppSettings;
class UserDefaults;

// What the scheduling page edits before it saves: destinations and defaults of events, reminders
// and notes, the call words, and the folder the calendars live in. Nothing is stored until `apply`
// (the call words go through their store separately).
struct SchedulingSettingsDraft {
    QString calendarTitle;
    int calendarDurationMinutes = 60;
    bool calendarAllDay = true;
    QString reminderListTitle;
    bool reminderDueToday = true;
    bool reminderAllDay = true;
    int reminderTimeMinutes = 540;
    bool reminderAlert = true;
    QString notesAccountName = QStringLiteral("iCloud");
    QString notesFolderName = QStringLiteral("Quorlin");
    CallWordSettings callWords;
    QString calendarFolderPath; // empty: the data folder's "Calendars"

    bool operator==(const SchedulingSettingsDraft&) const = default;

    static inline const QString calendarTitleKey = QStringLiteral("preferredCalendarTitle");
    static inline const QString reminderListTitleKey = QStringLiteral("preferredReminderListTitle");

    static SchedulingSettingsDraft loaded(const AppSettings& settings, const UserDefaults& defaults,
                                          const CallWordSettings& callWords);
    // The built-in values, with the default call words that other features hold left out.
    static SchedulingSettingsDraft reset(const QList<ReservedCallWord>& reserved);
    // Writes every field but the call words; blank note names and a time outside the day take
    // their defaults.
    void apply(AppSettings& settings, UserDefaults& defaults) const;

    // The folder a calendar-folder value names: trimmed, a leading "~" expanded to the home folder
    // as the file search does, and cleaned. Empty for a blank value (the data folder's "Calendars");
    // absent for a relative path, which would land wherever the program was started.
    static std::optional<QString> calendarFolder(const QString& value);

    // Call-word editing. `addWord` gives the reason (in `language`) when the word is refused.
    std::optional<QString> addWord(CallWordTarget target, const QString& text,
                                   const QList<ReservedCallWord>& reserved,
                                   AppLanguage language = AppLanguage::japanese);
    void removeWord(CallWordTarget target, const QString& word);
    // Left-out default words still worth mentioning for the target.
    QList<SkippedCallWord> skippedDefaults(CallWordTarget target) const;
};
