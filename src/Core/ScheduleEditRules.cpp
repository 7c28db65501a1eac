/*
 * Holds the rules for editing reminders and events: drafts are turned into editable values,
 * adjusted, validated and turned back into drafts to save. Validation reports the first problem
 * found, in the order title, range (events only), link. The conversions back copy fields without
 * checking them, so validation has to come before them. No state is kept here; results are
 * returned as new values, except that switching a reminder to or from all-day changes the draft in
 * place.
 */
#include "Core/ScheduleEditRules.h"

#include "Core/CanonicalText.h"
#include "Core/LinkedURLPolicy.h"
#include "Core/WallTime.h"

namespace ScheduleEditRules {

QString trimmedWhiteSpace(const QString& text)
{
    // QChar::isSpace covers the Unicode separators (U+3000 among them) and the line breaks.
    return text.trimmed();
}

namespace {
std::optional<ScheduleEditProblem> scheduleLinkProblem(const QString& urlString)
{
    switch (LinkedURLPolicy::validate(urlString).kind) {
    case LinkedURLValidation::Kind::invalid:
        return ScheduleEditProblem::linkInvalid;
    case LinkedURLValidation::Kind::credentials:
        return ScheduleEditProblem::linkWithCredentials;
    // A link is optional, so an empty one passes just like a valid one.
    case LinkedURLValidation::Kind::valid:
    case LinkedURLValidation::Kind::empty:
        break;
    }
    return std::nullopt;
}
} // namespace

std::optional<ScheduleEditProblem> validate(const ReminderEditDraft& draft)
{
    // Trimming serves this test only; reminderToSave copies the title as it was typed.
    if (trimmedWhiteSpace(draft.title).isEmpty()) {
        return ScheduleEditProblem::reminderTitleMissing;
    }
    if (const std::optional<ScheduleEditProblem> problem = scheduleLinkProblem(draft.urlString)) {
        return problem;
    }
    return std::nullopt;
}

std::optional<ScheduleEditProblem> rangeProblem(const EventEditPolicy::Range& range, const QTimeZone& zone)
{
    // All-day ranges are compared by calendar day in `zone`, so June 12 15:00 to June 12 09:00
    // passes as all-day but fails as a timed range. A timed range whose end equals its start is
    // accepted.
    if (range.isAllDay) {
        if (WallTime::dayOf(range.end, zone) < WallTime::dayOf(range.start, zone)) {
            return ScheduleEditProblem::endDayBeforeStartDay;
        }
    } else if (range.end < range.start) {
        return ScheduleEditProblem::endBeforeStart;
    }
    return std::nullopt;
}

std::optional<ScheduleEditProblem> validate(const CalendarEditDraft& draft, const QTimeZone& zone)
{
    if (trimmedWhiteSpace(draft.title).isEmpty()) {
        return ScheduleEditProblem::eventTitleMissing;
    }
    if (const auto problem = rangeProblem({draft.startDate, draft.endDate, draft.isAllDay}, zone)) {
        return problem;
    }
    if (const std::optional<ScheduleEditProblem> problem = scheduleLinkProblem(draft.urlString)) {
        return problem;
    }
    return std::nullopt;
}

ReminderEditDraft reminderEdit(const ReminderDraft& draft, const QString& listTitle, bool addsAlert,
                               const QDateTime& now, const QTimeZone& zone)
{
    ReminderEditDraft edit;
    edit.title = draft.title;
    edit.hasDueDate = draft.dueDate.has_value();
    // Without a due date the field still gets a usable value, the start of today. `hasDueDate`
    // tells that it does not count, and reminderToSave then leaves the date out.
    edit.dueDate = draft.dueDate.value_or(WallTime::startOfDay(now, zone));
    edit.isAllDay = draft.isAllDay;
    edit.listTitle = listTitle;
    edit.urlString = draft.url ? draft.url->toString() : QString();
    // Files of the search row are not carried into a reminder.
    edit.addsAlert = addsAlert;
    return edit;
}

CalendarEditDraft calendarEdit(const CalendarDraft& draft, const QString& calendarTitle)
{
    CalendarEditDraft edit;
    edit.title = draft.title;
    edit.startDate = draft.startDate;
    edit.endDate = draft.endDate;
    edit.calendarTitle = calendarTitle;
    edit.urlString = draft.url ? draft.url->toString() : QString();
    edit.isAllDay = draft.isAllDay;
    edit.attachmentURLs = draft.attachmentURLs;
    return edit;
}

ReminderDraft reminderToSave(const ReminderEditDraft& edit, const std::optional<QUrl>& link)
{
    ReminderDraft draft;
    draft.title = edit.title;
    if (edit.hasDueDate) {
        draft.dueDate = edit.dueDate;
    }
    draft.isAllDay = edit.isAllDay;
    // The link comes from the caller; the text in `edit.urlString` is not read here.
    draft.url = link;
    draft.attachmentURLs = edit.attachmentURLs;
    return draft;
}

CalendarDraft calendarToSave(const CalendarEditDraft& edit, const std::optional<QUrl>& link)
{
    CalendarDraft draft;
    draft.title = edit.title;
    draft.startDate = edit.startDate;
    draft.endDate = edit.endDate;
    draft.url = link;
    draft.isAllDay = edit.isAllDay;
    draft.attachmentURLs = edit.attachmentURLs;
    return draft;
}

void setAllDay(ReminderEditDraft& draft, bool allDay, int defaultTimeMinutes, const QTimeZone& zone)
{
    draft.isAllDay = allDay;
    // The due date keeps its clock time while all-day is on, so switching back to timed brings an
    // earlier 15:00 back.
    if (allDay) {
        return;
    }
    const QTime local = draft.dueDate.toTimeZone(zone.isValid() ? zone : QTimeZone::systemTimeZone()).time();
    // Only a time of 00:00 is replaced, so a time already chosen survives. Seconds are not looked
    // at.
    if (local.hour() != 0 || local.minute() != 0) {
        return;
    }
    // A default of 570 gives 570 / 60 = 9 and 570 % 60 = 30, so 09:30. Values outside 0 to 1439
    // fall back to 540, which is 09:00.
    const int minutes = defaultTimeMinutes >= 0 && defaultTimeMinutes < 24 * 60 ? defaultTimeMinutes : 9 * 60;
    if (const auto moved = WallTime::atTime(draft.dueDate, minutes / 60, minutes % 60, zone)) {
        draft.dueDate = *moved;
    }
}

EventEditPolicy::Range movingStart(const EventEditPolicy::Range& range, const QDateTime& newStart)
{
    // The length is kept as elapsed time: 10:00 to 11:30 moved to 14:00 ends at 15:30. A range
    // that ends before it starts counts as having no length, so the new end is never before the
    // new start.
    const qint64 length = std::max<qint64>(0, range.start.msecsTo(range.end));
    return {newStart, newStart.addMSecs(length), range.isAllDay};
}

EventEditPolicy::Range pressingChip(const EventEditPolicy::Range& range, EventDurationChip chip,
                                    const QTimeZone& zone)
{
    // A chip with minutes makes the range timed and measures from its start. An all-day range has
    // no meaningful clock time, so it starts at 09:00: a 60-minute chip gives 09:00 to 10:00.
    if (const std::optional<int> minutes = durationMinutes(chip)) {
        QDateTime base = range.start;
        if (range.isAllDay) {
            base = WallTime::atTime(range.start, 9, 0, zone).value_or(range.start);
        }
        return {base, base.addSecs(qint64(*minutes) * 60), false};
    }
    // A chip without minutes means all-day. Both ends move to the start of their day, and an end
    // before the start is pulled up to it.
    const QDateTime start = WallTime::startOfDay(range.start, zone);
    const QDateTime end = WallTime::startOfDay(range.end, zone);
    return {start, end < start ? start : end, true};
}

TimeEntry committingTime(const QString& text, const QDateTime& date, const QTimeZone& zone)
{
    const std::optional<EventTimeInputParser::Time> time = EventTimeInputParser::parse(text);
    // Unreadable text leaves the date alone and sets the flag in the result; a blank field also
    // leaves the date alone but is not flagged.
    if (!time) {
        // Line breaks cannot be typed into the one-line field; every other blank counts as empty.
        return {date, !trimmedWhiteSpace(text).isEmpty()};
    }
    return {WallTime::atTime(date, time->hour, time->minute, zone).value_or(date), false};
}

QDateTime steppingTime(const QString& text, const QDateTime& date, int minutes, const QTimeZone& zone)
{
    QDateTime base = date;
    // Typed text that has not been committed yet counts first, so the step starts from what the
    // field shows. Text reading as 23:50 with a step of 15 gives 00:05 on the next day.
    if (const auto time = EventTimeInputParser::parse(text)) {
        base = WallTime::atTime(date, time->hour, time->minute, zone).value_or(date);
    }
    return base.addSecs(qint64(minutes) * 60);
}

QDateTime pickingDay(const QDateTime& current, const QDate& day, const QTimeZone& zone)
{
    // If `current` cannot be carried over to that day, the first moment of the day in `zone` is
    // used, expressed in UTC.
    return WallTime::onDay(day, current, zone).value_or(day.startOfDay(zone).toUTC());
}

QDateTime movingToDayOffset(const QDateTime& current, int dayOffset, const QDateTime& now,
                            const QTimeZone& zone)
{
    // The offset counts from today, not from the date being edited: with today June 11, an offset
    // of 1 gives June 12 even if `current` is June 20.
    const QDate target = WallTime::dayOf(now, zone).addDays(dayOffset);
    if (!target.isValid()) {
        return current;
    }
    return pickingDay(current, target, zone);
}

bool isMissingSelection(const QString& selection, const std::optional<QStringList>& loadedTitles)
{
    // While the titles have not been loaded, nothing is reported as missing; an empty selection is
    // not reported either.
    return loadedTitles && !selection.isEmpty() && !CanonicalText::find(*loadedTitles, selection);
}

QList<QUrl> addingAttachments(QList<QUrl> urls, const QList<QUrl>& chosen)
{
    for (const QUrl& url : chosen) {
        // The check runs against the growing list, so a file chosen twice in one go is also added
        // once.
        if (!urls.contains(url)) {
            urls.append(url);
        }
    }
    return urls;
}

QList<QUrl> removingAttachment(QList<QUrl> urls, const QUrl& url)
{
    urls.removeAll(url);
    return urls;
}

} // namespace ScheduleEditRules
