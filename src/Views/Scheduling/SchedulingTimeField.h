#pragma once

#include "Models/AppLanguage.h"

#include <QDateTime>
#include <QLineEdit>
#include <QTimeZone>

// A typed time of day on a date: Return or leaving the field applies the typed time, ↑ and ↓ move
// it by 15 minutes. A text that is not a time never reaches the date: the border turns red and the
// field shows the last good time again.
class SchedulingTimeField : public QLineEdit {
    Q_OBJECT

public:
    explicit SchedulingTimeField(AppLanguage language, QWidget* parent = nullptr);

    QDateTime date() const { return m_date; }
    // Shown at once unless the user is typing in the field.
    void setDate(const QDateTime& date);
    bool isInvalid() const { return m_isInvalid; }

    void commit();
    void step(int minutes);

signals:
    // The user changed the date (typed, stepped).
    void dateEdited(const QDateTime& date);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showDate();
    void updateLook();
    void apply(const QDateTime& date);

    QDateTime m_date;
    bool m_isInvalid = false;
    bool m_updatingLook = false;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
};
