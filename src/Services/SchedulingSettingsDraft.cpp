/*
 * Moves the scheduling settings between storage and an editable copy. `loaded` or `reset` makes
 * the draft, the call-word methods change it in memory, and `apply` writes it back except for the
 * call words. The calendar and reminder list titles are kept directly under `UserDefaults` keys,
 * the other stored fields go through `AppSettings`. Out-of-range and blank values are corrected on
 * writing, not on loading.
 */
#include "Services/SchedulingSettingsDraft.h"

#include "Core/CallWordPolicy.h"
#include "Core/FileSearchExclusion.h"
#include "Models/AppSettings.h"
#include "Platform/UserDefaults.h"

SchedulingSettingsDraft SchedulingSettingsDraft::loaded(const AppSettings& settings,
                                                        const UserDefaults& defaults,
                                                        const CallWordSettings& callWords)
{
    SchedulingSettingsDraft draft;
    // A key never written reads like a stored "": both mean the system default.
    draft.calendarTitle = defaults.stringValue(calendarTitleKey).value_or(QString());
    draft.calendarDurationMinutes = settings.defaultCalendarDurationMinutes();
    draft.calendarAllDay = settings.defaultCalendarAllDay();
    draft.reminderListTitle = defaults.stringValue(reminderListTitleKey).value_or(QString());
    draft.reminderDueToday = settings.defaultReminderDueToday();
    draft.reminderAllDay = settings.defaultReminderAllDay();
    draft.reminderTimeMinutes = settings.defaultReminderTimeMinutes();
    draft.reminderAlert = settings.reminderAlertEnabled();
    draft.notesAccountName = settings.appleNotesAccountName();
    draft.notesFolderName = settings.appleNotesFolderName();
    draft.callWords = callWords;
    draft.calendarFolderPath = settings.calendarFolderPath();
    return draft;
}

SchedulingSettingsDraft SchedulingSettingsDraft::reset(const QList<ReservedCallWord>& reserved)
{
    SchedulingSettingsDraft draft;
    // The words taken out are kept in `skippedDefaults`, so the draft can still tell which
    // defaults are absent.
    const CallWordPolicy::ConflictRemoval removal =
        CallWordPolicy::removingConflicts(CallWordSettings::defaults(), reserved);
    draft.callWords = removal.settings;
    draft.callWords.skippedDefaults = removal.skipped;
    return draft;
}

void SchedulingSettingsDraft::apply(AppSettings& settings, UserDefaults& defaults) const
{
    // The keys stay, holding "" for the system default.
    defaults.setString(calendarTitleKey, calendarTitle);
    defaults.setString(reminderListTitleKey, reminderListTitle);
    settings.setDefaultCalendarDurationMinutes(calendarDurationMinutes);
    settings.setDefaultCalendarAllDay(calendarAllDay);
    settings.setDefaultReminderDueToday(reminderDueToday);
    settings.setDefaultReminderAllDay(reminderAllDay);
    // Minutes since midnight, 0 to 1439: 1439 (23:59) is kept, while -1 or 1440 becomes 540
    // (9:00).
    settings.setDefaultReminderTimeMinutes(
        reminderTimeMinutes >= 0 && reminderTimeMinutes < 24 * 60 ? reminderTimeMinutes : 540);
    settings.setReminderAlertEnabled(reminderAlert);
    // Trimmed before the empty check, so a name of spaces alone also takes the default.
    const QString account = notesAccountName.trimmed();
    const QString folder = notesFolderName.trimmed();
    settings.setAppleNotesAccountName(account.isEmpty() ? QStringLiteral("iCloud") : account);
    settings.setAppleNotesFolderName(folder.isEmpty() ? QStringLiteral("Quorlin") : folder);
    settings.setCalendarFolderPath(calendarFolderPath.trimmed());
}

std::optional<QString> SchedulingSettingsDraft::calendarFolder(const QString& value)
{
    const QString path = FileSearchExclusion::standardizedPath(value.trimmed());
    if (path.isEmpty()) {
        // An empty string is a valid answer, unlike `nullopt`: callers must test for a value, not
        // for emptiness.
        return QString();
    }
    if (!path.startsWith(QLatin1Char('/'))) {
        return std::nullopt;
    }
    return path;
}

std::optional<QString> SchedulingSettingsDraft::addWord(CallWordTarget target, const QString& text,
                                                        const QList<ReservedCallWord>& reserved,
                                                        AppLanguage language)
{
    // A refused word returns here, before the draft has changed.
    if (const auto error = CallWordPolicy::validateAddition(text, target, callWords, reserved)) {
        return description(*error, language);
    }
    // " Plan " is stored as "plan"; the comparison with skipped words below is exact and relies on
    // this form.
    const QString word = text.trimmed().toLower();
    QStringList words = callWords.words(target);
    words.append(word);
    callWords.setWords(target, words);
    // Without this, a default added by hand and later removed would be reported as skipped again.
    callWords.skippedDefaults.removeIf(
        [&](const SkippedCallWord& skipped) { return skipped.target == target && skipped.word == word; });
    return std::nullopt;
}

void SchedulingSettingsDraft::removeWord(CallWordTarget target, const QString& word)
{
    QStringList words = callWords.words(target);
    // Matches exactly, so the word must be passed as stored; an absent one changes nothing.
    words.removeAll(word);
    callWords.setWords(target, words);
}

QList<SkippedCallWord> SchedulingSettingsDraft::skippedDefaults(CallWordTarget target) const
{
    QList<SkippedCallWord> result;
    const QStringList words = callWords.words(target);
    for (const SkippedCallWord& skipped : callWords.skippedDefaults) {
        // The second test hides a skipped default that the target's list holds after all.
        if (skipped.target == target && !words.contains(skipped.word)) {
            result.append(skipped);
        }
    }
    return result;
}
