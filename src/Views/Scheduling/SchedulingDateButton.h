#pragma once

#include "Models/AppLanguage.h"

#include <QDateTime>
#include <QPushButton>
#include <QTimeZone>

#include <functional>

class QCalendarWidget;
class QFrame;

// A day shown as "12月14日(月)"; a click opens a month calendar with "today" and "tomorrow". Picking
// a day keeps the time of day.
class SchedulingDateButton : public QPushButton {
    Q_OBJECT

public:
    explicit SchedulingDateButton(AppLanguage language, std::function<QDateTime()> now = {},
                                  QWidget* parent = nullptr);

    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date);

    void openPopup();
    bool isPopupOpen() const;
    QFrame* popup() const { return m_popup; }
    QCalendarWidget* calendar() const { return m_calendar; }
    void moveTo(int dayOffset);

signals:
    void dateEdited(const QDateTime& date);

private:
    void apply(const QDateTime& date);

    QDateTime m_date;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    std::function<QDateTime()> m_now;
    QFrame* m_popup;
    QCalendarWidget* m_calendar;
};
