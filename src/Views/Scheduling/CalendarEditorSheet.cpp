/*
 * Builds the sheet on which a calendar event is completed, and keeps its edited copy in m_draft.
 * The cards are filled from that copy and write each edit back through callbacks, so
 * validationMessage() and save() read the draft and never the widgets. The picker is handed to
 * setUp() with the loader of its destinations once the cards are in place.
 */
#include "Views/Scheduling/CalendarEditorSheet.h"

#include "Core/LinkedURLPolicy.h"
#include "Core/ScheduleEditRules.h"
#include "Views/Scheduling/DestinationPicker.h"
#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Scheduling/EventDateTimeEditor.h"
#include "Views/Scheduling/SchedulingText.h"
#include "Views/Scheduling/SheetTitleField.h"

#include <QVBoxLayout>

CalendarEditorSheet::CalendarEditorSheet(Inputs inputs, QWidget* parent)
    : EditorSheetFrame(inputs.language, schedulingText(SchedulingText::eventSave, inputs.language), 780,
                       parent),
      m_draft(inputs.draft)
{
    const AppLanguage lang = inputs.language;
    m_title = addHeading({schedulingText(SchedulingText::eventSheetTitle, lang),
                          schedulingText(SchedulingText::eventSheetSubtitle, lang),
                          QStringLiteral("calendar.badge.plus"),
                          schedulingText(SchedulingText::eventContentCard, lang),
                          schedulingText(SchedulingText::eventPlaceholder, lang)},
                         m_draft.title, [this](const QString& text) { m_draft.title = text; });

    QVBoxLayout* column = content();
    QVBoxLayout* card = nullptr;
    column->addWidget(EditorSheetParts::card(schedulingText(SchedulingText::dateTimeCard, lang),
                                             QStringLiteral("clock"), 8, card));
    m_dateTime = new EventDateTimeEditor(lang, inputs.now);
    // Set before rangeEdited is connected below, so filling in the initial range cannot reach the
    // handler as an edit.
    m_dateTime->setRange({m_draft.startDate, m_draft.endDate, m_draft.isAllDay});
    card->addWidget(m_dateTime);

    m_picker = addDestinationCard(schedulingText(SchedulingText::calendarCard, lang),
                                  QStringLiteral("calendar"), m_draft.calendarTitle,
                                  [this](const QString& title) { m_draft.calendarTitle = title; });
    m_link = addLinkCard(m_draft.urlString, [this](const QString& text) { m_draft.urlString = text; });
    m_attachments = addAttachmentsCard(m_draft.attachmentURLs, inputs.chooseFiles,
                                       [this](const QList<QUrl>& urls) { m_draft.attachmentURLs = urls; });
    column->addStretch(1);

    // Start, end and the all-day flag are taken over together, before draftEdited() is called, so
    // that call meets a complete range and not a new start with an old end.
    connect(m_dateTime, &EventDateTimeEditor::rangeEdited, this, [this](const EventEditPolicy::Range& range) {
        m_draft.startDate = range.start;
        m_draft.endDate = range.end;
        m_draft.isAllDay = range.isAllDay;
        draftEdited();
    });

    setUp(m_picker, std::move(inputs.loadDestinations));
    m_title->setFocus();
}

// No value means that nothing stands against saving. ScheduleEditRules finds the problem, and this
// method only turns it into text in the sheet's language.
std::optional<QString> CalendarEditorSheet::validationMessage() const
{
    // m_zone is read once when the sheet is created, so the check keeps to one zone while the
    // sheet is open.
    const std::optional<ScheduleEditProblem> problem = ScheduleEditRules::validate(m_draft, m_zone);
    if (!problem) {
        return std::nullopt;
    }
    switch (*problem) {
    case ScheduleEditProblem::eventTitleMissing:
        return schedulingText(SchedulingText::eventTitleMissing, language());
    case ScheduleEditProblem::endDayBeforeStartDay:
        return schedulingText(SchedulingText::endDayBeforeStartDay, language());
    case ScheduleEditProblem::endBeforeStart:
        return schedulingText(SchedulingText::endBeforeStart, language());
    case ScheduleEditProblem::linkInvalid:
        return schedulingText(SchedulingText::linkInvalid, language());
    case ScheduleEditProblem::linkWithCredentials:
        return LinkedURLPolicy::credentialsRefusal(language());
    // Has no text on this sheet and ends like a draft without a problem. Naming it in place of a
    // default lets compilers that check enum switches point out a value added later.
    case ScheduleEditProblem::reminderTitleMissing:
        break;
    }
    return std::nullopt;
}

// Checks nothing itself; the draft goes out as it stands.
void CalendarEditorSheet::save()
{
    emit saveRequested(m_draft);
}
