/*
 * Paints a key cap that gets pressed and a launcher bar that drops in beside it. A timeline loop
 * delivers beats, each beat sets targets on two animated values, and painting reads how far those
 * values have come. The state queries read the targets instead, so they tell where the picture is
 * heading rather than what is drawn at that moment. The loop runs from showing to hiding; with
 * reduced motion it is not started, and a still state is set without motion.
 */
#include "Views/Onboarding/TutorialHotKeyDemo.h"

#include "Core/TutorialTimeline.h"
#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Onboarding/OnboardingText.h"
#include "Views/Onboarding/TutorialAnimatedValue.h"
#include "Views/Onboarding/TutorialDemoLoop.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kHeight = 38;
// The launcher bar drops this far into place as it appears; the demo keeps room above for it.
constexpr int kBarDrop = 8;
} // namespace

TutorialHotKeyDemo::TutorialHotKeyDemo(const QString& hotKeyTitle, AppLanguage language,
                                       std::function<bool()> reducesMotion, QWidget* parent)
    : QWidget(parent), m_title(hotKeyTitle), m_language(language), m_reducesMotion(std::move(reducesMotion)),
      m_press(new TutorialAnimatedValue(this, 0)), m_bar(new TutorialAnimatedValue(this, 0))
{
    setObjectName(QStringLiteral("tutorial-hotkey-demo"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_loop = TutorialDemoLoop::playing<TutorialTimeline::HotKeyState>(
        TutorialTimeline::hotKeyCycle(),
        [this](const TutorialTimeline::Beat<TutorialTimeline::HotKeyState>& beat) {
            m_press->setTarget(beat.state.pressed ? 1 : 0, beat.motion);
            // The bar gets a target only when its state flips, so a beat that merely moves the key
            // leaves the bar with the motion it already has.
            if ((m_bar->target() > 0.5) != beat.state.showsBar) {
                m_bar->setTarget(beat.state.showsBar ? 1 : 0, beat.motion);
            }
        },
        this);
}

void TutorialHotKeyDemo::setHotKeyTitle(const QString& title)
{
    // The width of the cap is measured from this text at each paint, so a longer title also moves
    // the arrow and the bar to the right.
    m_title = title;
    update();
}

bool TutorialHotKeyDemo::isPressed() const
{
    return m_press->target() > 0.5;
}

bool TutorialHotKeyDemo::showsBar() const
{
    return m_bar->target() > 0.5;
}

bool TutorialHotKeyDemo::isLooping() const
{
    return m_loop->isRunning();
}

QSize TutorialHotKeyDemo::sizeHint() const
{
    // 38 for the cap, 4 to spare and 8 for the drop make a height of 50.
    return {420, kHeight + 4 + kBarDrop};
}

void TutorialHotKeyDemo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every showing starts from rest.
    m_press->setTarget(0, TutorialTimeline::Motion::none());
    // With the target back at 0, the first beat that shows the bar counts as a flip in the loop's
    // callback.
    m_bar->setTarget(0, TutorialTimeline::Motion::none());
    // Asked anew at each showing, so a changed preference counts from the next one; an empty
    // function means motion is allowed.
    if (m_reducesMotion && m_reducesMotion()) {
        const TutorialTimeline::HotKeyState still = TutorialTimeline::hotKeyStill();
        m_press->setTarget(still.pressed ? 1 : 0, TutorialTimeline::Motion::none());
        m_bar->setTarget(still.showsBar ? 1 : 0, TutorialTimeline::Motion::none());
        return;
    }
    m_loop->start();
}

void TutorialHotKeyDemo::hideEvent(QHideEvent* event)
{
    m_loop->stop();
    QWidget::hideEvent(event);
}

void TutorialHotKeyDemo::paintEvent(QPaintEvent*)
{
    using namespace OnboardingStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = schemeOf(this);
    // Centred in what is left below the bar's drop.
    const qreal top = kBarDrop + (height() - kBarDrop - kHeight) / 2.0;

    // The key cap, shrunk and lowered while pressed.
    const QFont capFont = OnboardingStyle::font(this, 15, QFont::Bold);
    const qreal capWidth = QFontMetricsF(capFont).horizontalAdvance(m_title) + 28;
    const QRectF cap(0, top, capWidth, kHeight);
    const double pressed = m_press->value();
    painter.save();
    // Moving to the centre, scaling and moving back makes the cap shrink around its own middle.
    // Fully pressed it is 2 lower and 0.9 of its size.
    painter.translate(cap.center() + QPointF(0, 2 * pressed));
    const qreal scale = 1.0 - 0.1 * pressed;
    painter.scale(scale, scale);
    painter.translate(-cap.center());
    paintChip(painter, cap, 9, scheme);
    painter.setFont(capFont);
    painter.setPen(primaryInk(scheme));
    painter.drawText(cap, Qt::AlignCenter, m_title);
    painter.restore();

    // The arrow.
    const qreal arrowLeft = cap.right() + 14;
    // Placed from the unscaled cap, so the arrow and the bar stay still while the key is pressed.
    painter.drawPixmap(QPointF(arrowLeft, top + (kHeight - 16) / 2.0),
                       symbol("arrow.right", secondaryInk(scheme), 16));

    // The little launcher bar: transparent and 8 up while hidden.
    const double shown = m_bar->value();
    const qreal barLeft = arrowLeft + 16 + 14;
    // At a height of 50 the top is 8 + (50 - 8 - 38) / 2 = 10, so the bar travels from 2 down to
    // 10.
    const QRectF bar(barLeft, top - kBarDrop * (1 - shown), width() - barLeft - 1, kHeight);
    painter.save();
    painter.setOpacity(std::clamp(shown, 0.0, 1.0));
    QPainterPath path;
    // The half-pixel inset keeps the 1 wide outline, which is centred on the path, inside the
    // bar's rectangle.
    path.addRoundedRect(bar.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, faintFill(scheme));
    QColor outline = accent(scheme);
    outline.setAlphaF(0.55f);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(path);
    const QFont barFont = OnboardingStyle::font(this, 13);
    painter.drawPixmap(QPointF(bar.left() + 12, bar.center().y() - 8),
                       symbol("magnifyingglass", primaryInk(scheme), 16));
    painter.setFont(barFont);
    painter.setPen(secondaryInk(scheme));
    const QString prompt = onboardingText(OnboardingText::launcherPrompt, m_language);
    painter.drawText(bar.adjusted(12 + 16 + 8, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, prompt);
    painter.restore();
}
