#pragma once

#include "Models/RawEnum.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <optional>

// Small stateless pieces shared by reminders and events: reading a typed clock time, the short
// day/time/range/duration texts, the quick duration chips, and the notes text for attached files.
// "Calendar" here is the Gregorian calendar in the given time zone.

namespace EventTimeInputParser {

struct Time {
    int hour = 0;
    int minute = 0;
    bool operator==(const Time&) const = default;
};

// "9時半", "21:30", "午後3時", "930", "7pm", full-width digits too; absent when not a valid time.
std::optional<Time> parse(const QString& text);

} // namespace EventTimeInputParser

namespace EventRangeFormatter {

// "3月5日(木)" for a Japanese locale, "Thu, Mar 5" otherwise.
QString dayText(const QDateTime& date, const QTimeZone& zone, const QLocale& locale);
// "9:05": 24-hour clock, hour not padded, in every language.
QString timeText(const QDateTime& date, const QTimeZone& zone, const QLocale& locale);
QString pointText(const QDateTime& date, bool isAllDay, const QTimeZone& zone, const QLocale& locale);
QString rangeText(const QDateTime& start, const QDateTime& end, bool isAllDay, const QTimeZone& zone,
                  const QLocale& locale);
// "45分", "1時間30分", "2時間", "3日間" for a Japanese locale, "45 min", "1 hr 30 min", "2 hr",
// "3 days" otherwise; absent when the end is before the start.
std::optional<QString> durationText(const QDateTime& start, const QDateTime& end, bool isAllDay,
                                    const QTimeZone& zone,
                                    const QLocale& locale = QLocale(QLocale::Japanese, QLocale::Japan));
// Whole calendar days from the start's day to the end's day; 0 when negative.
int dayOffset(const QDateTime& start, const QDateTime& end, const QTimeZone& zone);
// "終日" for Japanese, "All day" otherwise.
QString allDayWord(const QLocale& locale);

} // namespace EventRangeFormatter

enum class EventDurationChip { fifteenMinutes, thirtyMinutes, oneHour, twoHours, allDay };

inline constexpr RawTable<EventDurationChip, 5> kEventDurationChipRaw{{
    {EventDurationChip::fifteenMinutes, "fifteenMinutes"},
    {EventDurationChip::thirtyMinutes, "thirtyMinutes"},
    {EventDurationChip::oneHour, "oneHour"},
    {EventDurationChip::twoHours, "twoHours"},
    {EventDurationChip::allDay, "allDay"},
}};
inline QString toRaw(EventDurationChip chip)
{
    return rawValueIn(kEventDurationChipRaw, chip);
}
template <> inline std::optional<EventDurationChip> fromRaw<EventDurationChip>(const QString& raw)
{
    return caseForRaw(kEventDurationChipRaw, raw);
}
inline std::array<EventDurationChip, 5> allEventDurationChips()
{
    return allCasesIn(kEventDurationChipRaw);
}
// Minutes of a timed chip; absent for allDay.
std::optional<int> durationMinutes(EventDurationChip chip);

namespace EventEditPolicy {

struct Range {
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    bool operator==(const Range&) const = default;
};

std::optional<EventDurationChip> matchingChip(const Range& range, const QTimeZone& zone);

} // namespace EventEditPolicy

namespace EventKitAttachmentNotePolicy {
// The heading, then "• name" and "  address" for each file; absent for no files.
std::optional<QString> notes(const QList<QUrl>& urls);
} // namespace EventKitAttachmentNotePolicy
