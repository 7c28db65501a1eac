#pragma once

#include "Models/CalendarEditDraft.h"
#include "Views/Scheduling/AttachmentPickerCard.h"
#include "Views/Scheduling/EditorSheetFrame.h"

#include <QTimeZone>

class DestinationPicker;
class EventDateTimeEditor;
class LinkedURLCard;
class SheetTitleField;

// Checks and completes a calendar event before it is saved: its title, date and time, calendar,
// related link and files. Saving hands the edited copy to `saveRequested` and closes.
class CalendarEditorSheet : public EditorSheetFrame {
    Q_OBJECT

public:
    struct Inputs {
        CalendarEditDraft draft;
        AppLanguage language;
        DestinationLoader loadDestinations;
        AttachmentPickerCard::FileChooser chooseFiles; // empty: the file dialog
        std::function<QDateTime()> now;                // empty: the system clock
    };

    explicit CalendarEditorSheet(Inputs inputs, QWidget* parent = nullptr);

    const CalendarEditDraft& draft() const { return m_draft; }
    std::optional<QString> validationMessage() const override;

    SheetTitleField* titleField() const { return m_title; }
    EventDateTimeEditor* dateTimeEditor() const { return m_dateTime; }
    DestinationPicker* picker() const { return m_picker; }
    LinkedURLCard* linkCard() const { return m_link; }
    AttachmentPickerCard* attachments() const { return m_attachments; }

signals:
    void saveRequested(const CalendarEditDraft& draft);

protected:
    void save() override;

private:
    CalendarEditDraft m_draft;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    SheetTitleField* m_title;
    EventDateTimeEditor* m_dateTime;
    DestinationPicker* m_picker;
    LinkedURLCard* m_link;
    AttachmentPickerCard* m_attachments;
};
