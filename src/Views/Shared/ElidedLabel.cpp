#include "Views/Shared/ElidedLabel.h"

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

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    setAccessibleName(oneLine());
    relayout();
    updateGeometry();
}

QString ElidedLabel::oneLine() const
{
    QString line = m_full;
    return line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width =
        fontMetrics().horizontalAdvance(oneLine()) + 2 * margin() + margins.left() + margins.right() + 1;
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
    const QString line = oneLine();
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(line, m_mode, std::max(0, room));
    m_elided = shown != line;
    setToolTip(m_elided ? m_full : QString());
    if (text() != shown) {
        QLabel::setText(shown);
    }
}
