#pragma once

#include "Models/ReminderEditDraft.h"
#include "Views/Scheduling/AttachmentPickerCard.h"
#include "Views/Scheduling/EditorSheetFrame.h"

#include <QTimeZone>

class DestinationPicker;
class LinkedURLCard;
class QCheckBox;
class QLabel;
class SheetTitleField;
class SchedulingDateButton;
class SchedulingTimeField;

// Checks and completes a reminder before it is saved: its text, due date (with the all-day rule and
// the alert), list, related link and files. Saving hands the edited copy to `saveRequested` and closes.
class ReminderEditorSheet : public EditorSheetFrame {
    Q_OBJECT

public:
    struct Inputs {
        ReminderEditDraft draft;
        int defaultTimeMinutes = 540;
        AppLanguage language;
        DestinationLoader loadDestinations;
        AttachmentPickerCard::FileChooser chooseFiles; // empty: the file dialog
        std::function<QDateTime()> now;                // empty: the system clock
    };

    explicit ReminderEditorSheet(Inputs inputs, QWidget* parent = nullptr);

    const ReminderEditDraft& draft() const { return m_draft; }
    std::optional<QString> validationMessage() const override;
    void setAllDay(bool allDay);

    SheetTitleField* titleField() const { return m_title; }
    QCheckBox* dueToggle() const { return m_hasDue; }
    QCheckBox* allDayBox() const { return m_allDay; }
    QCheckBox* alertToggle() const { return m_alert; }
    QLabel* summaryLabel() const { return m_summary; }
    SchedulingTimeField* timeField() const { return m_time; }
    DestinationPicker* picker() const { return m_picker; }
    LinkedURLCard* linkCard() const { return m_link; }
    AttachmentPickerCard* attachments() const { return m_attachments; }

signals:
    void saveRequested(const ReminderEditDraft& draft);

protected:
    void save() override;

private:
    void refresh();

    ReminderEditDraft m_draft;
    int m_defaultTimeMinutes;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    SheetTitleField* m_title;
    QCheckBox* m_hasDue;
    QWidget* m_dueDetails;
    QLabel* m_summary;
    SchedulingDateButton* m_date;
    SchedulingTimeField* m_time;
    QCheckBox* m_allDay;
    QCheckBox* m_alert;
    QLabel* m_hint;
    DestinationPicker* m_picker;
    LinkedURLCard* m_link;
    AttachmentPickerCard* m_attachments;
};
