#pragma once

#include "Core/EventDateTimePolicy.h"
#include "Models/CalendarDraft.h"
#include "Models/CalendarEditDraft.h"
#include "Models/ReminderDraft.h"
#include "Models/ReminderEditDraft.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <optional>

// Why an editor sheet refuses to save; the first problem found is the one shown.
enum class ScheduleEditProblem {
    reminderTitleMissing,
    eventTitleMissing,
    endDayBeforeStartDay,
    endBeforeStart,
    linkInvalid,
    linkWithCredentials,
};

// The rules of the reminder and event editors, apart from any widget: validation, the all-day
// switch, the date and time controls' arithmetic, the destination picker's missing choice and the
// attachment list. Calendar maths runs in the given zone.
namespace ScheduleEditRules {

std::optional<ScheduleEditProblem> validate(const ReminderEditDraft& draft);
std::optional<ScheduleEditProblem> validate(const CalendarEditDraft& draft, const QTimeZone& zone);
// All-day day order for all-day ranges, moment order for timed ones; absent when in order.
std::optional<ScheduleEditProblem> rangeProblem(const EventEditPolicy::Range& range, const QTimeZone& zone);

// The editable copies the launcher opens from a search row.
ReminderEditDraft reminderEdit(const ReminderDraft& draft, const QString& listTitle, bool addsAlert,
                               const QDateTime& now, const QTimeZone& zone);
CalendarEditDraft calendarEdit(const CalendarDraft& draft, const QString& calendarTitle);
// What the scheduling service saves; `link` is the checked related link.
ReminderDraft reminderToSave(const ReminderEditDraft& edit, const std::optional<QUrl>& link);
CalendarDraft calendarToSave(const CalendarEditDraft& edit, const std::optional<QUrl>& link);

// Turning all-day off on a due date at midnight gives it the default time (09:00 when the default
// is not a time of day); any other change keeps the stored moment.
void setAllDay(ReminderEditDraft& draft, bool allDay, int defaultTimeMinutes, const QTimeZone& zone);

// Moving the start carries the end along, keeping a non-negative length.
EventEditPolicy::Range movingStart(const EventEditPolicy::Range& range, const QDateTime& newStart);
EventEditPolicy::Range pressingChip(const EventEditPolicy::Range& range, EventDurationChip chip,
                                    const QTimeZone& zone);

// A typed clock time applied to a date: the new date, or the old one with `isInvalid` when the
// text is not a time (an empty text is not invalid, it just restores the old time).
struct TimeEntry {
    QDateTime date;
    bool isInvalid = false;
    bool operator==(const TimeEntry&) const = default;
};
TimeEntry committingTime(const QString& text, const QDateTime& date, const QTimeZone& zone);
// The typed time (when it reads as one) and then `minutes` more; never invalid.
QDateTime steppingTime(const QString& text, const QDateTime& date, int minutes, const QTimeZone& zone);

// The date button: another day, the time of day kept.
QDateTime pickingDay(const QDateTime& current, const QDate& day, const QTimeZone& zone);
QDateTime movingToDayOffset(const QDateTime& current, int dayOffset, const QDateTime& now,
                            const QTimeZone& zone);

// A saved destination that the loaded list no longer offers; nothing is missing before a load.
bool isMissingSelection(const QString& selection, const std::optional<QStringList>& loadedTitles);

QList<QUrl> addingAttachments(QList<QUrl> urls, const QList<QUrl>& chosen);
QList<QUrl> removingAttachment(QList<QUrl> urls, const QUrl& url);

// Trimming of every Unicode white space, the ideographic space (U+3000) included.
QString trimmedWhiteSpace(const QString& text);

} // namespace ScheduleEditRules
