/*
 * A count of open passes decides whether a listing is fetched anew or served from m_held, which
 * the last closing pass, a quit request or a signal empties.
 */
#include "Services/SearchPassRunningApplications.h"

SearchPassRunningApplications::SearchPassRunningApplications(std::shared_ptr<RunningApplications> desktop)
    : m_desktop(std::move(desktop))
{}

SearchPassRunningApplications::Pass::Pass(SearchPassRunningApplications& running) : m_running(running)
{
    // Plain, unlocked counter: passes and listings must stay on one thread.
    ++m_running.m_openPasses;
}

SearchPassRunningApplications::Pass::~Pass()
{
    // With two nested passes the count goes 2, 1, 0, and the list survives the inner one's end.
    if (--m_running.m_openPasses == 0) {
        m_running.m_held.reset();
    }
}

QList<RunningApplication> SearchPassRunningApplications::runningApplications()
{
    if (m_openPasses == 0) {
        return m_desktop->runningApplications();
    }
    // Tests the optional, not the list: an empty listing is held too and not asked for again.
    if (!m_held) {
        m_held = m_desktop->runningApplications();
    }
    return *m_held;
}

std::optional<RunningApplication> SearchPassRunningApplications::frontmostApplication()
{
    return m_desktop->frontmostApplication();
}

QuitRequestResult SearchPassRunningApplications::requestQuit(qint32 processId)
{
    m_held.reset();
    return m_desktop->requestQuit(processId);
}

bool SearchPassRunningApplications::activate(quint32 window)
{
    return m_desktop->activate(window);
}

bool SearchPassRunningApplications::isRunning(const RunningApplication& app)
{
    return m_desktop->isRunning(app);
}

TerminateResult SearchPassRunningApplications::terminate(const RunningApplication& app, int signal)
{
    // Dropped whatever the result; the next listing in an open pass fills it afresh.
    m_held.reset();
    return m_desktop->terminate(app, signal);
}
