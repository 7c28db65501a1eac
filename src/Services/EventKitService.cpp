/*
 * Saves calendar events and reminders through a scheduling backend and turns what goes wrong into
 * errors the user can read. Both saves follow one path: ensureAccess() settles the permission, a
 * target calendar or list is chosen, the draft is converted, and the backend saves it. The result
 * is either an outcome, with a notice when another target was used than the one asked for, or a
 * SchedulingSaveError that makes its texts on demand in the language given. The destination lists
 * pass through the same permission step, so asking for them can also prompt the user.
 */
#include "Services/EventKitService.h"

#include "Core/CanonicalText.h"
#include "Core/EventDateTimePolicy.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/SchedulingTargetResolver.h"
#include "Platform/SchedulingBackend.h"
#include "Platform/UserDefaults.h"

#include <QLoggingCategory>
#include <QSet>

#include <algorithm>

Q_LOGGING_CATEGORY(lcScheduling, "quorlin.scheduling")

namespace {

// Fixed English names for the log, independent of the language the user sees.
const char* raw(SchedulingPermissionKind kind)
{
    switch (kind) {
    case SchedulingPermissionKind::calendar:
        return "calendar";
    case SchedulingPermissionKind::reminders:
        return "reminders";
    case SchedulingPermissionKind::notes:
        break;
    }
    return "notes";
}

FailureReason targetName(SchedulingPermissionKind kind)
{
    return FailureTexts::reason(kind == SchedulingPermissionKind::reminders
                                    ? FailureText::schedulingTargetList
                                    : FailureText::schedulingTargetCalendar);
}

// Keeps the backend's order and repeated titles; destinations() removes the repeats for display.
QStringList writableTitles(const QList<SchedulingCalendar>& calendars)
{
    QStringList titles;
    for (const SchedulingCalendar& calendar : calendars) {
        if (calendar.allowsContentModifications) {
            titles.append(calendar.title);
        }
    }
    return titles;
}

// Goes from a title back to an identifier. When two writable calendars share a title, the first in
// the backend's order is taken; a read-only one of the same name is passed over.
std::optional<QString> writableIdentifier(const QList<SchedulingCalendar>& calendars, const QString& title)
{
    for (const SchedulingCalendar& calendar : calendars) {
        if (calendar.allowsContentModifications && CanonicalText::equal(calendar.title, title)) {
            return calendar.identifier;
        }
    }
    return std::nullopt;
}

// The log gets the backend's raw domain and code, while the caller gets the readable reason made
// by describe().
SchedulingSaveError wrap(const SchedulingBackendError& error, SchedulingPermissionKind kind)
{
    qCCritical(lcScheduling, "%s save failed: %s %ld", raw(kind), qUtf8Printable(error.domain),
               long(error.code));
    return SchedulingSaveError::saveFailed(kind,
                                           EventKitErrorDescription::describe(error.domain, error.code));
}

// Where a full-access save goes: the requested title when it is writable, else the default one (with
// a notice saying so); the identifier the backend saves under.
struct WritableTarget {
    QString identifier;
    SchedulingSaveOutcome outcome;
};

std::variant<WritableTarget, SchedulingSaveError>
writableTarget(SchedulingBackend& backend, SchedulingPermissionKind kind, const QString& requested)
{
    const QList<SchedulingCalendar> calendars = backend.calendars(kind);
    const QStringList writable = writableTitles(calendars);
    const std::optional<SchedulingCalendar> fallback = backend.defaultCalendar(kind);
    // The resolver works on titles alone: the one asked for, the writable ones and the default's,
    // if there is a default. Its answer is matched to an identifier afterwards, against the same
    // list of calendars read above.
    const auto resolved = SchedulingTargetResolver::resolve(
        requested, writable, fallback ? std::optional<QString>(fallback->title) : std::nullopt,
        targetName(kind));
    if (std::holds_alternative<SchedulingTargetError>(resolved)) {
        qCCritical(lcScheduling, "%s has no writable target (%ld candidates)", raw(kind),
                   long(writable.size()));
        return SchedulingSaveError::noWritableTarget(kind);
    }
    const auto& resolution = std::get<SchedulingTargetResolution>(resolved);
    return WritableTarget{writableIdentifier(calendars, resolution.title).value_or(QString()),
                          {resolution.title, resolution.notice}};
}

} // namespace

