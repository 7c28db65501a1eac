/*
 * Edits the start and end of an event through date buttons, time fields and duration chips, with a
 * summary above and a warning or hint below. All controls show one shared value, m_range, and hold
 * no range of their own here. A user's change becomes a complete new range in setStart(), setEnd()
 * or pressChip(), and edit() stores it, redraws everything and then emits rangeEdited. setRange()
 * is the owner's way in and redraws without the signal. Texts, chip states and warnings are all
 * worked out again in refresh().
 */
#include "Views/Scheduling/EventDateTimeEditor.h"
#include "Views/Shared/IconMessageRow.h"

#include "Core/ScheduleEditRules.h"
#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Scheduling/SchedulingDateButton.h"
#include "Views/Scheduling/SchedulingText.h"
#include "Views/Scheduling/SchedulingTimeField.h"
#include "Views/Shared/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {
// Fixed locales, so that dates follow the language chosen in the app and not the system's region.
const QLocale kJapanese(QStringLiteral("ja_JP"));
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// There is no default case, so a compiler can warn when a new chip is left out; until it is added
// here, such a chip would be labelled as all day.
SchedulingText chipText(EventDurationChip chip)
{
    switch (chip) {
    case EventDurationChip::fifteenMinutes:
        return SchedulingText::chip15;
    case EventDurationChip::thirtyMinutes:
        return SchedulingText::chip30;
    case EventDurationChip::oneHour:
        return SchedulingText::chip60;
    case EventDurationChip::twoHours:
        return SchedulingText::chip120;
    case EventDurationChip::allDay:
        break;
    }
    return SchedulingText::allDay;
}

// Sets only the font. The rounded background depends on the palette, so refresh() adds it.
QLabel* capsule()
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QLabel* rowTitle(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    // A common minimum width lines up the controls of the start and end rows, as long as neither
    // title is wider than 44 pixels.
    label->setMinimumWidth(44);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}
} // namespace

// Builds and connects the controls but does not fill them: the summary, chip colours and warning
// have no content until the first refresh(), normally through setRange().
EventDateTimeEditor::EventDateTimeEditor(AppLanguage language, std::function<QDateTime()> now,
                                         QWidget* parent)
    : QWidget(parent), m_language(language)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(10);
    m_summary = new QLabel;
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setObjectName(QStringLiteral("event-range-summary"));
    QFont summaryFont = m_summary->font();
    summaryFont.setPointSizeF(summaryFont.pointSizeF() * 1.25);
    summaryFont.setWeight(QFont::DemiBold);
    m_summary->setFont(summaryFont);
    m_duration = capsule();
    summaryRow->addWidget(m_summary);
    summaryRow->addWidget(m_duration, 0, Qt::AlignVCenter);
    summaryRow->addStretch(1);
    column->addLayout(summaryRow);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    auto* startRow = new QHBoxLayout;
    startRow->setSpacing(10);
    // Both date buttons take the same clock, so `now` must not be moved into the first one.
    m_startDate = new SchedulingDateButton(language, now);
    m_startTime = new SchedulingTimeField(language);
    startRow->addWidget(rowTitle(schedulingText(SchedulingText::startRow, language)));
    startRow->addWidget(m_startDate);
    startRow->addWidget(m_startTime);
    startRow->addStretch(1);
    auto* endRow = new QHBoxLayout;
    endRow->setSpacing(10);
    m_endDate = new SchedulingDateButton(language, now);
    m_endTime = new SchedulingTimeField(language);
    m_offsetBadge = capsule();
    endRow->addWidget(rowTitle(schedulingText(SchedulingText::endRow, language)));
    endRow->addWidget(m_endDate);
    endRow->addWidget(m_endTime);
    endRow->addWidget(m_offsetBadge);
    endRow->addStretch(1);
    rows->addLayout(startRow);
    rows->addLayout(endRow);
    column->addLayout(rows);

    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(8);
    for (const EventDurationChip chip : allEventDurationChips()) {
        auto* button = new QPushButton(schedulingText(chipText(chip), language));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        // Reached with Tab but not focused by a click, so pressing a chip does not take the focus
        // from a time field.
        button->setFocusPolicy(Qt::TabFocus);
        // Stored under its enum value, the index that chipButton() and refresh() read, so the
        // values have to stay within the bounds of m_chips.
        m_chips[std::size_t(chip)] = button;
        chipRow->addWidget(button);
        // Uses clicked and not toggled, because refresh() calls setChecked() and would otherwise
        // press chips itself. A click on the selected chip first unchecks it; the refresh that
        // follows sets it again from the range.
        connect(button, &QPushButton::clicked, this, [this, chip] { pressChip(chip); });
    }
    chipRow->addStretch(1);
    column->addLayout(chipRow);

    m_validation = new QLabel;
    m_validation->setTextFormat(Qt::PlainText);
    const IconMessageRow warning = iconMessageRow(m_validation);
    m_warningRow = warning.row;
    m_warningIcon = warning.icon;
    column->addWidget(m_warningRow);
    m_hint = EditorSheetParts::caption(schedulingText(SchedulingText::timeHint, language));
    column->addWidget(m_hint);

    connect(m_startDate, &SchedulingDateButton::dateEdited, this, &EventDateTimeEditor::setStart);
    connect(m_startTime, &SchedulingTimeField::dateEdited, this, &EventDateTimeEditor::setStart);
    // setEnd() stores what it gets as the whole new end, so the date button must hand back the
    // time of day too, and the time field the date.
    connect(m_endDate, &SchedulingDateButton::dateEdited, this, &EventDateTimeEditor::setEnd);
    connect(m_endTime, &SchedulingTimeField::dateEdited, this, &EventDateTimeEditor::setEnd);
}

