/*
 * Caches the answer of a permission check and signals when it flips. The constructor asks once; if
 * changes are observed, two triggers then lead to `refresh`: the application becoming active and a
 * repeating timer. The timer ends once the answer is declared final, or never starts if it is
 * final already.
 */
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
    : AccessibilityPermissionMonitor(std::move(checker), {}, observesChanges, parent)
{}

AccessibilityPermissionMonitor::AccessibilityPermissionMonitor(std::function<bool()> checker,
                                                               std::function<bool()> answerIsFinal,
                                                               bool observesChanges, QObject* parent)
    : QObject(parent), m_checker(std::move(checker)), m_answerIsFinal(std::move(answerIsFinal)),
      m_isTrusted(m_checker && m_checker())
{
    if (!observesChanges) {
        return;
    }
    // With a plain QCoreApplication the cast gives null, and the timer alone drives the checks.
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
    if (!(m_answerIsFinal && m_answerIsFinal())) {
        m_timer.start();
    }
}

void AccessibilityPermissionMonitor::refresh()
{
    // Asked before the finality test, so the answer of the call that stops the timer is still
    // taken over below.
    const bool trusted = m_checker && m_checker();
    if (m_answerIsFinal && m_answerIsFinal()) {
        m_timer.stop();
    }
    if (trusted == m_isTrusted) {
        return;
    }
    // Stored before the signal, so a slot that reads `isTrusted` gets the new answer.
    m_isTrusted = trusted;
    emit isTrustedChanged();
}
