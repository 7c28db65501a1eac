#include "Services/AccessibilityPermissionMonitor.h"

#include <QGuiApplication>

namespace CodeSignatureInspector {

CodeSignatureKind current()
{
    return CodeSignatureKind::unknown;
}

} // namespace CodeSignatureInspector

AccessibilityPermissionMonitor::AccessibilityPermissionMonitor(std::function<bool()> checker,
                                                               bool observesChanges, QObject* parent)
    : QObject(parent), m_checker(std::move(checker)), m_isTrusted(m_checker && m_checker())
{
    if (!observesChanges) {
        return;
    }
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // After the activation has been handled, not inside it.
        connect(
            application, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    refresh();
                }
            },
            Qt::QueuedConnection);
    }
    m_timer.setInterval(kRecheckMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &AccessibilityPermissionMonitor::refresh);
    m_timer.start();
}

void AccessibilityPermissionMonitor::refresh()
{
    const bool trusted = m_checker && m_checker();
    if (trusted == m_isTrusted) {
        return;
    }
    m_isTrusted = trusted;
    emit isTrustedChanged();
}