QPushButton* EventDateTimeEditor::chipButton(EventDurationChip chip) const
{
    return m_chips[std::size_t(chip)];
}

// Emits nothing, so an owner can load a range without it coming back as a user's edit.
void EventDateTimeEditor::setRange(const EventEditPolicy::Range& range)
{
    m_range = range;
    refresh();
}

// The signal comes last: a listener then finds the controls up to date, and if it answers with
// setRange(), that range is not overwritten by a later step here.
void EventDateTimeEditor::edit(const EventEditPolicy::Range& range)
{
    m_range = range;
    refresh();
    emit rangeEdited(m_range);
}

void EventDateTimeEditor::setStart(const QDateTime& start)
{
    edit(ScheduleEditRules::movingStart(m_range, start));
}

// The end is taken as given, even before the start: with a start of 10:00, an end of 09:00 is
// stored and emitted. refresh() then asks rangeProblem() about it, so listeners have to check the
// range themselves before using it.
void EventDateTimeEditor::setEnd(const QDateTime& end)
{
    edit({m_range.start, end, m_range.isAllDay});
}

void EventDateTimeEditor::pressChip(EventDurationChip chip)
{
    edit(ScheduleEditRules::pressingChip(m_range, chip, m_zone));
}

void EventDateTimeEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The colours are written into style sheets and a pixmap, so a new palette needs a full
    // redraw. The flag stops a palette event that arrives during refresh() from starting another
    // one inside it.
    if (event->type() == QEvent::PaletteChange && !m_refreshing) {
        refresh();
    }
}

