#pragma once

#include "Views/Onboarding/FirstRunTutorialStep.h"

#include <QAbstractButton>

// One step in the tutorial's sidebar: a round marker (a tick for passed steps, else the number) and
// the step's title, which is semibold while the step is shown.
class TutorialStepRow : public QAbstractButton {
    Q_OBJECT

public:
    enum class Mark { passed, current, upcoming };

    TutorialStepRow(FirstRunTutorialStep step, QWidget* parent = nullptr);

    FirstRunTutorialStep step() const { return m_step; }
    Mark mark() const { return m_mark; }
    void setMark(Mark mark);

    QSize sizeHint() const override;
    // The width that shows the marker and the whole title, in the bolder face it takes while shown.
    int widthNeeded() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FirstRunTutorialStep m_step;
    Mark m_mark = Mark::upcoming;
};
