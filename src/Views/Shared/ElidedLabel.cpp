/*
 * Keeps the whole text apart from the text the base label draws, and fits the drawn one again
 * whenever the text, the line limit, the width, the font or the style changes. Each of these ends
 * in `relayout`, which takes the fitting lines from `CappedLines` and sets the cut flag, the
 * tooltip and the drawn text together. The hinted widths come from the stored text, not the drawn
 * one, so a label once cut still asks for its full width.
 */
#include "Views/Shared/ElidedLabel.h"

#include "Core/TextShape.h"
#include "Views/Shared/CappedLines.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent, Qt::TextElideMode mode)
    : QLabel(parent), m_mode(mode)
{
    setTextFormat(Qt::PlainText);
    // The line breaks are put in by `relayout`; wrapping by the base label as well would break
    // those lines a second time.
    setWordWrap(false);
    // Takes the room it is given and never widens its window for a long name.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

namespace {
// Wider than any screen: a label never shows more of its text than this many pixels hold.
constexpr int kWidestElidedLine = 8192;
} // namespace

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    // Cut before anything measures it, since `sizeHint` takes the width of this whole string.
    m_line = TextShape::shownPart(text, kWidestElidedLine);
    m_line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    setAccessibleName(m_line);
    relayout();
    // Needed even where the drawn text stays the same: two long names can be cut to the same few
    // letters and still ask for different widths.
    updateGeometry();
}

void ElidedLabel::setMaximumLines(int lines)
{
    // Zero or less counts as one line.
    m_maximumLines = std::max(1, lines);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(m_maximumLines > 1);
    setSizePolicy(policy);
    relayout();
    updateGeometry();
}

void ElidedLabel::setToolTipAlways(bool always)
{
    m_toolTipAlways = always;
    relayout();
}

int ElidedLabel::textRoom(int width) const
{
    const QMargins margins = contentsMargins();
    return width - margins.left() - margins.right() - 2 * margin();
}

int ElidedLabel::heightOf(const QStringList& lines) const
{
    const QMargins margins = contentsMargins();
    // No lines are measured as one space, so an empty label keeps the height of a line;
    // `minimumSizeHint` relies on this.
    const QString text = lines.isEmpty() ? QStringLiteral(" ") : lines.join(QLatin1Char('\n'));
    return fontMetrics()
               .boundingRect(QRect(0, 0, kWidestElidedLine, kWidestElidedLine), Qt::AlignLeft, text)
               .height() +
           margins.top() + margins.bottom() + 2 * margin();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // The inverse of `textRoom` with one pixel to spare: a text of 80 with a margin of 2 and no
    // contents margins asks for 85, which leaves it 81.
    const int width =
        fontMetrics().horizontalAdvance(m_line) + 2 * margin() + margins.left() + margins.right() + 1;
    if (m_maximumLines > 1) {
        return {width, heightForWidth(width)};
    }
    return {width, QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("M…")) + 2 * margin() + margins.left() +
                      margins.right();
    const int height = m_maximumLines > 1 ? heightOf({}) : QLabel::minimumSizeHint().height();
    // A text narrower than "M…" asks only for its own width.
    return {std::min(width, sizeHint().width()), height};
}

bool ElidedLabel::hasHeightForWidth() const
{
    return m_maximumLines > 1;
}

int ElidedLabel::heightForWidth(int width) const
{
    if (m_maximumLines <= 1) {
        return QLabel::heightForWidth(width);
    }
    return heightOf(CappedLines::lines(m_full, font(), textRoom(width), m_maximumLines, m_mode).lines);
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Counted before `relayout` replaces the drawn text; a new layout pass is asked for only when
    // the number of lines changes, not at each pixel of a resize.
    const qsizetype linesBefore = text().count(QLatin1Char('\n'));
    relayout();
    if (m_maximumLines > 1 && text().count(QLatin1Char('\n')) != linesBefore) {
        updateGeometry(); // fewer or more lines at this width: the layout gives another height
    }
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        relayout();
        updateGeometry();
    }
}

void ElidedLabel::relayout()
{
    // Margins wider than the label would make the room negative, hence the floor of zero.
    const CappedLines::Shown shown =
        CappedLines::lines(m_full, font(), std::max(0, textRoom(width())), m_maximumLines, m_mode);
    m_elided = shown.isCut;
    setToolTip(CappedLines::toolTip(m_full, shown.isCut || m_toolTipAlways));
    const QString joined = shown.lines.join(QLatin1Char('\n'));
    if (text() != joined) {
        QLabel::setText(joined);
    }
}
