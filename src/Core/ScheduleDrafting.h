#pragma once

#include "Models/AppLanguage.h"
#include "Models/CalendarDraft.h"
#include "Models/ReminderDraft.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

class AppSettings;

// The settings that fill in what a typed reminder or event leaves open.
struct ScheduleDefaults {
    bool reminderDueToday = true;
    bool reminderAllDay = true;
    int calendarDurationMinutes = 60;
    bool calendarAllDay = true;

    static ScheduleDefaults from(const AppSettings& settings);
};

// Turns free text ("明日 15時 歯医者", "会議 2時間") into a reminder or an event: the date and time
// it names, else the defaults; the title without the date words. No title, no draft.
// `zone` is the calendar's time zone (the user's own).
namespace ScheduleDrafting {

std::optional<ReminderDraft> reminderDraft(const QString& text, const QDateTime& now, const QTimeZone& zone,
                                           const ScheduleDefaults& defaults);
std::optional<CalendarDraft> eventDraft(const QString& text, const QDateTime& now, const QTimeZone& zone,
                                        const ScheduleDefaults& defaults);

// "期限なし", "6月12日 金（終日）" or "6月12日 金 15:00"; in English "No due date",
// "Fri, Jun 12 (all day)" or "Fri, Jun 12 15:00".
QString reminderSubtitle(const ReminderDraft& draft, const QTimeZone& zone,
                         AppLanguage language = AppLanguage::japanese);

} // namespace ScheduleDrafting

// The day and time texts of launcher rows, always Japanese: "6月12日 金 15:00", "6月12日 金", "15:00".
namespace SearchDateFormat {
// "6月12日 金 15:00", "6月12日 金", "15:00"; in English "Fri, Jun 12 15:00", "Fri, Jun 12", "15:00".
QString dateText(const QDateTime& date, const QTimeZone& zone, AppLanguage language = AppLanguage::japanese);
QString dayText(const QDateTime& date, const QTimeZone& zone, AppLanguage language = AppLanguage::japanese);
QString timeText(const QDateTime& date, const QTimeZone& zone);
} // namespace SearchDateFormat
