/*
 * Stacks a picture, a title and a description in a column and fills all three through
 * `setContent`. The symbol's name is kept because its picture is drawn in a fixed colour and has
 * to be made again when the palette changes.
 */
#include "Views/Shared/EmptyContentView.h"

#include "Views/Shared/SymbolIcons.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kEmptyContentSymbolSide = 40;

} // namespace

EmptyContentView::EmptyContentView(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    // This stretch and the equal one at the end share the spare height, which holds the group in
    // the middle.
    column->addStretch(1);
    m_picture = new QLabel;
    m_picture->setAlignment(Qt::AlignCenter);
    column->addWidget(m_picture);
    column->addSpacing(4);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("emptyContentTitle"));
    QFont title = m_title->font();
    // Relative to the label's own font: 12 points become 15.
    title.setPointSizeF(title.pointSizeF() * 1.25);
    title.setWeight(QFont::DemiBold);
    m_title->setFont(title);
    m_description = new QLabel;
    m_description->setObjectName(QStringLiteral("emptyContentDescription"));
    // A role rather than a colour, so this text follows a palette change without the redraw the
    // picture needs.
    m_description->setForegroundRole(QPalette::PlaceholderText);
    for (QLabel* text : {m_title, m_description}) {
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        text->setWordWrap(true);
        // The layout gives the label its parent, this view, which then owns it.
        column->addWidget(text);
    }
    column->addStretch(1);
}

void EmptyContentView::setContent(const QString& symbol, const QString& title, const QString& description)
{
    m_symbol = symbol;
    m_title->setText(title);
    m_description->setText(description);
    drawSymbol();
}

void EmptyContentView::drawSymbol()
{
    m_picture->setPixmap(SymbolIcons::tinted(m_symbol, palette().color(QPalette::PlaceholderText))
                             .pixmap(kEmptyContentSymbolSide, kEmptyContentSymbolSide));
}

void EmptyContentView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The symbol follows the secondary colour into and out of the dark.
    if (event->type() == QEvent::PaletteChange && !m_symbol.isEmpty()) {
        // Skipped until `setContent` has named a symbol, as there is nothing to tint before.
        drawSymbol();
    }
}
