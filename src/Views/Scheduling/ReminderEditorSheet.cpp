/*
 * Builds the reminder form around one working copy, m_draft, and emits that copy on save. Each
 * control's handler writes its value into m_draft; the due-date handlers then call refresh(),
 * which sets the due-date controls from the draft again, and draftEdited(). Title, list, link and
 * attachments write through the callbacks given to their cards. validationMessage() judges the
 * same draft, so what is checked is what save() sends.
 */
#include "Views/Scheduling/ReminderEditorSheet.h"

#include "Core/EventDateTimePolicy.h"
#include "Core/LinkedURLPolicy.h"
#include "Core/ScheduleEditRules.h"
#include "Views/Scheduling/DestinationPicker.h"
#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Scheduling/SchedulingDateButton.h"
#include "Views/Scheduling/SchedulingText.h"
#include "Views/Scheduling/SchedulingTimeField.h"
#include "Views/Scheduling/SheetTitleField.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ReminderEditorSheet::ReminderEditorSheet(Inputs inputs, QWidget* parent)
    : EditorSheetFrame(inputs.language, schedulingText(SchedulingText::reminderSave, inputs.language), 720,
                       parent),
      m_draft(inputs.draft), m_defaultTimeMinutes(inputs.defaultTimeMinutes)
{
    const AppLanguage lang = inputs.language;
    m_title =
        addHeading({schedulingText(SchedulingText::reminderSheetTitle, lang),
                    schedulingText(SchedulingText::reminderSheetSubtitle, lang), QStringLiteral("checklist"),
                    schedulingText(SchedulingText::reminderContentCard, lang),
                    schedulingText(SchedulingText::reminderPlaceholder, lang)},
                   m_draft.title, [this](const QString& text) { m_draft.title = text; });

    QVBoxLayout* column = content();
    QVBoxLayout* card = nullptr;
    column->addWidget(EditorSheetParts::card(schedulingText(SchedulingText::dueCard, lang),
                                             QStringLiteral("calendar"), 12, card));
    m_hasDue = new QCheckBox(schedulingText(SchedulingText::hasDueDate, lang));
    card->addWidget(m_hasDue);
    // One container for everything that depends on a due date, so refresh() can show or hide it in
    // a single call.
    m_dueDetails = new QWidget;
    auto* details = new QVBoxLayout(m_dueDetails);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(12);
    m_summary = new QLabel;
    m_summary->setTextFormat(Qt::PlainText);
    QFont summaryFont = m_summary->font();
    summaryFont.setPointSizeF(summaryFont.pointSizeF() * 1.25);
    summaryFont.setWeight(QFont::DemiBold);
    m_summary->setFont(summaryFont);
    details->addWidget(m_summary);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_date = new SchedulingDateButton(lang, inputs.now);
    m_time = new SchedulingTimeField(lang);
    m_allDay = new QCheckBox(schedulingText(SchedulingText::allDay, lang));
    row->addWidget(m_date);
    row->addWidget(m_time);
    row->addWidget(m_allDay);
    row->addStretch(1);
    details->addLayout(row);
    m_alert = new QCheckBox(schedulingText(SchedulingText::addsAlert, lang));
    details->addWidget(m_alert);
    m_hint = EditorSheetParts::caption(schedulingText(SchedulingText::timeHint, lang));
    details->addWidget(m_hint);
    card->addWidget(m_dueDetails);

    m_picker = addDestinationCard(schedulingText(SchedulingText::reminderListCard, lang),
                                  QStringLiteral("list.bullet"), m_draft.listTitle,
                                  [this](const QString& title) { m_draft.listTitle = title; });
    m_link = addLinkCard(m_draft.urlString, [this](const QString& text) { m_draft.urlString = text; });
    m_attachments = addAttachmentsCard(m_draft.attachmentURLs, inputs.chooseFiles,
                                       [this](const QList<QUrl>& urls) { m_draft.attachmentURLs = urls; });
    column->addStretch(1);

    // The draft is changed before refresh(), because refresh() sets this very box from the draft
    // and would otherwise undo the click.
    connect(m_hasDue, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.hasDueDate = on;
        refresh();
        draftEdited();
    });
    connect(m_allDay, &QCheckBox::toggled, this, &ReminderEditorSheet::setAllDay);
    // No refresh here: no other control's state or visibility depends on the alert flag.
    connect(m_alert, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.addsAlert = on;
        draftEdited();
    });
    // Shared by the date button and the time field, as both report a full date and time. The
    // refresh hands the result to both, so the next edit in either one starts from the latest
    // value.
    const auto setDue = [this](const QDateTime& date) {
        m_draft.dueDate = date;
        refresh();
        draftEdited();
    };
    connect(m_date, &SchedulingDateButton::dateEdited, this, setDue);
    connect(m_time, &SchedulingTimeField::dateEdited, this, setDue);

    // Runs once the due-date widgets exist and gives them their first values. Until then the
    // checkboxes are unchecked whatever the draft says.
    refresh();
    setUp(m_picker, std::move(inputs.loadDestinations));
    m_title->setFocus();
}

// Turns the problem found by the edit rules into words in the sheet's language. An empty optional
// compares unequal to every enum value, so a draft without a problem passes all three tests and
// returns nullopt.
std::optional<QString> ReminderEditorSheet::validationMessage() const
{
    const std::optional<ScheduleEditProblem> problem = ScheduleEditRules::validate(m_draft);
    if (problem == ScheduleEditProblem::reminderTitleMissing) {
        return schedulingText(SchedulingText::reminderTitleMissing, language());
    }
    if (problem == ScheduleEditProblem::linkInvalid) {
        return schedulingText(SchedulingText::linkInvalid, language());
    }
    if (problem == ScheduleEditProblem::linkWithCredentials) {
        return LinkedURLPolicy::credentialsRefusal(language());
    }
    return std::nullopt;
}

// Serves the checkbox and direct callers alike. The rule may rewrite the draft, so the controls
// are set from it afterwards; a direct call thereby also moves the checkbox. The default time is a
// count of minutes, for example 540 = 9 * 60.
void ReminderEditorSheet::setAllDay(bool allDay)
{
    ScheduleEditRules::setAllDay(m_draft, allDay, m_defaultTimeMinutes, m_zone);
    refresh();
    draftEdited();
}

void ReminderEditorSheet::refresh()
{
    // setChecked() emits toggled when the state changes. Without the blockers, showing the draft
    // would run the handlers above, which call refresh() again and report an edit nobody made.
    const QSignalBlocker dueBlocker(m_hasDue);
    const QSignalBlocker allDayBlocker(m_allDay);
    const QSignalBlocker alertBlocker(m_alert);
    m_hasDue->setChecked(m_draft.hasDueDate);
    m_dueDetails->setVisible(m_draft.hasDueDate);
    m_allDay->setChecked(m_draft.isAllDay);
    m_alert->setChecked(m_draft.addsAlert);
    m_summary->setText(EventRangeFormatter::pointText(m_draft.dueDate, m_draft.isAllDay, m_zone,
                                                      language() == AppLanguage::english
                                                          ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                          : QLocale(QStringLiteral("ja_JP"))));
    m_date->setDate(m_draft.dueDate);
    // The time field gets the date even when all-day hides it, so it is up to date when it is
    // shown again.
    m_time->setDate(m_draft.dueDate);
    m_time->setVisible(!m_draft.isAllDay);
    // Hiding the alert box leaves addsAlert in the draft as it was.
    m_alert->setVisible(!m_draft.isAllDay);
    m_hint->setVisible(!m_draft.isAllDay);
}

void ReminderEditorSheet::save()
{
    emit saveRequested(m_draft);
}