SchedulingSaveError SchedulingSaveError::permission(const SchedulingPermissionGuidance& guidance)
{
    SchedulingSaveError error;
    error.kind = Kind::permission;
    error.guidance = guidance;
    // The kind is kept in target as well, so target is filled for every error made by these three
    // functions.
    error.target = guidance.kind;
    return error;
}

SchedulingSaveError SchedulingSaveError::noWritableTarget(SchedulingPermissionKind kind)
{
    SchedulingSaveError error;
    error.kind = Kind::noWritableTarget;
    error.target = kind;
    return error;
}

SchedulingSaveError SchedulingSaveError::saveFailed(SchedulingPermissionKind kind,
                                                    const FailureReason& reason)
{
    SchedulingSaveError error;
    error.kind = Kind::saveFailed;
    error.target = kind;
    error.reason = reason;
    return error;
}

// The headline of the error. The label of the kind is passed both in its default language and in
// English, so that text() can give the sentence in the language asked for.
QString SchedulingSaveError::title(AppLanguage language) const
{
    switch (kind) {
    case Kind::permission:
        return FailureTexts::reason(
                   FailureText::schedulingAccessDenied,
                   {FailureReason(SchedulingPermissionKinds::label(guidance.kind),
                                  SchedulingPermissionKinds::label(guidance.kind, AppLanguage::english))})
            .text(language);
    case Kind::noWritableTarget:
        return FailureTexts::reason(target == SchedulingPermissionKind::reminders
                                        ? FailureText::schedulingNoWritableList
                                        : FailureText::schedulingNoWritableCalendar)
            .text(language);
    case Kind::saveFailed:
        break;
    }
    return FailureTexts::reason(
               FailureText::schedulingSaveFailed,
               {FailureReason(SchedulingPermissionKinds::label(target),
                              SchedulingPermissionKinds::label(target, AppLanguage::english))})
        .text(language);
}

// The detail under the headline. A permission error without a message falls back to title(), so
// the user is not left with an empty text.
QString SchedulingSaveError::errorDescription(AppLanguage language) const
{
    switch (kind) {
    case Kind::permission:
        // The guidance kept is the Japanese one; the same guidance in the language asked for.
        if (language == AppLanguage::japanese) {
            return guidance.message.value_or(title(language));
        }
        // The stored message exists in one language only, so the guidance is built again from the
        // kind and state kept with it.
        return SchedulingPermissionPolicy::guidance(guidance.kind, guidance.state, language)
            .message.value_or(title(language));
    case Kind::noWritableTarget:
        return FailureTexts::reason(target == SchedulingPermissionKind::reminders
                                        ? FailureText::schedulingCreateWritableList
                                        : FailureText::schedulingCreateWritableCalendar)
            .text(language);
    case Kind::saveFailed:
        break;
    }
    return reason.text(language);
}

// Only a permission error leads to the system settings. The guidance's own link comes first; when
// its action is a different one, the general page for that kind is used.
std::optional<QUrl> SchedulingSaveError::systemSettingsURL() const
{
    if (kind != Kind::permission) {
        return std::nullopt;
    }
    if (guidance.action.kind == SchedulingPermissionGuidance::Action::Kind::openSystemSettings) {
        return guidance.action.url;
    }
    return SchedulingPermissionKinds::systemSettingsURL(guidance.kind);
}

