#pragma once

#include "Models/FailureReason.h"

#include "Core/SchedulingPermissionPolicy.h"
#include "Models/CalendarDraft.h"
#include "Models/ReminderDraft.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>

class SchedulingBackend;
class UserDefaults;

struct SchedulingSaveOutcome {
    QString title;                       // the calendar or list that received the item
    std::optional<FailureReason> notice; // present when a fallback destination was used
    bool operator==(const SchedulingSaveOutcome&) const = default;
};

struct SchedulingDestinationList {
    QStringList titles; // writable calendars or lists, in display order
    std::optional<QString> defaultTitle;
    SchedulingPermissionGuidance permission;
    bool operator==(const SchedulingDestinationList&) const = default;
};

// Why an event or reminder was not saved.
struct SchedulingSaveError {
    enum class Kind { permission, noWritableTarget, saveFailed };
    Kind kind = Kind::saveFailed;
    SchedulingPermissionGuidance guidance;                                // permission
    SchedulingPermissionKind target = SchedulingPermissionKind::calendar; // noWritableTarget, saveFailed
    FailureReason reason;                                                 // saveFailed

    static SchedulingSaveError permission(const SchedulingPermissionGuidance& guidance);
    static SchedulingSaveError noWritableTarget(SchedulingPermissionKind kind);
    static SchedulingSaveError saveFailed(SchedulingPermissionKind kind, const FailureReason& reason);

    QString title(AppLanguage language = AppLanguage::japanese) const;
    QString errorDescription(AppLanguage language = AppLanguage::japanese) const;
    std::optional<QUrl> systemSettingsURL() const;
    bool operator==(const SchedulingSaveError&) const = default;
};

namespace EventKitErrorDescription {
// An explanation of a refusal of the calendar store (or of anything below it).
FailureReason describe(const QString& domain, int code);
} // namespace EventKitErrorDescription

// The program's only way to the calendar store: access, the writable calendars and reminder lists,
// and the saving of one event or reminder into the requested, preferred or default destination,
// with a notice when it falls back. Main thread only.
class EventKitService : public QObject {
    Q_OBJECT

public:
    using SaveResult = std::variant<SchedulingSaveOutcome, SchedulingSaveError>;

    EventKitService(SchedulingBackend& backend, UserDefaults& defaults, QObject* parent = nullptr);

    // Absent titles take the preferred title of the settings.
    SaveResult createCalendarEvent(const CalendarDraft& draft, const std::optional<QString>& calendarTitle);
    SaveResult createReminder(const ReminderDraft& draft, const std::optional<QString>& listTitle,
                              bool addsAlert);
    SchedulingDestinationList calendarDestinations();
    SchedulingDestinationList reminderDestinations();
    // Whether access is usable after asking.
    bool requestAccess(SchedulingPermissionKind kind);
    QString calendarAuthorizationLabel();
    QString reminderAuthorizationLabel();
    SchedulingPermissionState permissionState(SchedulingPermissionKind kind);

signals:
    // Access may have changed; views that show it read it again.
    void changed();

private:
    std::variant<SchedulingPermissionState, SchedulingSaveError> ensureAccess(SchedulingPermissionKind kind);
    SchedulingDestinationList destinations(SchedulingPermissionKind kind);
    QString requestedTitle(const std::optional<QString>& given, const QString& preferenceKey) const;

    SchedulingBackend& m_backend;
    UserDefaults& m_defaults;
};
