#include "Views/Onboarding/TutorialFilterDemo.h"

#include "Views/Launcher/CandidateRow.h"
#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Onboarding/OnboardingText.h"
#include "Views/Onboarding/TutorialAnimatedValue.h"
#include "Views/Onboarding/TutorialCard.h"
#include "Views/Onboarding/TutorialDemoLoop.h"
#include "Views/Onboarding/TutorialLauncherDemo.h"
#include "Views/Shared/QuorlinVisualTheme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <iterator>

namespace {
constexpr int kFilterDemoSpacing = 6;
constexpr int kChipBarHeight = 30;
constexpr int kChipHeight = 24;
constexpr int kFilterDemoRise = 10;
constexpr int kChipMark = 14;

// How a chip is set out: its text's size, the room before its mark, between the mark and the text
// and after the text, and the gap to the next chip. The first is the full size; where the card is
// narrower than the row of chips, they come closer together, then their texts get smaller, so that
// the last one stays whole inside the card.
struct FilterChipMeasure {
    int fontPixels;
    qreal leading;
    qreal markGap;
    qreal trailing;
    qreal gap;
};
constexpr FilterChipMeasure kFilterChipMeasures[] = {
    {12, 10, 6, 12, 6}, {12, 8, 5, 9, 4}, {11, 7, 4, 8, 3}, {10, 6, 4, 7, 3}};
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

QSize TutorialFilterDemo::minimumSizeHint() const
{
    // The row of chips at its closest.
    const int chips = int(std::ceil(chipRowWidth(std::size(kFilterChipMeasures) - 1)));
    return {std::max(300, chips + 2 * OnboardingStyle::cardInset),
            contentHeight + 2 * OnboardingStyle::cardInset};
}

qreal TutorialFilterDemo::chipRowWidth(std::size_t measure) const
{
    const FilterChipMeasure& m = kFilterChipMeasures[measure];
    const QFontMetricsF metrics(OnboardingStyle::font(this, m.fontPixels, QFont::DemiBold));
    qreal width = 0;
    for (const LauncherFilterKind each : allLauncherFilterKinds()) {
        width += (width > 0 ? m.gap : 0) + m.leading + kChipMark + m.markGap +
                 std::ceil(metrics.horizontalAdvance(chipTitle(each))) + m.trailing;
    }
    return width;
}

std::size_t TutorialFilterDemo::chipMeasure() const
{
    const qreal room = width() - 2 * OnboardingStyle::cardInset;
    for (std::size_t measure = 0; measure + 1 < std::size(kFilterChipMeasures); ++measure) {
        if (chipRowWidth(measure) <= room) {
            return measure;
        }
    }
    return std::size(kFilterChipMeasures) - 1;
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

QString TutorialFilterDemo::chipTitle(LauncherFilterKind kind) const
{
    switch (kind) {
    case LauncherFilterKind::website:
        return onboardingText(OnboardingText::chipWebsite, m_language);
    case LauncherFilterKind::application:
        return onboardingText(OnboardingText::chipApplication, m_language);
    case LauncherFilterKind::command:
        return onboardingText(OnboardingText::chipCommand, m_language);
    case LauncherFilterKind::file:
        return onboardingText(OnboardingText::chipFile, m_language);
    case LauncherFilterKind::folder:
        return onboardingText(OnboardingText::chipFolder, m_language);
    }
    return {};
}

QRectF TutorialFilterDemo::chipRect(LauncherFilterKind kind) const
{
    const FilterChipMeasure& m = kFilterChipMeasures[chipMeasure()];
    const QFontMetricsF metrics(OnboardingStyle::font(this, m.fontPixels, QFont::DemiBold));
    const int inset = OnboardingStyle::cardInset;
    qreal x = inset;
    const qreal top =
        inset + TutorialLauncherDemo::fieldHeight + kFilterDemoSpacing + (kChipBarHeight - kChipHeight) / 2.0;
    for (const LauncherFilterKind each : allLauncherFilterKinds()) {
        const qreal width = m.leading + kChipMark + m.markGap +
                            std::ceil(metrics.horizontalAdvance(chipTitle(each))) + m.trailing;
        if (each == kind) {
            return {x, top, width, kChipHeight};
        }
        x += width + m.gap;
    }
    return {};
}

void TutorialFilterDemo::mousePressEvent(QMouseEvent* event)
{
    for (const LauncherFilterKind kind : allLauncherFilterKinds()) {
        if (chipRect(kind).contains(event->position())) {
            toggle(kind);
            return;
        }
    }
    QWidget::mousePressEvent(event);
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

    // The chips: tinted while on, faint while off.
    const FilterChipMeasure& measure = kFilterChipMeasures[chipMeasure()];
    const QFont chipFont = OnboardingStyle::font(this, measure.fontPixels, QFont::DemiBold);
    for (const LauncherFilterKind kind : allLauncherFilterKinds()) {
        const QRectF chip = chipRect(kind);
        const bool on = m_filter.enabled.count(kind) > 0;
        const std::optional<CandidateTint> role = tint(kind);
        const QColor tintColor = role ? QuorlinVisualTheme::kindTint(*role, scheme) : primaryInk(scheme);
        QPainterPath path;
        path.addRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), chip.height() / 2, chip.height() / 2);
        QColor fill = tintColor;
        fill.setAlphaF(on ? 0.16f : 0.0f);
        painter.fillPath(path, on ? fill : faintFill(scheme));
        QColor outline = on ? tintColor : hairline(scheme);
        if (on) {
            outline.setAlphaF(0.45f);
        }
        painter.setPen(QPen(outline, 1));
        painter.drawPath(path);
        const QColor ink = on ? tintColor : secondaryInk(scheme);
        const QRectF mark(chip.left() + measure.leading, chip.center().y() - kChipMark / 2.0, kChipMark,
                          kChipMark);
        if (on) {
            paintTickedSymbol(painter, QStringLiteral("checkmark.circle.fill"), mark, ink, QColor(Qt::white));
        } else {
            painter.drawPixmap(mark.topLeft(), symbol(QStringLiteral("circle"), ink, kChipMark));
        }
        painter.setFont(chipFont);
        painter.setPen(ink);
        painter.drawText(chip.adjusted(measure.leading + kChipMark + measure.markGap, 0, 0, 0),
                         Qt::AlignVCenter | Qt::AlignLeft, chipTitle(kind));
    }

    // The rows the chips allow; one leaving lets the rows below move up.
    qreal y = area.top() + TutorialLauncherDemo::fieldHeight + kFilterDemoSpacing + kChipBarHeight;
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