namespace EventKitErrorDescription {

FailureReason describe(const QString& domain, int code)
{
    // Codes are compared only within the store's own domain, since another domain may use the same
    // numbers for other things. Code 7 from a domain "X" therefore gives the general refusal with
    // "X 7", not the text about dates.
    if (domain != SchedulingBackendError::storeDomain()) {
        return FailureTexts::reason(FailureText::schedulingStoreRefused,
                                    {domain + QLatin1Char(' ') + QString::number(code)});
    }
    switch (code) {
    case 7:
    case 8:
    case 9:
    case 10:
        return FailureTexts::reason(FailureText::schedulingDateRefused);
    case 6:
    case 16:
    case 22:
    case 23:
        return FailureTexts::reason(FailureText::schedulingTargetReadOnly);
    case 14:
    case 17:
    case 24:
    case 25:
    case 1:
        return FailureTexts::reason(FailureText::schedulingTargetMissing);
    case 2:
    case 3:
    case 4:
        return FailureTexts::reason(FailureText::schedulingCheckStartEnd);
    default:
        break;
    }
    // A code not listed above stays visible for a report: 99 becomes "EventKit 99" within the
    // general refusal.
    return FailureTexts::reason(FailureText::schedulingStoreRefused,
                                {QStringLiteral("EventKit ") + QString::number(code)});
}

} // namespace EventKitErrorDescription

