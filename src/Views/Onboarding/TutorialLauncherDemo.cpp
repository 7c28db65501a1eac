/*
 * Acts out a search in a painted launcher: a growing part of the query in a search field, then
 * result rows that fade in while rising. The loop's beats set how much is typed and how many rows
 * show; each row has an animated value of its own that heads for 1 or 0, and painting reads it.
 * The height calculation and the painting lay out the rows by the same steps, hidden ones
 * included, so the two must be changed together. Showing the widget resets everything before the
 * loop starts or the still picture is set, and hiding it stops the loop.
 */
#include "Views/Onboarding/TutorialLauncherDemo.h"

#include "Core/Graphemes.h"
#include "Core/TutorialTimeline.h"
#include "Views/Launcher/CandidateRow.h"
#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Onboarding/TutorialAnimatedValue.h"
#include "Views/Onboarding/TutorialDemoLoop.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/QuorlinVisualTheme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kLauncherDemoSpacing = 6;
// A row starts this far below its place and moves up as its value goes from 0 to 1.
constexpr int kLauncherDemoRise = 10;
} // namespace

// The query's length is counted in graphemes, the unit in which painting cuts the prefix, so a
// step of typing never splits a character made of several code units.
TutorialLauncherDemo::TutorialLauncherDemo(const QString& query, bool isPasted,
                                           QList<SearchCandidate> candidates, AppLanguage language,
                                           bool showsCard, std::function<bool()> reducesMotion,
                                           QWidget* parent)
    : QWidget(parent), m_query(query), m_queryLength(int(Graphemes::count(query))), m_pasted(isPasted),
      m_candidates(std::move(candidates)), m_language(language), m_showsCard(showsCard),
      m_reducesMotion(std::move(reducesMotion))
{
    setObjectName(QStringLiteral("tutorial-launcher-demo"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The rows are laid out for a given width, so the height has to be asked for through
    // heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // One value for each candidate, in the same order: both lists are read with the same index, so
    // they must stay equally long.
    for (int i = 0; i < m_candidates.size(); ++i) {
        m_rows.append(new TutorialAnimatedValue(this, 0));
    }
    m_loop = TutorialDemoLoop::playing<TutorialTimeline::LauncherState>(
        TutorialTimeline::launcherCycle(m_queryLength, m_pasted, int(m_candidates.size())),
        [this](const TutorialTimeline::Beat<TutorialTimeline::LauncherState>& beat) {
            m_typed = beat.state.typed;
            m_shownResults = beat.state.shownResults;
            for (int i = 0; i < m_rows.size(); ++i) {
                // Rows fill from the top: with two of three shown the targets are 1, 1 and 0.
                const double target = i < m_shownResults ? 1 : 0;
                if (m_rows.at(i)->target() != target) {
                    m_rows.at(i)->setTarget(target, beat.motion);
                }
            }
            // The typed text has no animated value behind it, so its change needs a repaint asked
            // for here.
            update();
        },
        this);
}

bool TutorialLauncherDemo::isLooping() const
{
    return m_loop->isRunning();
}

int TutorialLauncherDemo::contentWidth(int width) const
{
    return width - (m_showsCard ? 2 * OnboardingStyle::cardInset : 0);
}

int TutorialLauncherDemo::rowHeight(int index, int width) const
{
    // These arguments must match those in paintEvent, the selected first row included, or the
    // height reserved could differ from the height painted.
    const CandidateRow::Content content =
        CandidateRow::content(m_candidates.at(index), QIcon(), index == 0, true, m_language);
    return CandidateRow::layOut(content.title, content.tags, content.subtitle, true, width).height;
}

int TutorialLauncherDemo::heightForWidth(int width) const
{
    const int inner = contentWidth(width);
    int height = fieldHeight;
    // A gap goes before each row, the first one too, so three rows add 18 of spacing to their own
    // heights. With no candidates only the field's 44 remain, plus any card inset.
    for (int i = 0; i < m_candidates.size(); ++i) {
        height += kLauncherDemoSpacing + rowHeight(i, inner);
    }
    return height + (m_showsCard ? 2 * OnboardingStyle::cardInset : 0);
}

QSize TutorialLauncherDemo::sizeHint() const
{
    return {480, heightForWidth(480)};
}

QSize TutorialLauncherDemo::minimumSizeHint() const
{
    return {240, heightForWidth(480)};
}

void TutorialLauncherDemo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The counts and the row values are reset together, since painting takes the text from the one
    // and the rows from the other.
    m_typed = 0;
    m_shownResults = 0;
    for (TutorialAnimatedValue* row : m_rows) {
        row->setTarget(0, TutorialTimeline::Motion::none());
    }
    if (m_reducesMotion && m_reducesMotion()) {
        const auto still = TutorialTimeline::launcherStill(m_queryLength, int(m_candidates.size()));
        m_typed = still.typed;
        m_shownResults = still.shownResults;
        for (int i = 0; i < m_rows.size(); ++i) {
            // The rows jump to their places; a target with a motion would still play the rise.
            m_rows.at(i)->setTarget(i < m_shownResults ? 1 : 0, TutorialTimeline::Motion::none());
        }
        return;
    }
    m_loop->start();
}

void TutorialLauncherDemo::hideEvent(QHideEvent* event)
{
    m_loop->stop();
    QWidget::hideEvent(event);
}

// Static, with the font and colours taken from the widget passed in, so the field can be drawn
// without an instance of this class. The painter's state is put back at the end.
void TutorialLauncherDemo::paintSearchField(QPainter& painter, const QRectF& rect, const QString& text,
                                            bool isTyping, const QWidget* widget)
{
    using namespace OnboardingStyle;
    const ColorScheme scheme = schemeOf(widget);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, 12, 12);
    painter.fillPath(path, faintFill(scheme));
    qreal x = rect.left() + 14;
    painter.drawPixmap(QPointF(x, rect.center().y() - 9),
                       symbol("magnifyingglass", secondaryInk(scheme), 18));
    x += 18 + 8;
    const QFont textFont = OnboardingStyle::font(widget, 17, QFont::DemiBold);
    painter.setFont(textFont);
    painter.setPen(primaryInk(scheme));
    const QFontMetricsF metrics(textFont);
    // The 10 kept free at the end is the caret's gap of 8 and its width of 2. In a field 480 wide
    // the text starts at 14 + 18 + 8 = 40 and has 480 - 14 - 40 - 10 = 416 of room.
    const qreal room = rect.right() - 14 - x - 10;
    // Long text is cut on the left, so the end being typed stays in view next to the caret.
    const QString shown = CappedLines::line(text, textFont, int(room), Qt::ElideLeft);
    painter.drawText(QRectF(x, rect.top(), room, rect.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    // Measured on the cut text, not the full one, to put the caret right behind what is drawn. In
    // an empty field it stands where the text would begin.
    x += text.isEmpty() ? 0 : metrics.horizontalAdvance(shown) + 8;
    QColor caret = accent(scheme);
    caret.setAlphaF(isTyping ? 1.0f : 0.35f);
    painter.fillRect(QRectF(x, rect.center().y() - 9.5, 2, 19), caret);
    painter.restore();
}

void TutorialLauncherDemo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = OnboardingStyle::schemeOf(this);
    QRectF area(rect());
    if (m_showsCard) {
        OnboardingStyle::paintCard(painter, area, OnboardingStyle::cardRadius, scheme);
        const int inset = OnboardingStyle::cardInset;
        area.adjust(inset, inset, -inset, -inset);
    }
    paintSearchField(painter, QRectF(area.left(), area.top(), area.width(), fieldHeight),
                     Graphemes::prefix(m_query, m_typed), m_typed < m_queryLength, this);
    qreal y = area.top() + fieldHeight;
    const int width = int(area.width());
    for (int i = 0; i < m_candidates.size(); ++i) {
        y += kLauncherDemoSpacing;
        // The first row is drawn selected even while hidden, so its highlight fades in with it.
        const CandidateRow::Content content =
            CandidateRow::content(m_candidates.at(i), QIcon(), i == 0, true, m_language);
        const CandidateRow::TextLayout layout =
            CandidateRow::layOut(content.title, content.tags, content.subtitle, true, width);
        const double shown = std::clamp(m_rows.at(i)->value(), 0.0, 1.0);
        if (shown > 0) {
            painter.save();
            painter.setOpacity(shown);
            // The offset uses the unclamped value, unlike the opacity, so a value past 1 lifts the
            // row slightly above its place. At 0.5 the row is 5 below it.
            painter.translate(0, kLauncherDemoRise * (1 - m_rows.at(i)->value()));
            CandidateRow::paint(painter, QRect(int(area.left()), int(y), width, layout.height), content,
                                layout, scheme);
            painter.restore();
        }
        // Hidden rows move the position on as well, so the rows below them do not jump when one
        // appears.
        y += layout.height;
    }
}
