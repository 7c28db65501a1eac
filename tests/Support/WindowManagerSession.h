#pragma once

// The window manager on a test's private X server. Header only, for the end-to-end tests and the
// views' tests that run on the xcb platform.

#include "Support/TemporaryHome.h"
#include "Support/X11Desktop.h"
#include "Support/XvfbSession.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace e2e {

// openbox on the test's X server: a window manager that keeps the desktop's window lists, which
// quitting, handing text over and activating windows go through.
class WindowManagerSession {
public:
    WindowManagerSession(const XvfbSession& x, const TemporaryHome& home) : m_display(x.display())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        env.insert("HOME", home.home());
        m_process.setProcessEnvironment(env);
        m_process.start("openbox", {"--sm-disable"});
    }
    ~WindowManagerSession()
    {
        m_process.terminate();
        m_process.waitForFinished(3000);
    }
    WindowManagerSession(const WindowManagerSession&) = delete;
    WindowManagerSession& operator=(const WindowManagerSession&) = delete;

    // True once the window manager has announced itself on the root window, so that windows shown
    // from now on are managed (waits up to `timeoutMs`).
    bool waitUntilRunning(int timeoutMs = 5000)
    {
        if (!m_process.waitForStarted(timeoutMs)) {
            return false; // openbox is installed by scripts/setup
        }
        return windowManagerAnnounced(m_display, timeoutMs);
    }

private:
    QString m_display;
    QProcess m_process;
};

} // namespace e2e
