/*
 * Starts a program in a session of its own with posix_spawn and collects its exit later, so that
 * the caller never waits for it. start prepares the arguments, file actions and signal attributes,
 * spawns, and hands the process id to reapWhenDone. That function waits through the event loop
 * when called on the application's thread, and otherwise through a thread of its own. Either way
 * waitpid must run once the program ends, and the optional callback then gets the exit code.
 */
#include "Platform/Linux/DetachedProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Collects the program's exit, so that it leaves no zombie: told by the kernel through a process
// descriptor on the main thread's event loop, or else by a thread that waits for it.
int detachedProcessExitCode(int status)
{
    // A program that exits with 3 gives 3; one killed by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void reapWhenDone(pid_t pid, std::function<void(int)> ended)
{
    QCoreApplication* application = QCoreApplication::instance();
    // The descriptor is also -1 when the kernel refuses the call, so the waiting thread covers
    // that case too.
    const int descriptor = application && QThread::currentThread() == application->thread()
                               ? int(syscall(SYS_pidfd_open, pid, 0))
                               : -1;
    if (descriptor < 0) {
        QPointer<QCoreApplication> target(application);
        std::thread([pid, ended = std::move(ended), target] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (ended && target) {
                // Queued to the application object, so the callback runs on that object's thread
                // and not on this waiting one.
                QMetaObject::invokeMethod(
                    target, [ended, code = detachedProcessExitCode(status)] { ended(code); },
                    Qt::QueuedConnection);
            }
        }).detach();
        return;
    }
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [notifier, descriptor, pid, ended = std::move(ended)] {
                         int status = 0;
                         if (waitpid(pid, &status, WNOHANG) == 0) {
                             return; // not yet
                         }
                         // The notifier is switched off before its descriptor is closed, since the
                         // number may be reused at once. It is deleted later because this code
                         // runs inside its own signal.
                         notifier->setEnabled(false);
                         ::close(descriptor);
                         notifier->deleteLater();
                         if (ended) {
                             ended(detachedProcessExitCode(status));
                         }
                     });
}

} // namespace

namespace DetachedProcess {

std::optional<qint64> start(const QString& program, const QStringList& arguments,
                            const QString& workingDirectory)
{
    return start(program, arguments, workingDirectory, {});
}

std::optional<qint64> start(const QString& program, const QStringList& arguments,
                            const QString& workingDirectory, std::function<void(int exitCode)> ended)
{
    std::vector<QByteArray> texts;
    texts.reserve(std::size_t(arguments.size()) + 1);
    texts.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments) {
        texts.push_back(argument.toLocal8Bit());
    }
    std::vector<char*> argv;
    argv.reserve(texts.size() + 1);
    // argv points into the buffers of texts, which must stay alive and unchanged until posix_spawn
    // returns.
    for (QByteArray& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(workingDirectory);
    if (!folder.isEmpty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    }
    // The new program holds none of this one's files: only the standard input, output and error.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Signals this program ignores (a broken pipe, say) would stay ignored in the new one.
    sigset_t defaults;
    // The handling of SIGKILL and SIGSTOP cannot be changed, so they are taken out of the full
    // set.
    sigfillset(&defaults);
    sigdelset(&defaults, SIGKILL);
    sigdelset(&defaults, SIGSTOP);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t unblocked;
    // A signal mask is inherited as well; the empty set lets the new program receive signals that
    // are blocked here.
    sigemptyset(&unblocked);
    posix_spawnattr_setsigmask(&attributes, &unblocked);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        // posix_spawn returns its error instead of setting errno. It is stored after the clean-up
        // calls so that they cannot overwrite what the caller reads.
        errno = error;
        return std::nullopt;
    }
    reapWhenDone(pid, std::move(ended));
    return qint64(pid);
}

} // namespace DetachedProcess
