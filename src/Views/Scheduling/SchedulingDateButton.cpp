/*
 * Shows a day on a button and edits it through a popup calendar. Clicks in the calendar and the
 * two shortcut buttons each compute a new date with ScheduleEditRules and pass it to apply(),
 * which stores it through setDate() and then emits dateEdited. Owners call setDate() directly,
 * which changes the display without that signal. Days are read in m_zone throughout.
 */
#include "Views/Scheduling/SchedulingDateButton.h"

#include "Core/EventDateTimePolicy.h"
#include "Core/ScheduleEditRules.h"
#include "Core/WallTime.h"
#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Scheduling/SchedulingText.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SymbolIcons.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

// An empty clock function falls back to the current UTC time; moveTo() calls m_now without a
// check, so it must never be empty.
SchedulingDateButton::SchedulingDateButton(AppLanguage language, std::function<QDateTime()> now,
                                           QWidget* parent)
    : QPushButton(parent), m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
{
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(150);
    QFont labelFont = font();
    labelFont.setPointSizeF(labelFont.pointSizeF() * 1.1);
    labelFont.setWeight(QFont::Medium);
    setFont(labelFont);
    setIcon(SymbolIcons::tinted(QStringLiteral("calendar"), palette().color(QPalette::PlaceholderText)));
    setIconSize(QSize(15, 15));
    setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:9px;padding:8px 12px;background:%1;"
                                 "text-align:left;}QPushButton:hover{background:%2;}")
                      .arg(EditorSheetParts::textTint(this, 0.055), EditorSheetParts::textTint(this, 0.09)));

    // A popup window is owned by the button but floats on its own, and Qt closes it on a click
    // outside.
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(m_popup);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    m_calendar = new QCalendarWidget;
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_calendar->setLocale(language == AppLanguage::english ? QLocale(QLocale::English)
                                                           : QLocale(QLocale::Japanese));
    column->addWidget(m_calendar);
    auto* row = new QHBoxLayout;
    auto* today = new QuorlinSecondaryButton(schedulingText(SchedulingText::today, language));
    auto* tomorrow = new QuorlinSecondaryButton(schedulingText(SchedulingText::tomorrow, language));
    auto* close = new QuorlinSecondaryButton(schedulingText(SchedulingText::close, language));
    close->setDefault(true);
    row->addWidget(today);
    row->addWidget(tomorrow);
    row->addStretch(1);
    row->addWidget(close);
    column->addLayout(row);
    // 28 is the left and right margin of 14 each, which leaves 280 for the calendar and the button
    // row.
    m_popup->setFixedWidth(280 + 28);

    connect(this, &QPushButton::clicked, this, &SchedulingDateButton::openPopup);
    connect(m_calendar, &QCalendarWidget::clicked, this,
            [this](QDate day) { apply(ScheduleEditRules::pickingDay(m_date, day, m_zone)); });
    // Enter or a double click picks the day and also closes the popup, while a single click leaves
    // it open. When the first click of a double click has already set the same date, apply() does
    // nothing the second time.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate day) {
        apply(ScheduleEditRules::pickingDay(m_date, day, m_zone));
        m_popup->hide();
    });
    connect(today, &QPushButton::clicked, this, [this] { moveTo(0); });
    connect(tomorrow, &QPushButton::clicked, this, [this] { moveTo(1); });
    connect(close, &QPushButton::clicked, m_popup, &QWidget::hide);
}

// An invalid date empties the button's text and accessible name and leaves the calendar on its
// former selection.
void SchedulingDateButton::setDate(const QDateTime& date)
{
    m_date = date;
    const QString day = m_date.isValid()
                            // The calendar's locale is the interface language's.
                            ? EventRangeFormatter::dayText(m_date, m_zone, m_calendar->locale())
                            : QString();
    setText(day);
    setAccessibleName(day);
    if (m_date.isValid()) {
        // Selecting a date in code emits selectionChanged; blocking it keeps listeners on
        // calendar() from taking this for a user's choice.
        const QSignalBlocker blocker(m_calendar);
        m_calendar->setSelectedDate(WallTime::dayOf(m_date, m_zone));
    }
}

void SchedulingDateButton::apply(const QDateTime& date)
{
    // Picking the day already set is not an edit and emits nothing.
    if (date == m_date) {
        return;
    }
    setDate(date);
    emit dateEdited(m_date);
}

void SchedulingDateButton::moveTo(int dayOffset)
{
    // The clock is read at each press, so "today" is still right after midnight has passed.
    apply(ScheduleEditRules::movingToDayOffset(m_date, dayOffset, m_now(), m_zone));
}

void SchedulingDateButton::openPopup()
{
    // The size is settled before the popup is placed, 4 pixels below the button's lower left
    // corner.
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height() + 4)));
    m_popup->show();
    m_calendar->setFocus();
}

bool SchedulingDateButton::isPopupOpen() const
{
    return m_popup->isVisible();
}
