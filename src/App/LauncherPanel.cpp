/*
 * Shapes the launcher's window and reports its moves; a new radius and a resize both end in
 * applyMask, which rebuilds the mask from the current size.
 */
#include "App/LauncherPanel.h"

#include <QPainterPath>
#include <QRegion>

LauncherPanel::LauncherPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setObjectName(QStringLiteral("QuorlinLauncherWindow"));
    setWindowTitle(QStringLiteral("Quorlin"));
}

void LauncherPanel::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    emit moved();
}

void LauncherPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The mask does not grow with the window: the old one would cut off the added part.
    applyMask();
}

void LauncherPanel::setCornerMask(qreal radius)
{
    if (radius == m_maskRadius) {
        return;
    }
    m_maskRadius = radius;
    applyMask();
}

void LauncherPanel::applyMask()
{
    if (m_maskRadius <= 0) {
        clearMask();
        return;
    }
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), m_maskRadius, m_maskRadius);
    // A region holds whole pixels, so the curve is flattened to a polygon with integer points.
    setMask(QRegion(card.toFillPolygon().toPolygon()));
}
