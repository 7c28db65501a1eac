/*
 * Draws two tutorial pictures by hand, a ticking list of steps and a closing badge, from a few
 * numbers that animated values move. In the list, showing the widget starts a loop whose beats go
 * through setDone, which stores the count of ticked steps and sends the marks to new sizes;
 * painting reads both, and hiding stops the loop. The badge has no loop: its first showing moves
 * one value from 0 to 1, and painting derives the seal's size, turn and opacity from it. Both ask
 * at show time whether motion is reduced and then jump straight to the end state.
 */
#include "Views/Onboarding/TutorialCommandDemo.h"

#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Onboarding/OnboardingText.h"
#include "Views/Onboarding/TutorialAnimatedValue.h"
#include "Views/Onboarding/TutorialDemoLoop.h"
#include "Views/Shared/QuorlinVisualTheme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// The size hint and the painting share these three, so the height asked for is the height the rows
// fill.
constexpr int kHeaderHeight = 30;
constexpr int kCommandDemoRowHeight = 22;
constexpr int kCommandDemoSpacing = 10;
} // namespace

TutorialCommandDemo::TutorialCommandDemo(const QString& name, QStringList steps, AppLanguage language,
                                         bool showsCard, std::function<bool()> reducesMotion, QWidget* parent)
    : QWidget(parent), m_name(name), m_steps(std::move(steps)), m_language(language), m_showsCard(showsCard),
      m_reducesMotion(std::move(reducesMotion))
{
    setObjectName(QStringLiteral("tutorial-command-demo"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (int i = 0; i < m_steps.size(); ++i) {
        // One value for each step, in step order: setDone and paintEvent look them up by the
        // step's index.
        m_scales.append(new TutorialAnimatedValue(this, 1));
    }
    // The cycle is built once from the number of steps, and the loop, a child of this widget,
    // stays idle until showEvent starts it.
    m_loop = TutorialDemoLoop::playing<TutorialTimeline::CommandState>(
        TutorialTimeline::commandCycle(int(m_steps.size())),
        [this](const TutorialTimeline::Beat<TutorialTimeline::CommandState>& beat) {
            setDone(beat.state.done, beat.motion);
        },
        this);
}

bool TutorialCommandDemo::isLooping() const
{
    return m_loop->isRunning();
}

// Reads the target, not the value being drawn, so the answer does not depend on how far the
// animation has come. An index outside the steps gives the resting scale.
double TutorialCommandDemo::markScale(int step) const
{
    return step >= 0 && step < m_scales.size() ? m_scales.at(step)->target() : 1.0;
}

void TutorialCommandDemo::setDone(int done, const TutorialTimeline::Motion& motion)
{
    m_done = done;
    for (int i = 0; i < m_scales.size(); ++i) {
        // With done at 3, index 2 grows to 1.2 and the one before it goes back to 1; with done at
        // 0 no index matches and every mark rests at 1.
        const double target = i == m_done - 1 ? 1.2 : 1.0;
        // Marks already heading for the right size are left alone, so a beat does not start their
        // motion again.
        if (m_scales.at(i)->target() != target) {
            m_scales.at(i)->setTarget(target, motion);
        }
    }
    // Ticks and title opacity come straight from m_done, with no animated value to ask for their
    // repaint.
    update();
}

// Each step brings its own gap above it, so three steps need 30 + 3 * (10 + 22) = 126 pixels.
int TutorialCommandDemo::contentHeight() const
{
    return kHeaderHeight + int(m_steps.size()) * (kCommandDemoSpacing + kCommandDemoRowHeight);
}

QSize TutorialCommandDemo::sizeHint() const
{
    const int inset = m_showsCard ? 2 * OnboardingStyle::cardInset : 0;
    return {420, contentHeight() + inset};
}

// Only the width may give way; the rows have a fixed height and would be cut off in less.
QSize TutorialCommandDemo::minimumSizeHint() const
{
    return {240, sizeHint().height()};
}

void TutorialCommandDemo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Clears what an earlier showing left behind, at once, so the list starts unticked during the
    // wait for the first beat.
    setDone(0, TutorialTimeline::Motion::none());
    // An empty function counts as motion allowed. When motion is reduced the loop is never started
    // and the still state remains.
    if (m_reducesMotion && m_reducesMotion()) {
        setDone(TutorialTimeline::commandStill(int(m_steps.size())).done, TutorialTimeline::Motion::none());
        return;
    }
    m_loop->start();
}

void TutorialCommandDemo::hideEvent(QHideEvent* event)
{
    m_loop->stop();
    QWidget::hideEvent(event);
}

void TutorialCommandDemo::paintEvent(QPaintEvent*)
{
    using namespace OnboardingStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = schemeOf(this);
    QRectF area(rect());
    if (m_showsCard) {
        paintCard(painter, area, cardRadius, scheme);
        area.adjust(cardInset, cardInset, -cardInset, -cardInset);
    }

    // Header: the command's tile, its name and the caption.
    const QRectF tile(area.left(), area.top(), 30, 30);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 8, 8);
    painter.fillPath(tilePath, QuorlinVisualTheme::primaryActionGradient(scheme, tile));
    painter.drawPixmap(QPointF(tile.left() + 7, tile.top() + 7),
                       symbol("square.stack.3d.up.fill", inkOnGradient(scheme), 16));
    const QFont nameFont = OnboardingStyle::font(this, 15, QFont::DemiBold);
    painter.setFont(nameFont);
    painter.setPen(primaryInk(scheme));
    const qreal nameLeft = tile.right() + 10;
    const qreal nameWidth = QFontMetricsF(nameFont).horizontalAdvance(m_name);
    painter.drawText(QRectF(nameLeft, tile.top(), nameWidth + 2, 30), Qt::AlignVCenter | Qt::AlignLeft,
                     m_name);
    painter.setFont(OnboardingStyle::font(this, 11, QFont::DemiBold));
    painter.setPen(secondaryInk(scheme));
    painter.drawText(QRectF(nameLeft + nameWidth + 10, tile.top(), 200, 30), Qt::AlignVCenter | Qt::AlignLeft,
                     onboardingText(OnboardingText::commandCaption, m_language));

    // The steps.
    qreal y = area.top() + kHeaderHeight;
    const QFont numberFont = OnboardingStyle::font(this, 11, QFont::Bold);
    const QFont titleFont = OnboardingStyle::font(this, 13);
    for (int i = 0; i < m_steps.size(); ++i) {
        y += kCommandDemoSpacing;
        const bool ticked = i < m_done;
        const qreal left = area.left() + 6;
        const QPointF centre(left + 9, y + kCommandDemoRowHeight / 2.0);
        painter.save();
        // With the origin at the mark's centre, scaling grows it evenly on all sides. At 1.2 the
        // 18 pixel mark is 21.6 wide, still within the 22 pixel row.
        painter.translate(centre);
        const qreal scale = m_scales.at(i)->value();
        painter.scale(scale, scale);
        if (ticked) {
            paintTickedSymbol(painter, QStringLiteral("checkmark.circle.fill"), QRectF(-9, -9, 18, 18),
                              accent(scheme), inkOnGradient(scheme));
        } else {
            painter.drawPixmap(QPointF(-9, -9), symbol(QStringLiteral("circle"), secondaryInk(scheme), 18));
        }
        painter.restore();
        painter.setFont(numberFont);
        painter.setPen(secondaryInk(scheme));
        const QRectF number(left + 18 + 10, y, 22, kCommandDemoRowHeight);
        painter.drawText(number, Qt::AlignVCenter | Qt::AlignLeft,
                         onboardingText(OnboardingText::stepNumber, m_language, {QString::number(i + 1)}));
        // The opacity applies to the title alone; restoring brings it back to full before the next
        // row's mark and number.
        painter.save();
        painter.setOpacity(ticked ? 1.0 : 0.55);
        painter.setFont(titleFont);
        painter.setPen(primaryInk(scheme));
        painter.drawText(
            QRectF(number.right() + 6, y, area.right() - number.right() - 6, kCommandDemoRowHeight),
            Qt::AlignVCenter | Qt::AlignLeft, m_steps.at(i));
        painter.restore();
        y += kCommandDemoRowHeight;
    }
}

