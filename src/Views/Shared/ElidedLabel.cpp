#include "Views/Shared/ElidedLabel.h"

#include "Core/TextShape.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent, Qt::TextElideMode mode)
    : QLabel(parent), m_mode(mode)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // Takes the room it is given and never widens its window for a long name.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

namespace {
// Wider than any screen: a label never shows more of its text than this many pixels hold.
constexpr int kWidestElidedLine = 8192;
// A tooltip is wrapped text: it shows this much of a longer text.
constexpr qsizetype kLongestElidedToolTip = 2000;
} // namespace

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    m_line = TextShape::shownPart(text, kWidestElidedLine);
    m_line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    setAccessibleName(m_line);
    relayout();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width =
        fontMetrics().horizontalAdvance(m_line) + 2 * margin() + margins.left() + margins.right() + 1;
    return {width, QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("M…")) + 2 * margin() + margins.left() +
                      margins.right();
    return {std::min(width, sizeHint().width()), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    relayout();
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
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(m_line, m_mode, std::max(0, room));
    m_elided = shown != m_line || m_line.size() != m_full.size();
    QString tip;
    if (m_elided) {
        tip = m_full.size() <= kLongestElidedToolTip
                  ? m_full
                  : TextShape::cutToUnits(m_full, kLongestElidedToolTip) + QChar(0x2026);
    }
    setToolTip(tip);
    if (text() != shown) {
        QLabel::setText(shown);
    }
}
