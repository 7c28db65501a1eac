#include "Services/ApprovedScriptRunner.h"

#include "Models/WorkflowValidationError.h"
#include "Platform/ChildProcessDescriptors.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace {

QProcessEnvironment minimalEnvironment()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin"));
    // A locale name without a codeset means a legacy encoding on Linux; scripts get UTF-8.
    environment.insert(QStringLiteral("LANG"), QLocale::system().name() + QStringLiteral(".UTF-8"));
    return environment;
}

WorkflowStepError unsafePath()
{
    const WorkflowValidationError error(WorkflowValidationError::unsafeScriptPath);
    return WorkflowStepError(FailureReason(error.errorDescription(AppLanguage::japanese),
                                           error.errorDescription(AppLanguage::english)));
}

} // namespace

ApprovedScriptRunner::ApprovedScriptRunner(QString scriptsFolder, QObject* parent,
                                           std::chrono::milliseconds timeLimit,
                                           std::chrono::milliseconds killGrace)
    : QObject(parent), m_scriptsFolder(std::move(scriptsFolder)), m_timeLimit(timeLimit),
      m_killGrace(killGrace)
{}

ApprovedScriptRunner::~ApprovedScriptRunner()
{
    // Whatever still runs is killed and reaped here rather than left behind as a zombie.
    for (QProcess* process : findChildren<QProcess*>()) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
    }
}

int ApprovedScriptRunner::activeProcessCount() const
{
    return int(findChildren<QProcess*>().size());
}

std::optional<QString> ApprovedScriptRunner::resolve(const QString& relativePath) const
{
    const QString folder = QDir::cleanPath(m_scriptsFolder);
    const QString script = QDir::cleanPath(folder + QLatin1Char('/') + relativePath);
    if (!script.startsWith(folder + QLatin1Char('/'))) {
        return std::nullopt;
    }
    // The written path may stay inside while a symbolic link on the way leads out: judge where it really is.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QFileInfo real(QFileInfo(script).canonicalFilePath());
    if (realFolder.isEmpty() || real.filePath().isEmpty() ||
        !real.filePath().startsWith(realFolder + QLatin1Char('/')) || !real.isFile() ||
        !real.isExecutable()) {
        return std::nullopt;
    }
    return real.filePath();
}

void ApprovedScriptRunner::run(const QString& relativePath, const QString& query, Completion done)
{
    const auto program = resolve(relativePath);
    if (!program) {
        done(unsafePath());
        return;
    }
    struct State {
        Completion done;
        bool answered = false;
        void answer(std::optional<WorkflowStepError> result)
        {
            if (!answered) {
                answered = true;
                done(std::move(result));
            }
        }
    };
    auto state = std::make_shared<State>();
    state->done = std::move(done);

    auto* process = new QProcess(this);
    ChildProcessDescriptors::keepStandardOnly(*process);
    process->setProgram(*program);
    process->setArguments({query});
    process->setProcessEnvironment(minimalEnvironment());
    // Output nobody reads must not fill a pipe and stall the script.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    auto* grace = new QTimer(process);
    grace->setSingleShot(true);

    // Each handler answers last: the answer may show an alert and wait for it, and while it waits the
    // script may end and the process go with its timers. Nothing of the process is touched after it.
    connect(process, &QProcess::finished, this, [process, state](int exitCode, QProcess::ExitStatus status) {
        const bool succeeded = status == QProcess::NormalExit && exitCode == 0;
        process->deleteLater();
        state->answer(succeeded ? std::nullopt
                                : std::optional<WorkflowStepError>(WorkflowStepError::Code::executableLoad));
    });
    connect(process, &QProcess::errorOccurred, this, [process, state](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            // Qt's own words stay in the English form; the Japanese one is whole without them.
            const QString why = process->errorString();
            process->deleteLater();
            state->answer(WorkflowStepError(
                FailureTexts::reason(FailureText::stepScriptNotStarted, {FailureReason(QString(), why)})));
        }
    });
    connect(limit, &QTimer::timeout, this, [process, grace, state] {
        if (process->state() == QProcess::NotRunning) {
            return;
        }
        process->terminate();
        grace->start();
        state->answer(WorkflowStepError::Code::userCancelled);
    });
    connect(grace, &QTimer::timeout, this, [process] {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
        }
    });
    limit->start(m_timeLimit);
    grace->setInterval(m_killGrace);
    process->start();
}