TutorialReadyBadge::TutorialReadyBadge(AppLanguage language, std::function<bool()> reducesMotion,
                                       QWidget* parent)
    : QWidget(parent), m_language(language), m_reducesMotion(std::move(reducesMotion)),
      m_shown(new TutorialAnimatedValue(this, 0))
{
    setObjectName(QStringLiteral("tutorial-ready-badge"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// True from the moment the motion is set off, as it looks at the target and not at the value
// reached so far.
bool TutorialReadyBadge::isShown() const
{
    return m_shown->target() > 0.5;
}

QSize TutorialReadyBadge::sizeHint() const
{
    return {420, 44};
}

void TutorialReadyBadge::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (isShown()) {
        return; // once per badge; a later showing finds it at rest
    }
    const bool still = m_reducesMotion && m_reducesMotion();
    m_shown->setTarget(1, still ? TutorialTimeline::Motion::none() : TutorialTimeline::readyBadgeMotion());
}

void TutorialReadyBadge::paintEvent(QPaintEvent*)
{
    using namespace OnboardingStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ColorScheme scheme = schemeOf(this);
    // At 0 the seal is 0.3 of its size, turned 30 degrees back and invisible; at 0.5 it is at
    // 0.65, 15 degrees and half opacity. A value of 1.1 would give 1.07 and 3 degrees the other
    // way, while opacity is held at 1.
    const double shown = m_shown->value();
    const QPointF centre(20, height() / 2.0);
    painter.save();
    painter.translate(centre);
    const qreal scale = 0.3 + 0.7 * shown;
    painter.scale(scale, scale);
    painter.rotate(-30 * (1 - shown));
    painter.setOpacity(std::clamp(shown, 0.0, 1.0));
    paintTickedSymbol(painter, QStringLiteral("checkmark.seal.fill"), QRectF(-17, -17, 34, 34),
                      accent(scheme), inkOnGradient(scheme));
    painter.restore();
    // The two lines stand outside the saved state, so they show in full while the seal is still
    // arriving.
    const qreal left = 40 + 12;
    painter.setFont(OnboardingStyle::font(this, 15, QFont::DemiBold));
    painter.setPen(primaryInk(scheme));
    painter.drawText(QRectF(left, 2, width() - left, 20), Qt::AlignVCenter | Qt::AlignLeft,
                     onboardingText(OnboardingText::readyTitle, m_language));
    painter.setFont(OnboardingStyle::font(this, 11));
    painter.setPen(secondaryInk(scheme));
    painter.drawText(QRectF(left, 24, width() - left, 18), Qt::AlignVCenter | Qt::AlignLeft,
                     onboardingText(OnboardingText::readyDetail, m_language));
}
