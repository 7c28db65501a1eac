#pragma once

#include "Platform/RunningApplications.h"

#include <memory>
#include <optional>

// The desktop's running applications, listed at most once during a search pass. Listing asks the
// display server about every window and reads each process's /proc entries; one keystroke needs
// the list twice (the quit rows, and the launcher's snapshot that opens documents in running
// applications), and both must see the same applications. Outside a pass, and for everything but
// the listing, each call goes to the desktop as before. A quit or a signal sent drops the held list.
class SearchPassRunningApplications : public RunningApplications {
public:
    explicit SearchPassRunningApplications(std::shared_ptr<RunningApplications> desktop);

    // Holds the first listing asked for until it ends; passes may nest (the outermost one counts).
    class Pass {
    public:
        explicit Pass(SearchPassRunningApplications& running);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        SearchPassRunningApplications& m_running;
    };

    QList<RunningApplication> runningApplications() override;
    std::optional<RunningApplication> frontmostApplication() override;
    QuitRequestResult requestQuit(qint32 processId) override;
    bool activate(quint32 window) override;
    bool isRunning(const RunningApplication& app) override;
    TerminateResult terminate(const RunningApplication& app, int signal) override;

private:
    std::shared_ptr<RunningApplications> m_desktop;
    int m_openPasses = 0;
    std::optional<QList<RunningApplication>> m_held;
};
