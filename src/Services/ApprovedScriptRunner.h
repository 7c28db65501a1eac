#pragma once

#include "Services/WorkflowStepError.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// Runs an executable the user placed in the Scripts folder, with the input text as its only
// argument, an environment of PATH and LANG only, its output thrown away, and a time limit.
// Never through a shell. Main thread; the process is watched through the event loop.
class ApprovedScriptRunner : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(std::optional<WorkflowStepError>)>;

    static constexpr std::chrono::milliseconds defaultTimeLimit{10000};
    // How long a script has to end after SIGTERM before it is killed.
    static constexpr std::chrono::milliseconds defaultKillGrace{2000};

    explicit ApprovedScriptRunner(QString scriptsFolder, QObject* parent = nullptr,
                                  std::chrono::milliseconds timeLimit = defaultTimeLimit,
                                  std::chrono::milliseconds killGrace = defaultKillGrace);
    ~ApprovedScriptRunner() override;

    // The script's real location, or absent when the path leaves the folder (also through a
    // symbolic link), names the folder itself, or is not an executable file.
    std::optional<QString> resolve(const QString& relativePath) const;

    // Calls `done` exactly once: no value on exit status 0; `executableLoad` on any other status or
    // a signal; `userCancelled` at the time limit (the script is sent SIGTERM, then SIGKILL after the
    // grace, and is always reaped); the launch's own message when it cannot start.
    void run(const QString& relativePath, const QString& query, Completion done);

    // Processes still being watched (running, or stopped and not yet reaped).
    int activeProcessCount() const;

private:
    QString m_scriptsFolder;
    std::chrono::milliseconds m_timeLimit;
    std::chrono::milliseconds m_killGrace;
};
