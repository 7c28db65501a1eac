#pragma once

#include "Platform/SchedulingBackend.h"

#include <QStringList>

#include <functional>

// The calendar store as a vdir, the layout khal, todoman and vdirsyncer use: one folder per
// calendar or reminder list under the root, its title in a "displayname" file, one iCalendar file
// per event (VEVENT) or reminder (VTODO). A folder may say which items it takes in a
// "quorlin-components" file ("VEVENT", "VTODO" or both); without one it takes both, like most
// calendar servers. Files are written whole, under a fresh name, and only into folders this store
// has just listed; a folder that links out of the root is neither listed nor written. New items go
// by default to a folder marked for their kind alone, so a collection added beside the calendar and
// the list made for a new root does not take them over. Nothing asks for permission here: the store
// is the user's own folder.
class VdirSchedulingBackend : public SchedulingBackend {
public:
    // A root that does not exist yet is made with one calendar and one reminder list.
    explicit VdirSchedulingBackend(QString root);

    SchedulingPermissionState authorizationState(SchedulingPermissionKind kind) override;
    AccessAnswer requestFullAccess(SchedulingPermissionKind kind) override;
    void reopen() override {}
    QList<SchedulingCalendar> calendars(SchedulingPermissionKind kind) override;
    std::optional<SchedulingCalendar> defaultCalendar(SchedulingPermissionKind kind) override;
    std::optional<SchedulingBackendError> saveEvent(const SchedulingEvent& event,
                                                    const QString& calendarIdentifier) override;
    std::optional<SchedulingBackendError> saveReminder(const SchedulingReminder& reminder,
                                                       const QString& listIdentifier) override;

    const QString& root() const { return m_root; }

    // The domain of file-system refusals, with the number of the failing step as code.
    static QString fileDomain() { return QStringLiteral("Quorlin.VdirFile"); }

private:
    struct Folder {
        SchedulingCalendar calendar;
        QStringList components;
    };
    QList<Folder> folders() const;
    void seedIfMissing();
    std::optional<SchedulingBackendError> write(SchedulingPermissionKind kind, const QString& identifier,
                                                const std::function<QByteArray(const QString& uid)>& render);

    QString m_root;
};
