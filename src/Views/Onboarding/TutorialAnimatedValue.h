#pragma once

#include "Core/TutorialTimeline.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>

class QVariantAnimation;
class QWidget;

// One number a tutorial view draws with (an opacity, a scale, a progress), moved to a new value
// with the timeline's motion; the view repaints on every step.
class TutorialAnimatedValue : public QObject {
    Q_OBJECT

public:
    TutorialAnimatedValue(QWidget* view, double initial);

    double value() const { return m_value; }
    double target() const { return m_target; }
    void setTarget(double target, const TutorialTimeline::Motion& motion);

private:
    QPointer<QWidget> m_view;
    QVariantAnimation* m_animation;
    double m_value;
    double m_target;
    double m_start = 0;
    double m_delayFraction = 0; // the part of the run spent waiting before moving
    QEasingCurve m_curve;
};
