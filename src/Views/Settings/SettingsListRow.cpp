/*
 * Builds and paints one clickable row of a settings list out of child widgets: a picture, two
 * eliding labels and a strip of markers. The constructor lays them out, markers and the selection
 * are set afterwards, and each repaint draws the background from the selection flag. A resize
 * works out anew whether the row needs a tooltip for cut text.
 */
#include "Views/Settings/SettingsListRow.h"

#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

SettingsListRow::SettingsListRow(QWidget* picture, const QString& title, const QString& caption,
                                 QWidget* parent)
    : QAbstractButton(parent), m_captionText(caption)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(11);
    picture->setParent(this);
    // The picture and both texts let the mouse through, so that a click on them reaches the button
    // itself.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(picture);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new ElidedLabel(title, this);
    auto* titleLabel = m_title;
    QFont bold = titleLabel->font();
    bold.setWeight(QFont::DemiBold);
    titleLabel->setFont(bold);
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel->setMinimumWidth(0);
    texts->addWidget(titleLabel);
    m_caption = new ElidedLabel(caption, this);
    m_caption->setForegroundRole(QPalette::PlaceholderText);
    QFont small = m_caption->font();
    // Scales the inherited size: a 10 pt font gives an 8.5 pt caption.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_caption->setFont(small);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_caption);
    row->addLayout(texts, 1);
    m_markers = new QHBoxLayout;
    m_markers->setSpacing(4);
    row->addLayout(m_markers);
    elide();
}

void SettingsListRow::setSelected(bool selected)
{
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

// The colour is taken from the palette now and fixed in the pixmap. Unlike the texts, the label
// keeps its mouse events, as its own tooltip needs them.
void SettingsListRow::addMarker(const QString& symbol, const QString& tooltip)
{
    auto* marker = new QLabel(this);
    marker->setPixmap(SymbolIcons::icon(symbol, palette().color(QPalette::PlaceholderText)).pixmap(12, 12));
    marker->setToolTip(tooltip);
    m_markers->addWidget(marker);
}

// The width is a constant, so a long title doesn't ask for a wider row; the height follows the
// layout.
QSize SettingsListRow::sizeHint() const
{
    return QSize(200, layout()->sizeHint().height());
}

void SettingsListRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QuorlinVisualTheme::paintSelectionRow(painter, QRectF(rect()), m_selected, 9, std::nullopt,
                                          ColorSchemes::fromPalette(palette()));
}

void SettingsListRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    elide();
}

void SettingsListRow::elide()
{
    // The labels let the pointer through to the row, so the row shows what they cut.
    const auto cut = [](const ElidedLabel* label) {
        // A 240-pixel text in a 180-pixel label counts as cut; an exact fit doesn't.
        return label->fontMetrics().horizontalAdvance(label->fullText()) > label->contentsRect().width();
    };
    // One cut label is enough to show both full texts, and the empty string removes the tooltip
    // once both fit again.
    setToolTip(cut(m_title) || cut(m_caption) ? m_title->fullText() + QLatin1Char('\n') + m_captionText
                                              : QString());
}
