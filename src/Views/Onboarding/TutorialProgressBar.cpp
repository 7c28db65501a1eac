/*
 * Paints a track with a gradient bar over part of it, where setFraction gives an animated value
 * its target, fraction returns that target and painting uses the value reached so far.
 */
#include "Views/Onboarding/TutorialProgressBar.h"

#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Onboarding/TutorialAnimatedValue.h"
#include "Views/Shared/QuorlinVisualTheme.h"

#include <QPainter>
#include <QPainterPath>

TutorialProgressBar::TutorialProgressBar(QWidget* parent)
    : QWidget(parent), m_fraction(new TutorialAnimatedValue(this, 0))
{
    setFixedHeight(5);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double TutorialProgressBar::fraction() const
{
    return m_fraction->target();
}

void TutorialProgressBar::setFraction(double fraction, bool animated)
{
    m_fraction->setTarget(fraction, animated ? TutorialTimeline::Motion::spring(0.45, 0.85)
                                             : TutorialTimeline::Motion::none());
}

void TutorialProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = OnboardingStyle::schemeOf(this);
    const QRectF track(rect());
    const qreal radius = track.height() / 2;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    painter.fillPath(trackPath, OnboardingStyle::faintFill(scheme));
    // Neither the target nor a spring's overshoot is limited before this point, so the clamp keeps
    // the bar within the track: 1.03 paints it full.
    const QRectF bar(track.left(), track.top(), track.width() * std::clamp(m_fraction->value(), 0.0, 1.0),
                     track.height());
    QPainterPath barPath;
    barPath.addRoundedRect(bar, radius, radius);
    // The gradient is laid out over the whole track, so a growing bar uncovers more of it instead
    // of stretching the colours.
    painter.fillPath(barPath, QuorlinVisualTheme::primaryActionGradient(scheme, track));
}