EventKitService::EventKitService(SchedulingBackend& backend, UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_backend(backend), m_defaults(defaults)
{}

SchedulingPermissionState EventKitService::permissionState(SchedulingPermissionKind kind)
{
    // Notes have no state in the backend, so it is not consulted for them.
    if (kind == SchedulingPermissionKind::notes) {
        return SchedulingPermissionState::unknown;
    }
    return m_backend.authorizationState(kind);
}

// Reads the state afresh at each call and never prompts, unlike the destination lists.
QString EventKitService::calendarAuthorizationLabel()
{
    return SchedulingPermissionPolicy::guidance(SchedulingPermissionKind::calendar,
                                                permissionState(SchedulingPermissionKind::calendar))
        .statusLabel;
}

QString EventKitService::reminderAuthorizationLabel()
{
    return SchedulingPermissionPolicy::guidance(SchedulingPermissionKind::reminders,
                                                permissionState(SchedulingPermissionKind::reminders))
        .statusLabel;
}

// Returns the access a save may count on, granted or writeOnly, or else a permission error with
// guidance. A state that is already decided is answered without a prompt; the others, an existing
// writeOnly included, lead to a request for full access. Callers must still tell the two usable
// states apart.
std::variant<SchedulingPermissionState, SchedulingSaveError>
EventKitService::ensureAccess(SchedulingPermissionKind kind)
{
    using State = SchedulingPermissionState;
    const State before = permissionState(kind);
    qCInfo(lcScheduling, "%s permission before request: %s", raw(kind),
           qUtf8Printable(SchedulingPermissionStates::name(before)));
    if (before == State::granted) {
        return State::granted;
    }
    // The user or a policy has already refused, so the guidance is returned at once and no request
    // is made.
    if (before == State::denied || before == State::restricted) {
        return SchedulingSaveError::permission(SchedulingPermissionPolicy::guidance(kind, before));
    }
    // Notes are not the calendar store's business: nothing is asked for them.
    const SchedulingBackend::AccessAnswer answer = kind == SchedulingPermissionKind::notes
                                                       ? SchedulingBackend::AccessAnswer{}
                                                       : m_backend.requestFullAccess(kind);
    if (answer.error) {
        qCCritical(lcScheduling, "%s permission request failed: %s %ld", raw(kind),
                   qUtf8Printable(answer.error->domain), long(answer.error->code));
        // A failed request is reported as denied without reading the state again, and it returns
        // before changed() is emitted here.
        return SchedulingSaveError::permission(SchedulingPermissionPolicy::guidance(kind, State::denied));
    }
    // Directly connected slots run at this point, before the backend is reopened below.
    emit changed();
    const State after = permissionState(kind);
    qCInfo(lcScheduling, "%s permission after request: %s granted=%d", raw(kind),
           qUtf8Printable(SchedulingPermissionStates::name(after)), int(answer.granted));
    if (answer.granted) {
        // Only a grant that answers a first request reopens the backend; moving up from writeOnly
        // to full access leaves it open as it is.
        if (before == State::notDetermined) {
            m_backend.reopen();
        }
        return State::granted;
    }
    // The state is a second source: a request that did not report a grant still succeeds if the
    // permission now reads as granted.
    if (after == State::granted) {
        return State::granted;
    }
    // Write-only access is enough for an event, which createCalendarEvent() can put in the default
    // calendar. Reminders have no such path and get the error below.
    if (after == State::writeOnly && kind == SchedulingPermissionKind::calendar) {
        return State::writeOnly;
    }
    // A permission still undetermined after the request is presented as denied, so the user gets
    // the guidance for a refusal.
    return SchedulingSaveError::permission(
        SchedulingPermissionPolicy::guidance(kind, after == State::notDetermined ? State::denied : after));
}

// True also for write-only calendar access. The signal is emitted whatever the result, so
// listeners may hear it twice when ensureAccess() made a request.
bool EventKitService::requestAccess(SchedulingPermissionKind kind)
{
    const bool usable = std::holds_alternative<SchedulingPermissionState>(ensureAccess(kind));
    emit changed();
    return usable;
}

SchedulingDestinationList EventKitService::destinations(SchedulingPermissionKind kind)
{
    // The answer is dropped on purpose of the next lines: the guidance needs the state itself,
    // which is read again after any prompt.
    ensureAccess(kind);
    SchedulingDestinationList list;
    list.permission = SchedulingPermissionPolicy::guidance(kind, permissionState(kind));
    // Write-only access ends here too: the list stays empty and carries just the guidance.
    if (list.permission.state != SchedulingPermissionState::granted) {
        return list;
    }
    QStringList titles;
    QSet<QString> seen;
    for (const QString& title : writableTitles(m_backend.calendars(kind))) {
        if (!seen.contains(title)) {
            seen.insert(title);
            titles.append(title);
        }
    }
    // Titles that the comparison treats as equal keep the backend's order, so the list does not
    // shuffle between calls.
    std::stable_sort(titles.begin(), titles.end(), LocalizedStandardOrder::lessThan);
    list.titles = titles;
    // The default's title is passed on as the backend gives it, without a check that it is among
    // the titles above.
    if (const auto fallback = m_backend.defaultCalendar(kind)) {
        list.defaultTitle = fallback->title;
    }
    return list;
}

SchedulingDestinationList EventKitService::calendarDestinations()
{
    return destinations(SchedulingPermissionKind::calendar);
}

SchedulingDestinationList EventKitService::reminderDestinations()
{
    return destinations(SchedulingPermissionKind::reminders);
}

// Only an absent title falls back to the saved preference; an empty one that was given is used as
// it is and hides the preference.
QString EventKitService::requestedTitle(const std::optional<QString>& given,
                                        const QString& preferenceKey) const
{
    if (given) {
        return *given;
    }
    return m_defaults.stringValue(preferenceKey).value_or(QString());
}

// Converts the draft and saves it under a calendar chosen by the access level. Each early return
// leaves the backend without a save, and the outcome names the calendar really used.
EventKitService::SaveResult EventKitService::createCalendarEvent(const CalendarDraft& draft,
                                                                 const std::optional<QString>& calendarTitle)
{
    const SchedulingPermissionKind kind = SchedulingPermissionKind::calendar;
    const auto access = ensureAccess(kind);
    if (const auto* error = std::get_if<SchedulingSaveError>(&access)) {
        return *error;
    }

    SchedulingEvent event;
    event.title = draft.title;
    event.url = draft.url;
    event.notes = EventKitAttachmentNotePolicy::notes(draft.attachmentURLs);
    event.isAllDay = draft.isAllDay;
    // All-day events run from local midnight to the midnight after the last day. A draft from 3
    // May 15:00 to 5 May 10:00 becomes 3 May 00:00 to 6 May 00:00. With an end before the start,
    // the later of the two is the start day, which gives a one-day event.
    if (draft.isAllDay) {
        const QDateTime startDay = draft.startDate.toLocalTime().date().startOfDay();
        const QDateTime endDay = draft.endDate.toLocalTime().date().startOfDay();
        const QDateTime later = std::max(startDay, endDay);
        QDateTime end = later.date().addDays(1).startOfDay();
        // A time zone can skip a whole date, which then has no start; 24 hours after the last
        // day's start stand in for it.
        if (!end.isValid()) {
            end = later.addSecs(86400);
        }
        event.start = startDay;
        event.end = end;
    } else {
        event.start = draft.startDate;
        // An end that is not after the start becomes five minutes after it: 10:00 to 10:00 is
        // saved as 10:00 to 10:05.
        event.end = draft.endDate > draft.startDate ? draft.endDate : draft.startDate.addSecs(300);
    }

    QString identifier;
    SchedulingSaveOutcome outcome;
    // With write-only access the calendars are not listed; the event goes to the default one, and
    // without a default nothing can be saved.
    if (std::get<SchedulingPermissionState>(access) == SchedulingPermissionState::writeOnly) {
        const std::optional<SchedulingCalendar> fallback = m_backend.defaultCalendar(kind);
        if (!fallback) {
            qCCritical(lcScheduling, "%s has no writable target (%ld candidates)", raw(kind), 0L);
            return SchedulingSaveError::noWritableTarget(kind);
        }
        identifier = fallback->identifier;
        outcome.title = fallback->title;
        const QString requested = calendarTitle.value_or(QString()).trimmed();
        // The notice appears only if the caller named a different calendar. The saved preference
        // is not looked at here, so it causes no notice.
        if (!requested.isEmpty() && requested != fallback->title) {
            outcome.notice = FailureTexts::reason(FailureText::schedulingAddOnlyDefault);
        }
    } else {
        const auto target = writableTarget(
            m_backend, kind, requestedTitle(calendarTitle, QStringLiteral("preferredCalendarTitle")));
        if (const auto* error = std::get_if<SchedulingSaveError>(&target)) {
            return *error;
        }
        // Safe to read as a target because the error case has returned above; std::get would throw
        // on the other alternative.
        identifier = std::get<WritableTarget>(target).identifier;
        outcome = std::get<WritableTarget>(target).outcome;
    }

    if (const std::optional<SchedulingBackendError> error = m_backend.saveEvent(event, identifier)) {
        return wrap(*error, kind);
    }
    qCInfo(lcScheduling, "event saved (fallback: %d)", int(outcome.notice.has_value()));
    return outcome;
}

// Takes the same steps as an event, but with full access only. The title, link and attachment
// notes are carried over in any case, the time and alarm only when the draft has a due date.
EventKitService::SaveResult EventKitService::createReminder(const ReminderDraft& draft,
                                                            const std::optional<QString>& listTitle,
                                                            bool addsAlert)
{
    const SchedulingPermissionKind kind = SchedulingPermissionKind::reminders;
    const auto access = ensureAccess(kind);
    if (const auto* error = std::get_if<SchedulingSaveError>(&access)) {
        return *error;
    }
    // Reminders need full access: a write-only answer never comes back for them.
    const auto resolved = writableTarget(
        m_backend, kind, requestedTitle(listTitle, QStringLiteral("preferredReminderListTitle")));
    if (const auto* error = std::get_if<SchedulingSaveError>(&resolved)) {
        return *error;
    }
    // A reference into resolved, which therefore has to stay unchanged until the outcome is
    // returned.
    const WritableTarget& target = std::get<WritableTarget>(resolved);

    SchedulingReminder reminder;
    reminder.title = draft.title;
    reminder.url = draft.url;
    reminder.notes = EventKitAttachmentNotePolicy::notes(draft.attachmentURLs);
    if (draft.dueDate) {
        // The due moment counts to the minute of the user's calendar; an all-day one keeps its day.
        QDateTime due = draft.dueDate->toLocalTime();
        // A due time of 14:37:52 becomes 14:37:00, or 00:00 of the same local day when the draft
        // is all-day.
        due.setTime(draft.isAllDay ? QTime(0, 0) : QTime(due.time().hour(), due.time().minute()));
        reminder.due = due;
        reminder.dueIsAllDay = draft.isAllDay;
        // An all-day reminder gets no alarm even when the caller asks for one, since its midnight
        // is only a placeholder for the day.
        reminder.hasAlarm = addsAlert && !draft.isAllDay;
    }
    if (const std::optional<SchedulingBackendError> error =
            m_backend.saveReminder(reminder, target.identifier)) {
        return wrap(*error, kind);
    }
    qCInfo(lcScheduling, "reminder saved (fallback: %d)", int(target.outcome.notice.has_value()));
    return target.outcome;
}
