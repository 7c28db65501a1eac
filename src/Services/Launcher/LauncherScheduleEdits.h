#pragma once

#include "Core/Clock.h"
#include "Models/CalendarDraft.h"
#include "Models/CalendarEditDraft.h"
#include "Models/ReminderDraft.h"
#include "Models/ReminderEditDraft.h"

#include <QString>

#include <functional>
#include <optional>

class AppSettings;
class EventKitService;
class LauncherSideEffecting;

// The launcher's reminder and event edits: the prefilled editor drafts made from a search row, and
// the save of an edited draft through the scheduling service with its status line and alert. A
// failed save hands the draft back, so that the editor reopens with the user's text and the reason.
class LauncherScheduleEdits {
public:
    struct Report {
        std::function<void(const QString&)> status;
        std::function<void(bool)> working;
        // The save failed: reopen the editor on this draft, with this explanation.
        std::function<void(const ReminderEditDraft&, const QString&)> reopenReminder;
        std::function<void(const CalendarEditDraft&, const QString&)> reopenCalendar;
    };

    LauncherScheduleEdits(AppSettings& settings, LauncherSideEffecting& sideEffects,
                          EventKitService& eventKit, Clock clock);

    ReminderEditDraft reminderEdit(const ReminderDraft& draft) const;
    CalendarEditDraft calendarEdit(const CalendarDraft& draft) const;

    // Absent when the related link is acceptable; else the status line, and the editor stays open.
    std::optional<QString> linkProblem(const QString& urlString) const;
    // Call only after `linkProblem` gave nothing and the editor was closed.
    void saveReminder(const ReminderEditDraft& draft, const Report& report);
    void saveCalendar(const CalendarEditDraft& draft, const Report& report);

private:
    AppSettings& m_settings;
    LauncherSideEffecting& m_sideEffects;
    EventKitService& m_eventKit;
    Clock m_clock;
};
