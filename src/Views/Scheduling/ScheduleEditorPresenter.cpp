/*
 * Keeps at most one editor sheet open and matches it to the draft pending in the launcher model.
 * Both pending signals lead to pendingChanged(), which compares ids, closes an outdated sheet and
 * opens a new one through present(). m_sheet and m_sheetID are set and cleared together, and
 * closing code clears them before it calls anything that could lead back here.
 */
#include "Views/Scheduling/ScheduleEditorPresenter.h"

#include "Models/AppSettings.h"
#include "Services/EventKitService.h"
#include "Services/Launcher/LauncherModel.h"
#include "Views/Scheduling/CalendarEditorSheet.h"
#include "Views/Scheduling/ReminderEditorSheet.h"

ScheduleEditorPresenter::ScheduleEditorPresenter(LauncherModel& model, AppSettings& settings,
                                                 EventKitService& eventKit, QWidget* panel,
                                                 std::function<void(const QUrl&)> openURL, QObject* parent)
    : QObject(parent), m_model(model), m_settings(settings), m_eventKit(eventKit), m_panel(panel),
      m_openURL(std::move(openURL))
{
    connect(&m_model, &LauncherModel::pendingReminderEditChanged, this,
            &ScheduleEditorPresenter::pendingChanged);
    connect(&m_model, &LauncherModel::pendingCalendarEditChanged, this,
            &ScheduleEditorPresenter::pendingChanged);
}

// The sheet's parent is the panel, not the presenter, so it would stay open without this.
ScheduleEditorPresenter::~ScheduleEditorPresenter()
{
    closeSheet();
}

// Takes a sheet away without discarding a draft: the members are cleared and the sheet's
// connections to the presenter cut before it is hidden. deleteLater() matters because this can run
// while the sheet is still emitting a signal.
void ScheduleEditorPresenter::closeSheet()
{
    if (!m_sheet) {
        return;
    }
    EditorSheetFrame* sheet = m_sheet;
    m_sheet = nullptr;
    m_sheetID = QUuid();
    sheet->disconnect(this);
    sheet->hide();
    sheet->deleteLater();
}

void ScheduleEditorPresenter::pendingChanged()
{
    const auto& reminder = m_model.pendingReminderEdit();
    const auto& calendar = m_model.pendingCalendarEdit();
    // A reminder takes precedence if both drafts are pending, and a null id means neither is.
    const QUuid pendingID = reminder ? reminder->id : calendar ? calendar->id : QUuid();
    // The draft on screen is still the pending one, so the sheet stays and keeps what the user has
    // typed.
    if (m_sheet && m_sheetID == pendingID) {
        return;
    }
    closeSheet();
    if (pendingID.isNull()) {
        return;
    }
    EventKitService* eventKit = &m_eventKit;
    const AppLanguage language = m_settings.appLanguage();
    if (reminder) {
        // The destination loader captures the service pointer and not the presenter; the service
        // must outlive the sheet.
        auto* sheet = new ReminderEditorSheet({*reminder,
                                               m_settings.defaultReminderTimeMinutes(),
                                               language,
                                               [eventKit] { return eventKit->reminderDestinations(); },
                                               {},
                                               {}},
                                              m_panel);
        connect(sheet, &ReminderEditorSheet::saveRequested, &m_model, &LauncherModel::saveReminderEdit);
        connect(sheet, &ReminderEditorSheet::openSettings, this, [this](const QUrl& url) { m_openURL(url); });
        present(sheet, reminder->id);
    } else {
        auto* sheet = new CalendarEditorSheet(
            {*calendar, language, [eventKit] { return eventKit->calendarDestinations(); }, {}, {}}, m_panel);
        connect(sheet, &CalendarEditorSheet::saveRequested, &m_model, &LauncherModel::saveCalendarEdit);
        connect(sheet, &CalendarEditorSheet::openSettings, this, [this](const QUrl& url) { m_openURL(url); });
        present(sheet, calendar->id);
    }
}

void ScheduleEditorPresenter::present(EditorSheetFrame* sheet, const QUuid& id)
{
    m_sheet = sheet;
    m_sheetID = id;
    sheet->setSaveFailure(m_model.pendingEditFailure());
    // Closing in any way (cancel, Escape, the close button, saving) ends the pending edit; a save
    // that fails puts a new draft back, which opens a new sheet.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // A sheet that has already been replaced must not touch the state of its successor.
        if (m_sheet != sheet) {
            return;
        }
        const QUuid id = m_sheetID;
        m_sheet = nullptr;
        m_sheetID = QUuid();
        sheet->deleteLater();
        const auto& reminder = m_model.pendingReminderEdit();
        const auto& calendar = m_model.pendingCalendarEdit();
        // The model may hold another draft by now, and discarding without the id check would lose
        // it.
        if ((reminder && reminder->id == id) || (calendar && calendar->id == id)) {
            m_model.discardPendingEditors();
        }
    });
    // open() returns at once, so the outcome arrives through finished.
    sheet->open();
    emit sheetShown(sheet);
}
