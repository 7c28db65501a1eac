/*
 * Declares a widget that holds one event range and offers it to its owner in both directions. The
 * owner reads it with range(), replaces it with setRange() and hears of edits through rangeEdited,
 * which carries the whole range instead of the part that changed. The getters hand out child
 * widgets that the editor goes on using, so callers must not delete them.
 */
#pragma once

#include "Core/EventDateTimePolicy.h"
#include "Models/AppLanguage.h"

#include <QTimeZone>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class SchedulingDateButton;
class SchedulingTimeField;

// Start, end and all-day of an event: the range summary with its length, a start row and an end
// row (moving the start carries the end along), the duration chips and one validation line.
class EventDateTimeEditor : public QWidget {
    Q_OBJECT

public:
    EventDateTimeEditor(AppLanguage language, std::function<QDateTime()> now = {}, QWidget* parent = nullptr);

    // Returns a reference into the editor, so copy the range if it has to outlast the editor or a
    // later change.
    const EventEditPolicy::Range& range() const { return m_range; }
    void setRange(const EventEditPolicy::Range& range);
    void pressChip(EventDurationChip chip);

    QLabel* summaryLabel() const { return m_summary; }
    QLabel* validationLabel() const { return m_validation; }
    QLabel* dayOffsetBadge() const { return m_offsetBadge; }
    SchedulingDateButton* startDateButton() const { return m_startDate; }
    SchedulingTimeField* startTimeField() const { return m_startTime; }
    SchedulingTimeField* endTimeField() const { return m_endTime; }
    QPushButton* chipButton(EventDurationChip chip) const;

signals:
    void rangeEdited(const EventEditPolicy::Range& range);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setStart(const QDateTime& start);
    void setEnd(const QDateTime& end);
    void edit(const EventEditPolicy::Range& range);
    void refresh();

    AppLanguage m_language;
    // Read once when the editor is constructed; a later change of the system zone does not reach
    // this member.
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    EventEditPolicy::Range m_range;
    bool m_refreshing = false;
    QLabel* m_summary;
    QLabel* m_duration;
    SchedulingDateButton* m_startDate;
    SchedulingTimeField* m_startTime;
    SchedulingDateButton* m_endDate;
    SchedulingTimeField* m_endTime;
    QLabel* m_offsetBadge;
    std::array<QPushButton*, 5> m_chips{};
    QWidget* m_warningRow;
    QLabel* m_warningIcon;
    QLabel* m_validation;
    QLabel* m_hint;
};
