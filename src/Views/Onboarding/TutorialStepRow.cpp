/*
 * Paints a clickable row by hand from three inputs: the step, its mark and the button's text.
 * setMark stores a new mark and schedules a repaint, and paintEvent derives the colours, the
 * marker's content and the title's weight from it. widthNeeded uses the same two constants as the
 * painting, so the measured and the drawn title agree.
 */
#include "Views/Onboarding/TutorialStepRow.h"
#include "Views/Shared/FocusRing.h"

#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Shared/QuorlinVisualTheme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

TutorialStepRow::TutorialStepRow(FirstRunTutorialStep step, QWidget* parent)
    : QAbstractButton(parent), m_step(step)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TutorialStepRow::setMark(Mark mark)
{
    m_mark = mark;
    update();
}

namespace {
// Right edge of the circle, counted from the row's left side: the circle starts at 0.5 and is 27
// wide.
constexpr qreal kStepRowMarker = 27.5;
constexpr qreal kStepRowGap = 11;
} // namespace

QSize TutorialStepRow::sizeHint() const
{
    return {200, 36};
}

int TutorialStepRow::widthNeeded() const
{
    // Measured in DemiBold whatever the mark is, so the width still fits when the row becomes
    // current.
    const QFontMetricsF metrics(OnboardingStyle::font(this, 13, QFont::DemiBold));
    // A title 100.2 wide gives 27.5 + 11 + 100.2 = 138.7, rounded up to 139, plus 1 is 140.
    return int(std::ceil(kStepRowMarker + kStepRowGap + metrics.horizontalAdvance(text()))) + 1;
}

void TutorialStepRow::paintEvent(QPaintEvent*)
{
    using namespace OnboardingStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = schemeOf(this);
    // At the hinted height of 36 the top is (36 - 27) / 2 = 4.5, which centres the circle
    // vertically.
    const QRectF marker(0.5, (height() - 27) / 2.0, kStepRowMarker - 0.5, kStepRowMarker - 0.5);
    const bool upcoming = m_mark == Mark::upcoming;
    painter.setPen(Qt::NoPen);
    if (upcoming) {
        painter.setBrush(faintFill(scheme));
    } else {
        painter.setBrush(QuorlinVisualTheme::primaryActionGradient(scheme, marker));
    }
    painter.drawEllipse(marker);
    const QColor ink = upcoming ? secondaryInk(scheme) : inkOnGradient(scheme);
    if (m_mark == Mark::passed) {
        // The tick is 12 wide, so stepping back 6 from the centre on both axes centres it.
        painter.drawPixmap(QPointF(marker.center().x() - 6, marker.center().y() - 6),
                           symbol(QStringLiteral("checkmark"), ink, 12));
    } else {
        painter.setFont(OnboardingStyle::font(this, 11, QFont::Bold));
        painter.setPen(ink);
        painter.drawText(marker, Qt::AlignCenter, QString::number(int(m_step) + 1));
    }
    const bool current = m_mark == Mark::current;
    painter.setFont(OnboardingStyle::font(this, 13, current ? QFont::DemiBold : QFont::Normal));
    painter.setPen(current ? primaryInk(scheme) : secondaryInk(scheme));
    painter.drawText(
        QRectF(marker.right() + kStepRowGap, 0, width() - marker.right() - kStepRowGap, height()),
        Qt::AlignVCenter | Qt::AlignLeft, text());
    if (FocusRing::showsFocus(this)) {
        QuorlinVisualTheme::paintFocusRing(painter, QRectF(rect()), 9, scheme);
    }
}
