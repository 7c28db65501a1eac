/*
 * Turns typed text and arrow keys into a new time on a stored date. Typing alone changes nothing:
 * Return, Enter or loss of focus runs commit, the arrows run step, and both hand the date they get
 * from ScheduleEditRules to apply, which stores it, rewrites the text and reports a real change.
 * The invalid flag is set before that, so a listener to dateEdited already sees the current state.
 * The border is derived from that flag and the focus.
 */
#include "Views/Scheduling/SchedulingTimeField.h"

#include "Core/EventDateTimePolicy.h"
#include "Core/ScheduleEditRules.h"
#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Scheduling/SchedulingText.h"
#include "Views/Shared/FocusRing.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

SchedulingTimeField::SchedulingTimeField(AppLanguage language, QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("10:00"));
    setAlignment(Qt::AlignCenter);
    setFixedWidth(76);
    // The program's ring shows the focus; the border shows an invalid time (updateLook).
    FocusRing::installOn(this);
    QFont digits = font();
    digits.setPointSizeF(digits.pointSizeF() * 1.1);
    digits.setWeight(QFont::Medium);
    digits.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    setFont(digits);
    setToolTip(schedulingText(SchedulingText::timeTip, language));
    connect(this, &QLineEdit::returnPressed, this, &SchedulingTimeField::commit);
    updateLook();
}

void SchedulingTimeField::setDate(const QDateTime& date)
{
    m_date = date;
    // With the focus in the field the half-typed text stays, but m_date is already the new one, so
    // the next commit reads that text against the new date.
    if (!hasFocus()) {
        showDate();
    }
}

void SchedulingTimeField::showDate()
{
    // The locale is fixed, so the time is written the same way whatever the interface language; an
    // invalid date leaves the field empty.
    setText(m_date.isValid() ? EventRangeFormatter::timeText(m_date, m_zone, QLocale(QStringLiteral("ja_JP")))
                             : QString());
}

void SchedulingTimeField::apply(const QDateTime& date)
{
    const bool changed = date != m_date;
    m_date = date;
    // Runs even when the date is unchanged, so that a rejected or loosely typed text is replaced
    // by the stored time.
    showDate();
    if (changed) {
        emit dateEdited(m_date);
    }
}

void SchedulingTimeField::commit()
{
    const ScheduleEditRules::TimeEntry entry = ScheduleEditRules::committingTime(text(), m_date, m_zone);
    m_isInvalid = entry.isInvalid;
    updateLook();
    apply(entry.date);
}

void SchedulingTimeField::step(int minutes)
{
    m_isInvalid = false;
    updateLook();
    apply(ScheduleEditRules::steppingTime(text(), m_date, minutes, m_zone));
}

bool SchedulingTimeField::event(QEvent* event)
{
    // Return and the arrows belong to the field while it has the keyboard, not to a window shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Accepting the override makes Qt deliver the key as an ordinary key press, which
        // keyPressEvent then handles.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void SchedulingTimeField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        step(event->key() == Qt::Key_Up ? 15 : -15);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The time is applied here; the sheet's own Return (save) is not triggered by it.
        commit();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SchedulingTimeField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    updateLook();
}

void SchedulingTimeField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    commit();
}

void SchedulingTimeField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // Setting the style sheet changes the palette too; only an outside change repaints the look.
    if (event->type() == QEvent::PaletteChange && !m_updatingLook) {
        updateLook();
    }
}

void SchedulingTimeField::updateLook()
{
    // Puts the flag back on return, so the palette change set off by setStyleSheet does not lead
    // from changeEvent into this method again.
    const QScopedValueRollback<bool> guard(m_updatingLook, true);
    QString border = QStringLiteral("transparent");
    // An invalid time outranks the focus colour. The plain state keeps a transparent border of the
    // same 1.5px, so the text does not shift when a colour appears.
    if (m_isInvalid) {
        border = EditorSheetParts::warningColor(this).name();
    } else if (hasFocus()) {
        QColor accent = EditorSheetParts::accentColor(this);
        accent.setAlphaF(0.6f);
        border =
            QStringLiteral("rgba(%1,%2,%3,0.6)").arg(accent.red()).arg(accent.green()).arg(accent.blue());
    }
    setStyleSheet(QStringLiteral("QLineEdit{border:1.5px solid %1;border-radius:9px;padding:7px 4px;"
                                 "background:%2;}")
                      .arg(border, EditorSheetParts::textTint(this, 0.055)));
}
