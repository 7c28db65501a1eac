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
#include <array>
#include <utility>

namespace {
constexpr int kFilterDemoSpacing = 6;
constexpr int kFilterDemoBarHeight = 30;
constexpr int kFilterDemoRise = 10;
constexpr int kFilterDemoNarrowInset = 4;
// The gap between chips and the room inside each, from the launcher's own to the closest, a pixel
// at a time so that the row closes up no more than the card needs.
constexpr std::array<std::pair<int, int>, 6> kFilterDemoClosings = {
    {{6, 10}, {5, 9}, {4, 8}, {3, 7}, {3, 6}, {3, 5}}};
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
    m_bar->installEventFilter(this);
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

LauncherKindFilterBar::Spacing TutorialFilterDemo::barSpacing() const
{
    // The chips begin where the card's content does, under the search field, as they do under the
    // launcher's field; the row may reach into the card's inset on the right. Where the card is
    // narrower than the row the launcher sets out (the tutorial on a small screen), the chips close
    // up before they leave the content's edge, and only the closest row moves out into the left
    // inset too. Their words are never cut.
    const int inset = OnboardingStyle::cardInset;
    LauncherKindFilterBar::Spacing spacing;
    for (const auto& [gap, padding] : kFilterDemoClosings) {
        spacing = {inset, kFilterDemoNarrowInset, gap, padding};
        const int room = width() - m_bar->widthNeeded(spacing);
        if (room >= 0) {
            spacing.right += std::min(room, inset - kFilterDemoNarrowInset);
            return spacing;
        }
    }
    spacing.left = std::max(kFilterDemoNarrowInset, inset + width() - m_bar->widthNeeded(spacing));
    return spacing;
}

QSize TutorialFilterDemo::minimumSizeHint() const
{
    // The whole row of chips at its closest, as no chip shrinks, all but a hairline of the card's
    // inset beside it.
    const auto& [gap, padding] = kFilterDemoClosings.back();
    const int chips = m_bar->widthNeeded({kFilterDemoNarrowInset, kFilterDemoNarrowInset, gap, padding});
    return {std::max(300, chips), contentHeight + 2 * OnboardingStyle::cardInset};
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
    placeBar();
}

bool TutorialFilterDemo::eventFilter(QObject* watched, QEvent* event)
{
    // The chips' words (language, font) change the room the row needs.
    if (watched == m_bar && event->type() == QEvent::LayoutRequest) {
        placeBar();
    }
    return QWidget::eventFilter(watched, event);
}

void TutorialFilterDemo::placeBar()
{
    // The bar reaches 20 beyond the card's content on both sides, past the card's own edge; it draws
    // nothing there but its inset, so it is cut at the edge and its inset shortened by as much.
    const int inset = OnboardingStyle::cardInset;
    m_bar->setGeometry(0, inset + TutorialLauncherDemo::fieldHeight + kFilterDemoSpacing, width(),
                       kFilterDemoBarHeight);
    m_bar->setSpacing(barSpacing());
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
