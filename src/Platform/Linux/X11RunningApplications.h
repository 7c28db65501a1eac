#pragma once

#include "Platform/RunningApplications.h"

#include <memory>
#include <vector>

class X11Connection;

// Running applications from the window manager's client list (EWMH _NET_CLIENT_LIST and
// _NET_ACTIVE_WINDOW), with each window's _NET_WM_PID and WM_CLASS. A window shown from another
// machine has a process id that means nothing here, so it is never listed with one.
class X11RunningApplications : public RunningApplications {
public:
    // A null connection lists nothing. The resolver, when given, names the applications after
    // their desktop entries.
    explicit X11RunningApplications(std::shared_ptr<X11Connection> connection,
                                    DesktopEntryResolver resolver = {});

    QList<RunningApplication> runningApplications() override;
    std::optional<RunningApplication> frontmostApplication() override;
    QuitRequestResult requestQuit(qint32 processId) override;
    bool activate(quint32 window) override;
    bool isRunning(const RunningApplication& app) override;
    TerminateResult terminate(const RunningApplication& app, int signal) override;

private:
    // What one window tells about itself, read for many windows at once.
    struct WindowFacts;

    QList<quint32> clientWindows();
    quint32 activeWindow();
    std::vector<WindowFacts> factsOf(const QList<quint32>& windows);
    static RunningApplication describe(quint32 window, const WindowFacts& facts);
    bool isOrdinary(const WindowFacts& facts);
    bool supports(const char* atomName);
    bool sendClose(quint32 window);
    void finish(RunningApplication& app);

    std::shared_ptr<X11Connection> m_connection;
    DesktopEntryResolver m_resolver;
};
