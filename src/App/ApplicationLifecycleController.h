#pragma once

#include "Models/AppLanguage.h"
#include "Platform/AlertPresenter.h"
#include "Platform/Linux/DataFolderLock.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class QWidget;
class SingleInstanceLock;

// Restarting the program: the plan handed to the waiting shell. The shell waits (about five
// seconds at most) for this process to end, then starts the program again with `exec`, so the
// program path only ever travels as an argument and is never parsed by a shell.
struct ApplicationRestartPlan {
    QString appURL;        // the program file, symbolic links resolved
    QString executableURL; // "/bin/sh"
    QStringList arguments;

    bool operator==(const ApplicationRestartPlan&) const = default;

    // The program file exists, is a regular file and may be executed.
    static bool bundleExists(const QString& path);
    // `programArguments` follow the program path, each as it is (argv[1] on).
    static ApplicationRestartPlan make(const QString& resolvedAppPath, qint64 currentProcessID,
                                       const QStringList& programArguments = {});
    static QString waitScript();
};

struct ApplicationLifecycleError {
    enum class Kind { invalidAppBundle, relaunchFailed };
    Kind kind;
    // The path for invalidAppBundle; for relaunchFailed the program that did not start, and the
    // system's error number saying why.
    QString value;
    int code = 0;

    QString description(AppLanguage language = AppLanguage::japanese) const;
};

enum class SingleInstanceLaunch {
    launch,
    // Another instance runs and was asked to come forward: start-up stops at once, the process ends.
    handedOver,
    // Another instance runs on the same data folder where this one cannot reach it (another login
    // or session): start-up stops, the user is told, the process ends with a failure.
    refused,
    // What is where the data folder's lock file belongs cannot be one (a link, a FIFO, a file this
    // user cannot open): start-up stops, the user is told which file it is and why, the process
    // ends with a failure.
    refusedLockFileUnusable,
};

// The process life cycle: one running instance, relaunch, and quitting after closing sheets.
namespace ApplicationLifecycleController {

// Takes the per-user instance lock and the data folder's. When another instance holds them, asks
// that one to come forward. Only a live program holding the data folder (or the runtime folder's
// lock file, and not answering) refuses the start: a lock file that cannot be made in the runtime
// folder starts without it, and says so in the log. `lock` stays owned by the caller for the life
// of the process when the answer is launch.
SingleInstanceLaunch continueLaunchingAsSingleInstance(const std::optional<QString>& bundleIdentifier,
                                                       SingleInstanceLock& lock);

// What a refused start tells the user: the data folder, and who holds it when its lock file says.
AlertRequest alreadyRunningAlert(const QString& dataFolder,
                                 const std::optional<DataFolderLock::Holder>& holder, AppLanguage language);

// What a start that would run, where Qt can open no display, tells the user: the display it was
// to open (empty: none named), and what to do.
AlertRequest displayUnreachableAlert(const QString& display, AppLanguage language);

// What a start refused for what is in the lock file's place tells the user: the file, by name, and
// what is wrong with it.
AlertRequest unusableLockFileAlert(const QString& lockFile, DataFolderLock::Unusable why,
                                   AppLanguage language);

// The program's command line as it was started (argv, Qt's own options such as -platform or
// -display among them, which QApplication takes out of its arguments), kept from main() before
// QApplication reads it. A restart starts the program with the same arguments: none of them acts
// once on data (no file or address to open), and the --ui-testing switches make the run a test
// run, which a restart keeps (no update check, no tutorial).
void rememberLaunchArguments(const QStringList& arguments);
// The arguments after the program path a restart passes on.
QStringList restartArguments();

// What a restart of `appPath` starts (the waiting shell, the program and its launch arguments), or
// the error when the program file is not usable.
std::variant<ApplicationRestartPlan, ApplicationLifecycleError> restartPlan(const QString& appPath);

// Starts the waiting shell and quits. Returns the error when the program file is not usable or
// the shell cannot be started; on success the event loop is asked to end and nothing is returned.
std::optional<ApplicationLifecycleError> restart(const QString& appPath);

// Ends every open sheet (window-modal dialog) of every window, deepest first, and every alert that
// belongs to no window: each answers as closed unanswered.
void endEverySheet();
// Ends every sheet and alert as `endEverySheet` does, then quits.
void terminateClosingSheets();
// Ends at most eight sheets attached to one window, each one's own sheets first.
void endSheets(QWidget* window);

} // namespace ApplicationLifecycleController
