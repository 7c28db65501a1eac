/*
 * Lays out an icon beside a title and keeps the icon in step with the symbol and the palette. The
 * icon is a pixmap with its colour drawn in, so a new symbol or a palette change goes through
 * refreshIcon to render it again.
 */
#include "Views/Builder/InspectorHeader.h"

#include "Views/Shared/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

InspectorHeader::InspectorHeader(const QString& title, const QString& symbol, QWidget* parent)
    : QWidget(parent), m_symbol(symbol)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_icon = new QLabel;
    row->addWidget(m_icon);
    m_title = new QLabel(title);
    m_title->setTextFormat(Qt::PlainText);
    QFont font = m_title->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    row->addWidget(m_title);
    row->addStretch();
    // Needs both labels: the title's font sets the icon's size.
    refreshIcon();
}

QString InspectorHeader::title() const
{
    return m_title->text();
}

void InspectorHeader::setSymbol(const QString& symbol)
{
    if (symbol != m_symbol) {
        m_symbol = symbol;
        refreshIcon();
    }
}

void InspectorHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        refreshIcon();
    }
}

void InspectorHeader::refreshIcon()
{
    // The icon is a square as high as one line of the enlarged title.
    const int side = QFontMetrics(m_title->font()).height();
    m_icon->setPixmap(
        SymbolIcons::tinted(m_symbol, palette().color(QPalette::WindowText)).pixmap(side, side));
}
