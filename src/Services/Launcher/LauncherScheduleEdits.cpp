/*
 * Builds the prefilled reminder and event editor drafts and saves the edited ones through the
 * scheduling service. Both saves follow one path: raise the working state, convert the draft, call
 * the service, let `finish` report the result, then lower the working state. The link is validated
 * twice, by `linkProblem` for the message and again at the save, where anything but a valid link
 * is left out.
 */
#include "Services/Launcher/LauncherScheduleEdits.h"

#include "Core/LinkedURLPolicy.h"
#include "Core/ScheduleEditRules.h"
#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Services/EventKitService.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/Launcher/LauncherSideEffecting.h"

#include <QTimeZone>

namespace {

// Only a link judged valid yields an address. An empty, malformed or credential-bearing one
// becomes "no link" here without a message, which is why `linkProblem` has to be asked beforehand.
std::optional<QUrl> checkedLink(const QString& urlString)
{
    const LinkedURLValidation link = LinkedURLPolicy::validate(urlString);
    return link.kind == LinkedURLValidation::Kind::valid ? std::optional<QUrl>(link.url) : std::nullopt;
}

// Reports the result of one save; on failure the editor comes back with the user's text.
template <typename Draft>
void finish(const EventKitService::SaveResult& result, const Draft& draft, bool isReminder,
            AppLanguage language, LauncherSideEffecting& sideEffects,
            const LauncherScheduleEdits::Report& report,
            const std::function<void(const Draft&, const QString&)>& reopen)
{
    if (const auto* outcome = std::get_if<SchedulingSaveOutcome>(&result)) {
        report.status(LauncherModel::successMessage(outcome->title, isReminder, language, outcome->notice));
        return;
    }
    const SchedulingSaveError& error = std::get<SchedulingSaveError>(result);
    report.status(error.title(language));
    // The editor comes back once the alert is answered, so the keys go to the alert first.
    std::function<void()> again;
    if (reopen) {
        // The alert may be answered long after this function has returned, so the draft, the
        // reopen function and the joined reason are captured by value. The copy gets a fresh id
        // and therefore differs from the submitted draft in that field alone.
        Draft copy = draft;
        copy.id = QUuid::createUuid();
        again = [reopen, copy,
                 reason = error.title(language) + QStringLiteral(" — ") + error.errorDescription(language)] {
            reopen(copy, reason);
        };
    }
    // `again` stays empty when there is no reopen function; the alert is then shown with nothing
    // to follow it.
    sideEffects.presentFailure(error.title(language), error.errorDescription(language),
                               error.systemSettingsURL(), std::move(again));
}

} // namespace

LauncherScheduleEdits::LauncherScheduleEdits(AppSettings& settings, LauncherSideEffecting& sideEffects,
                                             EventKitService& eventKit, Clock clock)
    : m_settings(settings), m_sideEffects(sideEffects), m_eventKit(eventKit), m_clock(std::move(clock))
{}

// Without a remembered list title the rules receive an empty string. The clock and the system time
// zone are read at each call, so the draft reflects the moment the editor is opened.
ReminderEditDraft LauncherScheduleEdits::reminderEdit(const ReminderDraft& draft) const
{
    return ScheduleEditRules::reminderEdit(
        draft,
        m_sideEffects.preferredString(QStringLiteral("preferredReminderListTitle")).value_or(QString()),
        m_settings.reminderAlertEnabled(), m_clock(), QTimeZone::systemTimeZone());
}

CalendarEditDraft LauncherScheduleEdits::calendarEdit(const CalendarDraft& draft) const
{
    return ScheduleEditRules::calendarEdit(
        draft, m_sideEffects.preferredString(QStringLiteral("preferredCalendarTitle")).value_or(QString()));
}

std::optional<QString> LauncherScheduleEdits::linkProblem(const QString& urlString) const
{
    switch (LinkedURLPolicy::validate(urlString).kind) {
    case LinkedURLValidation::Kind::invalid:
        return m_settings.appLanguage().text(UiText::linkCheckFailed);
    case LinkedURLValidation::Kind::credentials:
        return LinkedURLPolicy::credentialsRefusal(m_settings.appLanguage());
    case LinkedURLValidation::Kind::valid:
    // An empty link is acceptable, since the link is optional; it shares the outcome of a valid
    // one.
    case LinkedURLValidation::Kind::empty:
        break;
    }
    return std::nullopt;
}

// `report.status` and `report.working` are called without a check and must be set, while
// `reopenReminder` may be empty.
void LauncherScheduleEdits::saveReminder(const ReminderEditDraft& draft, const Report& report)
{
    report.working(true);
    const EventKitService::SaveResult result =
        m_eventKit.createReminder(ScheduleEditRules::reminderToSave(draft, checkedLink(draft.urlString)),
                                  draft.listTitle, draft.addsAlert);
    finish(result, draft, true, m_settings.appLanguage(), m_sideEffects, report, report.reopenReminder);
    report.working(false);
}

void LauncherScheduleEdits::saveCalendar(const CalendarEditDraft& draft, const Report& report)
{
    report.working(true);
    const EventKitService::SaveResult result = m_eventKit.createCalendarEvent(
        ScheduleEditRules::calendarToSave(draft, checkedLink(draft.urlString)), draft.calendarTitle);
    // The `false` selects the event wording of the success message; with `reopenCalendar` it is
    // what sets this report apart from a reminder's.
    finish(result, draft, false, m_settings.appLanguage(), m_sideEffects, report, report.reopenCalendar);
    report.working(false);
}
