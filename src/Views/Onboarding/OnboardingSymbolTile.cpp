/*
 * Paints a fixed-size rounded square with a centred symbol, choosing between a plain tinted pixmap
 * and a symbol with a separately drawn tick.
 */
#include "Views/Onboarding/OnboardingSymbolTile.h"

#include "Views/Onboarding/OnboardingStyle.h"

#include <QPainter>
#include <QPainterPath>

OnboardingSymbolTile::OnboardingSymbolTile(const QString& symbolName, int size, int symbolSize, qreal radius,
                                           QWidget* parent)
    : QWidget(parent), m_symbol(symbolName), m_symbolSize(symbolSize), m_radius(radius)
{
    setFixedSize(size, size);
}

void OnboardingSymbolTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Read again at every paint, so a palette change shows at the next repaint without any stored
    // colour to refresh.
    const ColorScheme scheme = OnboardingStyle::schemeOf(this);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(path, OnboardingStyle::faintFill(scheme));
    // Half of the leftover space goes on each side: a 28-pixel symbol in a 56-pixel tile starts at
    // 14.
    const QRectF symbolRect((width() - m_symbolSize) / 2.0, (height() - m_symbolSize) / 2.0, m_symbolSize,
                            m_symbolSize);
    // The filled tick symbols keep their tick visible.
    if (m_symbol.startsWith(QLatin1String("checkmark."))) {
        // The tick takes the ink meant for lying on the accent, which keeps it distinct from the
        // symbol around it.
        OnboardingStyle::paintTickedSymbol(painter, m_symbol, symbolRect, OnboardingStyle::accent(scheme),
                                           OnboardingStyle::inkOnGradient(scheme));
    } else {
        painter.drawPixmap(symbolRect.topLeft(),
                           OnboardingStyle::symbol(m_symbol, OnboardingStyle::accent(scheme), m_symbolSize));
    }
}
