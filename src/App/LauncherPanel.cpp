#include "App/LauncherPanel.h"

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