void EventDateTimeEditor::refresh()
{
    // Puts the flag back to its earlier value on every way out, early returns included.
    const QScopedValueRollback<bool> guard(m_refreshing, true);
    // A reference and not a copy: the setDate() calls below must not emit dateEdited, or m_range
    // would be replaced halfway through the redraw.
    const EventEditPolicy::Range& r = m_range;
    const QLocale locale = m_language == AppLanguage::english ? kEnglish : kJapanese;
    m_summary->setText(EventRangeFormatter::rangeText(r.start, r.end, r.isAllDay, m_zone, locale));
    const std::optional<QString> duration =
        EventRangeFormatter::durationText(r.start, r.end, r.isAllDay, m_zone, locale);
    m_duration->setVisible(duration.has_value());
    m_duration->setText(duration.value_or(QString()));
    m_duration->setStyleSheet(
        QStringLiteral("QLabel{padding:3px 8px;border-radius:9px;background:%1;color:%2;}")
            .arg(EditorSheetParts::textTint(this, 0.06), palette().color(QPalette::PlaceholderText).name()));

    m_startDate->setDate(r.start);
    m_startTime->setDate(r.start);
    m_endDate->setDate(r.end);
    m_endTime->setDate(r.end);
    // The time fields are hidden, not cleared, and get their values in either case.
    m_startTime->setVisible(!r.isAllDay);
    m_endTime->setVisible(!r.isAllDay);

    const QColor accent = EditorSheetParts::accentColor(this);
    // An end before the start counts as 0 without asking for an offset. The badge shows from 1 up:
    // 1 gives the next-day text, 3 gives the days-later text with "3", and at 0 the text that is
    // set stays hidden.
    const int offset = r.end < r.start ? 0 : EventRangeFormatter::dayOffset(r.start, r.end, m_zone);
    m_offsetBadge->setVisible(offset >= 1);
    m_offsetBadge->setText(
        offset == 1 ? schedulingText(SchedulingText::nextDay, m_language)
                    : schedulingText(SchedulingText::daysLater, m_language, {QString::number(offset)}));
    m_offsetBadge->setStyleSheet(QStringLiteral("QLabel{padding:3px 8px;border-radius:9px;"
                                                "background:rgba(%1,%2,%3,0.12);color:%4;font-weight:bold;}")
                                     .arg(accent.red())
                                     .arg(accent.green())
                                     .arg(accent.blue())
                                     .arg(accent.name()));

    // Empty when no chip fits the range. An empty value equals no chip, so the loop then unchecks
    // them all.
    const std::optional<EventDurationChip> selected = EventEditPolicy::matchingChip(r, m_zone);
    for (const EventDurationChip chip : allEventDurationChips()) {
        QPushButton* button = m_chips[std::size_t(chip)];
        const bool isSelected = selected == chip;
        button->setChecked(isSelected);
        button->setStyleSheet(
            isSelected
                ? QStringLiteral("QPushButton{border:none;border-radius:13px;padding:6px 12px;"
                                 "background:%1;color:white;font-weight:500;}")
                      .arg(accent.name())
                : QStringLiteral("QPushButton{border:none;border-radius:13px;padding:6px 12px;"
                                 "background:%1;font-weight:500;}QPushButton:hover{background:%2;}")
                      .arg(EditorSheetParts::textTint(this, 0.06), EditorSheetParts::textTint(this, 0.1)));
    }

    const std::optional<ScheduleEditProblem> problem = ScheduleEditRules::rangeProblem(r, m_zone);
    m_warningRow->setVisible(problem.has_value());
    // The hint gives way to the warning, so the two are not shown together, and it is left out for
    // all-day ranges, whose time fields are hidden.
    m_hint->setVisible(!problem && !r.isAllDay);
    if (problem) {
        const QColor warning = EditorSheetParts::warningColor(this);
        // Every problem other than endDayBeforeStartDay gets the endBeforeStart text, so a new
        // kind of problem needs its own case here.
        m_validation->setText(schedulingText(problem == ScheduleEditProblem::endDayBeforeStartDay
                                                 ? SchedulingText::endDayBeforeStartDay
                                                 : SchedulingText::endBeforeStart,
                                             m_language));
        QPalette palette = m_validation->palette();
        palette.setColor(QPalette::WindowText, warning);
        m_validation->setPalette(palette);
        // The symbol's colour is fixed in the pixmap, so it is drawn again on each refresh with a
        // problem to match the current palette.
        m_warningIcon->setPixmap(
            SymbolIcons::tinted(QStringLiteral("exclamationmark.circle.fill"), warning).pixmap(14, 14));
    }
}
