#include "Views/Onboarding/TutorialFilterDemo.h"

#include "Views/Launcher/CandidateRow.h"
#include "Views/Launcher/LauncherKindFilterBar.h"
#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Onboarding/TutorialAnimatedValue.h"
#include "Views/Onboarding/TutorialDemoLoop.h"
#include "Views/Onboarding/TutorialLauncherDemo.h"

#include <QLayout>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kFilterDemoSpacing = 6;
constexpr int kFilterDemoBarHeight = 30;
// The bar's own inset, which it reaches beyond the card's content on both sides, so that its chips
// line up with the search field as they do in the launcher.
constexpr int kFilterDemoBarOverhang = 20;
constexpr int kFilterDemoRise = 10;
constexpr int kFilterDemoNarrowInset = 4;
} // namespace

TutorialFilterDemo::TutorialFilterDemo(const QString& query, QList<SearchCandidate> candidates,
                                       AppLanguage language, std::function<bool()> reducesMotion,
                                       QWidget* parent)
    : QWidget(parent), m_query(query), m_candidates(std::move(candidates)), m_language(language),
      m_reducesMotion(std::move(reducesMotion))
{
    setObjectName(QStringLiteral("tutorial-filter-demo"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const SearchCandidate& candidate : m_candidates) {
        m_rows.append(new TutorialAnimatedValue(this, m_filter.allows(candidate) ? 1 : 0));
    }
    // The launcher's own bar, with no tags to list and nothing done with a file type or a tag.
    m_bar = new LauncherKindFilterBar(this);
    m_bar->setObjectName(QStringLiteral("tutorial-filter-bar"));
    m_bar->setFilter(m_filter, m_language);
    connect(m_bar, &LauncherKindFilterBar::kindToggled, this, &TutorialFilterDemo::toggle);
    m_loop = TutorialDemoLoop::playing<TutorialTimeline::FilterState>(
        TutorialTimeline::filterCycle(),
        [this](const TutorialTimeline::Beat<TutorialTimeline::FilterState>& beat) {
            // Both kinds go or come back whatever was clicked in between.
            for (const LauncherFilterKind kind : {LauncherFilterKind::file, LauncherFilterKind::folder}) {
                if (beat.state.fileKindsShown) {
                    m_filter.enabled.insert(kind);
                } else {
                    m_filter.enabled.erase(kind);
                }
            }
            followFilter(beat.motion);
        },
        this);
}

QSize TutorialFilterDemo::sizeHint() const
{
    return {480, contentHeight + 2 * OnboardingStyle::cardInset};
}

int TutorialFilterDemo::chipRowWidth() const
{
    return m_bar->minimumSizeHint().width() - 2 * kFilterDemoBarOverhang;
}

QSize TutorialFilterDemo::minimumSizeHint() const
{
    // The whole row of chips, as the menu chips never shrink; on a narrow page it may take the card's
    // own inset, all but a hairline's room.
    return {std::max(300, chipRowWidth() + 2 * kFilterDemoNarrowInset),
            contentHeight + 2 * OnboardingStyle::cardInset};
}

bool TutorialFilterDemo::isLooping() const
{
    return m_loop->isRunning();
}

void TutorialFilterDemo::toggle(LauncherFilterKind kind)
{
    // A plain switch: the launcher's own rules for files and folders do not apply to the picture.
    if (m_filter.enabled.count(kind)) {
        m_filter.enabled.erase(kind);
    } else {
        m_filter.enabled.insert(kind);
    }
    followFilter(TutorialTimeline::Motion::spring(0.4, 0.85));
}

void TutorialFilterDemo::followFilter(const TutorialTimeline::Motion& motion)
{
    m_bar->setFilter(m_filter, m_language);
    const bool still = m_reducesMotion && m_reducesMotion();
    for (int i = 0; i < m_candidates.size(); ++i) {
        const double target = m_filter.allows(m_candidates.at(i)) ? 1 : 0;
        if (m_rows.at(i)->target() != target) {
            m_rows.at(i)->setTarget(target, still ? TutorialTimeline::Motion::none() : motion);
        }
    }
    update();
}

void TutorialFilterDemo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_reducesMotion && m_reducesMotion()) {
        return;
    }
    m_loop->start();
}

void TutorialFilterDemo::hideEvent(QHideEvent* event)
{
    m_loop->stop();
    QWidget::hideEvent(event);
}

void TutorialFilterDemo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar reaches 20 beyond the card's content on both sides, past the card's own edge; it draws
    // nothing there but its inset, so it is cut at the edge and its inset shortened by as much: the
    // chips stand where the full bar puts them, and nothing of the bar lies outside this view. Where
    // the card is too narrow for the row of chips beside its content (the tutorial on a small
    // screen, or English words), the chips move out into the card's inset rather than be cut.
    const int inset = OnboardingStyle::cardInset;
    m_bar->setGeometry(0, inset + TutorialLauncherDemo::fieldHeight + kFilterDemoSpacing, width(),
                       kFilterDemoBarHeight);
    const int room = width() - chipRowWidth();
    const int side = std::max(kFilterDemoNarrowInset, std::min(inset, room / 2));
    m_bar->layout()->setContentsMargins(side, 0, side, 0);
}

void TutorialFilterDemo::paintEvent(QPaintEvent*)
{
    using namespace OnboardingStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = schemeOf(this);
    paintCard(painter, QRectF(rect()), cardRadius, scheme);
    const QRectF area = QRectF(rect()).adjusted(cardInset, cardInset, -cardInset, -cardInset);
    TutorialLauncherDemo::paintSearchField(
        painter, QRectF(area.left(), area.top(), area.width(), TutorialLauncherDemo::fieldHeight), m_query,
        false, this);

    // The rows the chips allow; one leaving lets the rows below move up.
    qreal y = area.top() + TutorialLauncherDemo::fieldHeight + kFilterDemoSpacing + kFilterDemoBarHeight;
    const int width = int(area.width());
    painter.save();
    painter.setClipRect(area.adjusted(-2, 0, 2, 0));
    for (int i = 0; i < m_candidates.size(); ++i) {
        const double shown = std::clamp(m_rows.at(i)->value(), 0.0, 1.0);
        const CandidateRow::Content content =
            CandidateRow::content(m_candidates.at(i), QIcon(), false, true, m_language);
        const CandidateRow::TextLayout layout =
            CandidateRow::layOut(content.title, content.tags, content.subtitle, true, width);
        if (shown > 0) {
            painter.save();
            painter.setOpacity(shown);
            painter.translate(0, -kFilterDemoRise * (1 - shown));
            CandidateRow::paint(painter,
                                QRect(int(area.left()), int(y + kFilterDemoSpacing), width, layout.height),
                                content, layout, scheme);
            painter.restore();
        }
        y += (kFilterDemoSpacing + layout.height) * shown;
    }
    painter.restore();
}
