/*
 * Answers scheduling calls from public fields that a test fills in beforehand, and keeps call
 * counts and saved items for it to check afterwards. Both permission kinds start as granted, so a
 * test about saving needs no setup for them. The fields act independently: a save looks at the
 * refusal alone, not at the permission state or at whether the given calendar is listed.
 */
#pragma once

#include "Platform/SchedulingBackend.h"

#include <map>

// A calendar store in memory whose permission answers, calendars and refusals a test sets.
class FakeSchedulingBackend : public SchedulingBackend {
public:
    std::map<SchedulingPermissionKind, SchedulingPermissionState> states{
        {SchedulingPermissionKind::calendar, SchedulingPermissionState::granted},
        {SchedulingPermissionKind::reminders, SchedulingPermissionState::granted}};
    // What a request answers and the state it leaves behind (unchanged when absent).
    AccessAnswer answer{true, std::nullopt};
    std::optional<SchedulingPermissionState> stateAfterRequest;
    QList<SchedulingCalendar> eventCalendars;
    QList<SchedulingCalendar> reminderLists;
    std::optional<QString> defaultEventCalendar; // identifier
    std::optional<QString> defaultReminderList;  // identifier
    std::optional<SchedulingBackendError> refusal;

    int requests = 0;
    int reopens = 0;
    QList<std::pair<SchedulingEvent, QString>> savedEvents;
    QList<std::pair<SchedulingReminder, QString>> savedReminders;

    SchedulingPermissionState authorizationState(SchedulingPermissionKind kind) override
    {
        // Looks the kind up without operator[], which would add an entry; a kind the test erased
        // reads as unknown.
        const auto found = states.find(kind);
        return found == states.end() ? SchedulingPermissionState::unknown : found->second;
    }
    AccessAnswer requestFullAccess(SchedulingPermissionKind kind) override
    {
        ++requests;
        // Changes the asked kind alone. The answer is a separate field, so a test that wants
        // answer and state to agree sets both.
        if (stateAfterRequest) {
            states[kind] = *stateAfterRequest;
        }
        return answer;
    }
    void reopen() override { ++reopens; }
    QList<SchedulingCalendar> calendars(SchedulingPermissionKind kind) override
    {
        return kind == SchedulingPermissionKind::reminders ? reminderLists : eventCalendars;
    }
    std::optional<SchedulingCalendar> defaultCalendar(SchedulingPermissionKind kind) override
    {
        const std::optional<QString> id =
            kind == SchedulingPermissionKind::reminders ? defaultReminderList : defaultEventCalendar;
        // A default counts only if its identifier is in the kind's list: with "a" as default and a
        // list holding just "b", the result is empty.
        for (const SchedulingCalendar& calendar : calendars(kind)) {
            if (id && calendar.identifier == *id) {
                return calendar;
            }
        }
        return std::nullopt;
    }
    std::optional<SchedulingBackendError> saveEvent(const SchedulingEvent& event,
                                                    const QString& calendar) override
    {
        // The refusal stays until the test clears it, and a refused save is not recorded.
        if (refusal) {
            return refusal;
        }
        savedEvents.append({event, calendar});
        return std::nullopt;
    }
    std::optional<SchedulingBackendError> saveReminder(const SchedulingReminder& reminder,
                                                       const QString& list) override
    {
        if (refusal) {
            return refusal;
        }
        savedReminders.append({reminder, list});
        return std::nullopt;
    }
};
