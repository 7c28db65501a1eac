/*
 * Builds reminder and event drafts from typed text and formats dates for rows. Both draft
 * functions refuse overlong text before any parsing, take date and title from
 * NaturalLanguageParser, and give nothing when no title is left. They differ in what fills the
 * gaps: a reminder may stay without a date, while an event always gets a start and an end. Nothing
 * is kept between calls except the two locales used for formatting.
 */
#include "Core/ScheduleDrafting.h"

#include "Core/NaturalLanguageParser.h"
#include "Core/ScheduleDraftLimits.h"
#include "Models/AppSettings.h"
#include "Models/LauncherRowText.h"

#include <QLocale>

#include <algorithm>
#include <limits>

// The values fill the struct by position, so they must follow the order in which its fields are
// declared. Swapping the first two would still compile, since both are bool.
ScheduleDefaults ScheduleDefaults::from(const AppSettings& settings)
{
    return {settings.defaultReminderDueToday(), settings.defaultReminderAllDay(),
            settings.defaultCalendarDurationMinutes(), settings.defaultCalendarAllDay()};
}

namespace ScheduleDrafting {

namespace {

// Hours written, else minutes written, else the default (never under 5 minutes). A written
// number whose seconds leave the range of a date is passed over like one that does not parse.
qint64 durationSeconds(const QString& text, const QDateTime& start, int defaultMinutes)
{
    const auto fits = [&start](qint64 count, qint64 unit) -> std::optional<qint64> {
        // Dividing the limit first keeps the multiplication below from overflowing a signed 64-bit
        // number, which would be undefined behaviour.
        if (count > std::numeric_limits<qint64>::max() / unit) {
            return std::nullopt;
        }
        const qint64 seconds = count * unit;
        // Dates are kept in milliseconds: a longer span cannot be added to one.
        if (seconds > std::numeric_limits<qint64>::max() / 1000 || !start.addSecs(seconds).isValid()) {
            return std::nullopt;
        }
        return seconds;
    };
    // Both patterns below need a digit, so a text that cannot hold one goes straight to the
    // default without running them.
    if (!NaturalLanguageParser::mayHoldDigit(text)) {
        return qint64(std::max(defaultMinutes, 5)) * 60;
    }
    // "会議 2時間" gives 2 * 3600 = 7200 seconds. A number of hours that does not fit falls through to
    // the minutes, and from there to the default. The floor of 5 minutes applies to the default
    // alone.
    if (const auto hours = NaturalLanguageParser::firstInteger(QStringLiteral("(\\d+)\\s*時間"), text)) {
        if (const auto seconds = fits(*hours, 3600)) {
            return *seconds;
        }
    }
    if (const auto minutes = NaturalLanguageParser::firstInteger(QStringLiteral("(\\d+)\\s*分"), text)) {
        if (const auto seconds = fits(*minutes, 60)) {
            return *seconds;
        }
    }
    return qint64(std::max(defaultMinutes, 5)) * 60;
}

} // namespace

std::optional<ReminderDraft> reminderDraft(const QString& text, const QDateTime& now, const QTimeZone& zone,
                                           const ScheduleDefaults& defaults)
{
    if (text.size() > kLongestDraftText) {
        return std::nullopt;
    }
    const auto parsed = NaturalLanguageParser::parsedTemporal(text, now, zone);
    const QString title = NaturalLanguageParser::cleanedTitle(text);
    if (title.isEmpty()) {
        return std::nullopt;
    }
    ReminderDraft draft;
    draft.title = title;
    // A date named in the text wins over the defaults, and without a written time it makes the
    // reminder all-day. Otherwise the due date is the start of today in `zone`, or stays unset
    // when the settings do not ask for one.
    if (parsed) {
        draft.dueDate = parsed->date;
        draft.isAllDay = !parsed->hasExplicitTime;
    } else if (defaults.reminderDueToday) {
        draft.dueDate = now.toTimeZone(zone).date().startOfDay(zone);
        draft.isAllDay = defaults.reminderAllDay;
    }
    return draft;
}

std::optional<CalendarDraft> eventDraft(const QString& text, const QDateTime& now, const QTimeZone& zone,
                                        const ScheduleDefaults& defaults)
{
    if (text.size() > kLongestDraftText) {
        return std::nullopt;
    }
    const auto parsed = NaturalLanguageParser::parsedTemporal(text, now, zone);
    QDateTime start;
    // A written time is taken as it stands. In the other two cases nextAvailableTime chooses the
    // time, starting from the named date or, without one, from `now`.
    if (!parsed) {
        start = NaturalLanguageParser::nextAvailableTime(now, now, zone);
    } else if (parsed->hasExplicitTime) {
        start = parsed->date;
    } else {
        start = NaturalLanguageParser::nextAvailableTime(parsed->date, now, zone);
    }
    // The start must be settled first: a written duration is accepted only if adding it to this
    // start still gives a valid date.
    const qint64 duration = durationSeconds(text, start, defaults.calendarDurationMinutes);
    const QString title = NaturalLanguageParser::cleanedTitle(text);
    if (title.isEmpty()) {
        return std::nullopt;
    }
    CalendarDraft draft;
    draft.title = title;
    draft.startDate = start;
    draft.endDate = start.addSecs(duration);
    // An explicit time overrules the all-day setting. The start and end keep their clock times
    // even when the event is marked all-day.
    draft.isAllDay = defaults.calendarAllDay && (!parsed || !parsed->hasExplicitTime);
    return draft;
}

QString reminderSubtitle(const ReminderDraft& draft, const QTimeZone& zone, AppLanguage language)
{
    if (!draft.dueDate) {
        return LauncherRowTexts::text(LauncherRowText::noDueDate, language);
    }
    if (draft.isAllDay) {
        return LauncherRowTexts::text(LauncherRowText::dayAllDay, language,
                                      {SearchDateFormat::dayText(*draft.dueDate, zone, language)});
    }
    return SearchDateFormat::dateText(*draft.dueDate, zone, language);
}

} // namespace ScheduleDrafting

namespace SearchDateFormat {

namespace {
QString format(const QDateTime& date, const QTimeZone& zone, const QString& pattern,
               AppLanguage language = AppLanguage::japanese)
{
    // The locales are fixed so that day and month names follow the language asked for, not the
    // system's. As statics they are built once, on first use.
    static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return (language == AppLanguage::english ? english : japanese).toString(date.toTimeZone(zone), pattern);
}
} // namespace

QString dateText(const QDateTime& date, const QTimeZone& zone, AppLanguage language)
{
    return format(date, zone,
                  language == AppLanguage::english ? QStringLiteral("ddd, MMM d HH:mm")
                                                   : QStringLiteral("M月d日 ddd HH:mm"),
                  language);
}

QString dayText(const QDateTime& date, const QTimeZone& zone, AppLanguage language)
{
    return format(date, zone,
                  language == AppLanguage::english ? QStringLiteral("ddd, MMM d")
                                                   : QStringLiteral("M月d日 ddd"),
                  language);
}

QString timeText(const QDateTime& date, const QTimeZone& zone)
{
    // No language is needed, because the pattern has no day or month names in it.
    return format(date, zone, QStringLiteral("HH:mm"));
}

} // namespace SearchDateFormat
