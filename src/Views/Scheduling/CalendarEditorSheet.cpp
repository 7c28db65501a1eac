#include "Views/Scheduling/CalendarEditorSheet.h"

#include "Core/ScheduleEditRules.h"
#include "Views/Scheduling/DestinationPicker.h"
#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Scheduling/EventDateTimeEditor.h"
#include "Views/Scheduling/LinkedURLCard.h"
#include "Views/Scheduling/SchedulingText.h"
#include "Views/Scheduling/SheetTitleField.h"

#include <QVBoxLayout>

CalendarEditorSheet::CalendarEditorSheet(Inputs inputs, QWidget* parent)
    : EditorSheetFrame(inputs.language, schedulingText(SchedulingText::eventSave, inputs.language), 780,
                       parent),
      m_draft(inputs.draft)
{
    const AppLanguage lang = inputs.language;
    setWindowTitle(schedulingText(SchedulingText::eventSheetTitle, lang));
    QVBoxLayout* column = content();
    column->addWidget(EditorSheetParts::header(schedulingText(SchedulingText::eventSheetTitle, lang),
                                               schedulingText(SchedulingText::eventSheetSubtitle, lang),
                                               QStringLiteral("calendar.badge.plus")));

    QVBoxLayout* card = nullptr;
    column->addWidget(EditorSheetParts::card(schedulingText(SchedulingText::eventContentCard, lang),
                                             QStringLiteral("text.alignleft"), 8, card));
    m_title =
        EditorSheetParts::titleField(schedulingText(SchedulingText::eventPlaceholder, lang), m_draft.title);
    card->addWidget(m_title);

    column->addWidget(EditorSheetParts::card(schedulingText(SchedulingText::dateTimeCard, lang),
                                             QStringLiteral("clock"), 8, card));
    m_dateTime = new EventDateTimeEditor(lang, inputs.now);
    m_dateTime->setRange({m_draft.startDate, m_draft.endDate, m_draft.isAllDay});
    card->addWidget(m_dateTime);

    column->addWidget(EditorSheetParts::card(schedulingText(SchedulingText::calendarCard, lang),
                                             QStringLiteral("calendar"), 10, card));
    m_picker = new DestinationPicker(lang);
    m_picker->setSelection(m_draft.calendarTitle);
    card->addWidget(m_picker);

    m_link = new LinkedURLCard(lang);
    m_link->setText(m_draft.urlString);
    column->addWidget(m_link);
    m_attachments = new AttachmentPickerCard(lang, inputs.chooseFiles);
    m_attachments->setUrls(m_draft.attachmentURLs);
    column->addWidget(m_attachments);
    column->addStretch(1);

    connect(m_title, &SheetTitleField::textEdited, this, [this](const QString& text) {
        m_draft.title = text;
        draftEdited();
    });
    connect(m_dateTime, &EventDateTimeEditor::rangeEdited, this, [this](const EventEditPolicy::Range& range) {
        m_draft.startDate = range.start;
        m_draft.endDate = range.end;
        m_draft.isAllDay = range.isAllDay;
        draftEdited();
    });
    connect(m_picker, &DestinationPicker::selectionEdited, this, [this](const QString& title) {
        m_draft.calendarTitle = title;
        draftEdited();
    });
    connect(m_picker, &DestinationPicker::requestAccess, this, &EditorSheetFrame::reloadDestinations);
    connect(m_picker, &DestinationPicker::openSettings, this, &CalendarEditorSheet::openSettings);
    connect(m_link, &LinkedURLCard::textEdited, this, [this](const QString& text) {
        m_draft.urlString = text;
        draftEdited();
    });
    connect(m_attachments, &AttachmentPickerCard::urlsEdited, this, [this](const QList<QUrl>& urls) {
        m_draft.attachmentURLs = urls;
        draftEdited();
    });

    setUp(m_picker, std::move(inputs.loadDestinations));
    m_title->setFocus();
}

std::optional<QString> CalendarEditorSheet::validationMessage() const
{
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
    case ScheduleEditProblem::reminderTitleMissing:
        break;
    }
    return std::nullopt;
}

void CalendarEditorSheet::save()
{
    emit saveRequested(m_draft);
}
