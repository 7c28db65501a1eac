#pragma once

#include "Platform/RunningApplications.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <utility>

// Running applications set by the test; every request is recorded and answered as configured.
class FakeRunningApplications : public RunningApplications {
public:
    QList<RunningApplication> applications;
    std::optional<RunningApplication> frontmost;
    // A quit request for a listed process answers `requested` unless set otherwise here.
    QHash<qint32, QuitRequestResult> quitResults;
    // Processes listed here count as ended; every other listed one runs.
    QList<qint32> endedProcesses;
    TerminateResult terminateResult = TerminateResult::signalled;
    bool activationSucceeds = true;

    QList<qint32> quitRequests;
    QList<quint32> activations;
    QList<std::pair<qint32, int>> terminations; // process id, signal
    int listings = 0;                           // how often the applications were listed

    QList<RunningApplication> runningApplications() override
    {
        ++listings;
        return applications;
    }
    std::optional<RunningApplication> frontmostApplication() override { return frontmost; }
    QuitRequestResult requestQuit(qint32 processId) override
    {
        quitRequests.append(processId);
        const bool listed =
            std::any_of(applications.cbegin(), applications.cend(),
                        [processId](const RunningApplication& app) { return app.processId == processId; });
        return quitResults.value(processId,
                                 listed ? QuitRequestResult::requested : QuitRequestResult::notRunning);
    }
    bool activate(quint32 window) override
    {
        activations.append(window);
        return activationSucceeds;
    }
    bool isRunning(const RunningApplication& app) override { return !endedProcesses.contains(app.processId); }
    TerminateResult terminate(const RunningApplication& app, int signal) override
    {
        terminations.append({app.processId, signal});
        return terminateResult;
    }
};
