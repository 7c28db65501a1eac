#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// How the running program is signed. Nothing here signs it, so on this platform the answer is
// `unknown`; the help sheet only speaks of the changing signature of an ad-hoc build.
enum class CodeSignatureKind { adHoc, certificate, unknown };

namespace CodeSignatureInspector {
CodeSignatureKind current();
} // namespace CodeSignatureInspector

// Whether this program may send keys to other programs now (an X11 session with XTEST), kept
// current while it runs: every 1.5 seconds and whenever the program becomes active, for as long as
// the answer can change. Views follow `isTrustedChanged`, which fires only when the answer changes.
// Main thread.
class AccessibilityPermissionMonitor : public QObject {
    Q_OBJECT

public:
    static constexpr int kRecheckMilliseconds = 1500;

    AccessibilityPermissionMonitor(std::function<bool()> checker, bool observesChanges,
                                   QObject* parent = nullptr);
    // `answerIsFinal` says when the checker's answer can no longer change: from then on nothing
    // asks it again on a timer, so an idle program is not woken for an answer known in advance.
    AccessibilityPermissionMonitor(std::function<bool()> checker, std::function<bool()> answerIsFinal,
                                   bool observesChanges, QObject* parent = nullptr);

    bool isTrusted() const { return m_isTrusted; }
    // Asks again; announces only a change.
    void refresh();

signals:
    void isTrustedChanged();

private:
    std::function<bool()> m_checker;
    std::function<bool()> m_answerIsFinal;
    bool m_isTrusted;
    QTimer m_timer;
};
