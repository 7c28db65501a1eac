#pragma once

#include "Core/SchedulingPermissionPolicy.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One calendar or reminder list of the calendar store.
struct SchedulingCalendar {
    QString identifier; // stable within the store; what a save names
    QString title;
    bool allowsContentModifications = false;
    bool operator==(const SchedulingCalendar&) const = default;
};

// A refusal of the calendar store: a domain and a code, as the scheduling service explains them.
struct SchedulingBackendError {
    // The store's own refusals use this domain with the codes below; anything else (a file system
    // error, for example) keeps a domain of its own.
    static QString storeDomain() { return QStringLiteral("Quorlin.CalendarStore"); }
    enum StoreCode {
        noCalendar = 1,
        datesMissingEnd = 3,
        endBeforeStart = 4,
        calendarReadOnly = 6,
        calendarDoesNotAllowEvents = 22,
        calendarDoesNotAllowReminders = 23,
    };

    QString domain;
    int code = 0;
    bool operator==(const SchedulingBackendError&) const = default;
};

// An event as the store keeps it. All-day events run from the local midnight of `start` to the
// local midnight of `end` (exclusive); timed events between the two moments.
struct SchedulingEvent {
    QString title;
    std::optional<QUrl> url;
    std::optional<QString> notes;
    bool isAllDay = false;
    QDateTime start;
    QDateTime end;
};

// A reminder as the store keeps it. The due moment counts to the minute; an all-day due keeps its
// local day only.
struct SchedulingReminder {
    QString title;
    std::optional<QUrl> url;
    std::optional<QString> notes;
    std::optional<QDateTime> due;
    bool dueIsAllDay = false;
    bool hasAlarm = false; // one alert at the due moment
};

// The calendar store where events and reminders are kept: its permission, its calendars and
// reminder lists, and the saving of one item. Main thread only.
class SchedulingBackend {
public:
    struct AccessAnswer {
        bool granted = false;
        std::optional<SchedulingBackendError> error; // the request itself failed
    };

    virtual ~SchedulingBackend() = default;

    // Read without asking the user. `notes` is not the store's business and stays unknown.
    virtual SchedulingPermissionState authorizationState(SchedulingPermissionKind kind) = 0;
    // Asks for full access to events (calendar) or reminders; may ask the user.
    virtual AccessAnswer requestFullAccess(SchedulingPermissionKind kind) = 0;
    // Starts over with a fresh view of the store, after access was first granted.
    virtual void reopen() = 0;

    // Calendars (kind calendar) or reminder lists (kind reminders), in the store's order.
    virtual QList<SchedulingCalendar> calendars(SchedulingPermissionKind kind) = 0;
    // Where new events or reminders go when nothing else is chosen.
    virtual std::optional<SchedulingCalendar> defaultCalendar(SchedulingPermissionKind kind) = 0;

    virtual std::optional<SchedulingBackendError> saveEvent(const SchedulingEvent& event,
                                                            const QString& calendarIdentifier) = 0;
    virtual std::optional<SchedulingBackendError> saveReminder(const SchedulingReminder& reminder,
                                                               const QString& listIdentifier) = 0;
};
