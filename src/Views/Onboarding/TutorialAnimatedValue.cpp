/*
 * Moves a number towards a target over time and repaints the view at every step. setTarget()
 * prepares the start value, delay share and curve, and the valueChanged handler computes the
 * current value from them.
 */
#include "Views/Onboarding/TutorialAnimatedValue.h"

#include "Views/Onboarding/OnboardingStyle.h"

#include <QVariantAnimation>
#include <QWidget>

TutorialAnimatedValue::TutorialAnimatedValue(QWidget* view, double initial)
    : QObject(view), m_view(view), m_animation(new QVariantAnimation(this)), m_value(initial),
      m_target(initial)
{
    // The animation runs from 0 to 1 over the delay and the movement; the curve is applied here so
    // that a delayed start holds the old value first.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        const double moving = t <= m_delayFraction
                                  ? 0.0
                                  : m_curve.valueForProgress((t - m_delayFraction) / (1 - m_delayFraction));
        m_value = m_start + (m_target - m_start) * moving;
        if (m_view) {
            m_view->update();
        }
    });
}

void TutorialAnimatedValue::setTarget(double target, const TutorialTimeline::Motion& motion)
{
    // Stops first, so the handler cannot mix the old start value with the new target.
    m_animation->stop();
    m_target = target;
    const int duration = OnboardingStyle::durationMs(motion);
    // The 1 is added because qFuzzyCompare is unreliable near zero. A motion without duration
    // jumps at once, ignoring its delay.
    if (duration <= 0 || qFuzzyCompare(m_value + 1, target + 1)) {
        m_value = target;
        if (m_view) {
            m_view->update();
        }
        return;
    }
    const int delay = int(motion.delay * 1000);
    // Starting from the value now shown lets an interrupted movement continue without a jump.
    m_start = m_value;
    // A 100 ms delay before 300 ms of movement gives 0.25, so the first quarter holds the old
    // value.
    m_delayFraction = double(delay) / (duration + delay);
    m_curve = OnboardingStyle::curve(motion);
    m_animation->setDuration(duration + delay);
    m_animation->start();
}
