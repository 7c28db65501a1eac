/*
 * Decides whether a starting process may go on, words the alerts for a start that may not, and
 * restarts or quits the running program. The launch decision rests on the lock passed in by the
 * caller and ends in one of four outcomes, two of which have an alert built here. A restart checks
 * the program file, builds a shell command from it and the remembered launch arguments, starts
 * that shell detached, and only then closes open dialogs and ends the event loop. The remembered
 * arguments are the one piece of state kept here, so they must be stored before a restart is
 * planned; otherwise the program comes back without them.
 */
#include "App/ApplicationLifecycleController.h"

#include "Models/FailureReason.h"
#include "Models/FileProblem.h"
#include "Models/InterfaceText.h"

#include "Platform/Linux/DetachedProcess.h"
#include "Platform/Linux/SingleInstanceLock.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <cerrno>

#include <unistd.h>

namespace {

// POSIX sh: a counted loop (no brace ranges, which plain sh does not expand), up to 100 tests
// 0.05 s apart; then `exec "$@"` starts the program with its arguments exactly as passed.
const char kWaitScript[] = "old_pid=\"$1\"\n"
                           "shift\n"
                           "i=0\n"
                           "while [ \"$i\" -lt 100 ]; do\n"
                           "    if ! kill -0 \"$old_pid\" 2>/dev/null; then\n"
                           "        exec \"$@\"\n"
                           "    fi\n"
                           "    sleep 0.05\n"
                           "    i=$((i + 1))\n"
                           "done\n"
                           "exit 75";

QStringList& rememberedLaunchArguments()
{
    // Made on first use, so it does not depend on the order in which static objects are built. It
    // stays empty until the launch arguments are stored.
    static QStringList arguments;
    return arguments;
}

// Finds the first visible dialog among the direct children of the window. Hidden dialogs are
// passed over, which lets endSheets call this again after hiding one and get the next. The
// isWindow test leaves out a dialog embedded as an ordinary widget.
QDialog* attachedSheet(QWidget* window)
{
    for (QObject* child : window->children()) {
        auto* dialog = qobject_cast<QDialog*>(child);
        if (dialog && dialog->isVisible() && dialog->isWindow()) {
            return dialog;
        }
    }
    return nullptr;
}

} // namespace

bool ApplicationRestartPlan::bundleExists(const QString& path)
{
    const QFileInfo info(path);
    // isFile is needed beside isExecutable because a folder usually carries the execute permission
    // too.
    return info.exists() && info.isFile() && info.isExecutable();
}

QString ApplicationRestartPlan::waitScript()
{
    return QString::fromLatin1(kWaitScript);
}

ApplicationRestartPlan ApplicationRestartPlan::make(const QString& resolvedAppPath, qint64 currentProcessID,
                                                    const QStringList& programArguments)
{
    // With sh -c, the word after the script becomes $0, so the process number is $1 and the
    // program path comes next. For process 4321, /opt/app and the argument -x, the script reads
    // 4321 into old_pid, shifts, and is left with "$@" as /opt/app -x, which it executes.
    return {resolvedAppPath, QStringLiteral("/bin/sh"),
            QStringList{QStringLiteral("-c"), waitScript(), QStringLiteral("quorlin-restart"),
                        QString::number(currentProcessID), resolvedAppPath} +
                programArguments};
}

QString ApplicationLifecycleError::description(AppLanguage language) const
{
    switch (kind) {
    case Kind::invalidAppBundle:
        return FailureTexts::reason(FailureText::restartBundleUnconfirmed, {value}).text(language);
    case Kind::relaunchFailed:
        // The inner reason names the shell and the system error, and the outer one wraps it. The
        // system's text is supplied in both languages because the language is chosen only by the
        // final text call.
        return FailureTexts::reason(
                   FailureText::restartRelaunchFailed,
                   {FailureTexts::reason(
                       FailureText::restartHelperNotStarted,
                       {value, FailureReason(FileProblem::systemReason(code, AppLanguage::japanese),
                                             FileProblem::systemReason(code, AppLanguage::english))})})
            .text(language);
    }
    return {};
}

namespace ApplicationLifecycleController {

SingleInstanceLaunch continueLaunchingAsSingleInstance(const std::optional<QString>& bundleIdentifier,
                                                       SingleInstanceLock& lock)
{
    // Without an identifier the lock is never touched, so such a process neither holds off other
    // instances nor is held off by them.
    if (!bundleIdentifier || bundleIdentifier->isEmpty()) {
        return SingleInstanceLaunch::launch;
    }
    // The caller returns from start-up at once after anything but launch, before the event loop
    // ever runs.
    switch (lock.acquire()) {
    case SingleInstanceLock::Acquisition::taken:
        return SingleInstanceLaunch::launch;
    case SingleInstanceLock::Acquisition::runtimeLockNotCreated:
        // No live program holds the data folder: only the way to hand a later start over to this
        // one is missing, which is no reason to stay off. One that answers there anyway is asked.
        if (lock.activateRunningInstance()) {
            return SingleInstanceLaunch::handedOver;
        }
        qWarning().noquote()
            << QStringLiteral("Quorlin: the instance lock file %1 cannot be created (%2); starting without "
                              "it, so a later start cannot ask this one to show its panel")
                   .arg(QDir::toNativeSeparators(lock.runtimeLockPath()), lock.runtimeLockProblem());
        return SingleInstanceLaunch::launch;
    case SingleInstanceLock::Acquisition::heldInThisSession:
    case SingleInstanceLock::Acquisition::dataFolderHeld:
        break;
    case SingleInstanceLock::Acquisition::dataFolderLockNotAFile:
        // No running instance is asked to come forward here, and the separate result lets the
        // caller show the alert about the lock file.
        return SingleInstanceLaunch::refusedLockFileUnusable;
    }
    // Both held cases arrive here. The answer of the running instance decides between ending
    // quietly and telling the user.
    return lock.activateRunningInstance() ? SingleInstanceLaunch::handedOver : SingleInstanceLaunch::refused;
}

AlertRequest alreadyRunningAlert(const QString& dataFolder,
                                 const std::optional<DataFolderLock::Holder>& holder, AppLanguage language)
{
    // A holder with an empty host is treated like no holder at all: the detail text then gets an
    // empty string in that place.
    const QString holderText =
        holder && !holder->host.isEmpty()
            ? language.text(UiText::alreadyRunningHolder, {QString::number(holder->pid), holder->host})
            : QString();
    AlertRequest request;
    request.style = AlertRequest::Style::critical;
    request.title = language.text(UiText::alreadyRunningForDataFolder);
    request.detail = language.text(UiText::alreadyRunningForDataFolderDetail,
                                   {QDir::toNativeSeparators(dataFolder), holderText});
    request.buttons = {language.text(UiText::buttonOK)};
    request.activatesProgram = true;
    return request;
}

AlertRequest displayUnreachableAlert(const QString& display, AppLanguage language)
{
    AlertRequest request;
    request.style = AlertRequest::Style::critical;
    request.title = language.text(UiText::cannotStart);
    request.detail = display.isEmpty() ? language.text(UiText::noDisplayNamedDetail)
                                       : language.text(UiText::displayUnreachableDetail, {display});
    request.buttons = {language.text(UiText::buttonOK)};
    request.activatesProgram = true;
    return request;
}

AlertRequest unusableLockFileAlert(const QString& lockFile, DataFolderLock::Unusable why,
                                   AppLanguage language)
{
    // Starts as the text for a link, so that case only has to break.
    UiText detail = UiText::dataFolderLockIsALinkDetail;
    switch (why) {
    case DataFolderLock::Unusable::link:
        break;
    case DataFolderLock::Unusable::notAFile:
        detail = UiText::dataFolderLockIsNotAFileDetail;
        break;
    case DataFolderLock::Unusable::notOpenable:
        detail = UiText::dataFolderLockCannotBeOpenedDetail;
        break;
    }
    AlertRequest request;
    request.style = AlertRequest::Style::critical;
    request.title = language.text(UiText::cannotStart);
    request.detail = language.text(detail, {QDir::toNativeSeparators(lockFile)});
    request.buttons = {language.text(UiText::buttonOK)};
    request.activatesProgram = true;
    return request;
}

void rememberLaunchArguments(const QStringList& arguments)
{
    rememberedLaunchArguments() = arguments;
}

QStringList restartArguments()
{
    // Drops the program path in front: app, -platform, xcb becomes -platform, xcb. An empty list
    // gives an empty list.
    return rememberedLaunchArguments().mid(1);
}

std::variant<ApplicationRestartPlan, ApplicationLifecycleError> restartPlan(const QString& appPath)
{
    const QFileInfo given(appPath);
    const QString resolved = given.canonicalFilePath();
    // The canonical path is empty when the file is missing or a link leads nowhere. The error
    // carries the path as it was given, since there may be no resolved one to show.
    if (resolved.isEmpty() || !ApplicationRestartPlan::bundleExists(resolved)) {
        return ApplicationLifecycleError{ApplicationLifecycleError::Kind::invalidAppBundle, appPath};
    }
    return ApplicationRestartPlan::make(resolved, ::getpid(), restartArguments());
}

std::optional<ApplicationLifecycleError> restart(const QString& appPath)
{
    auto planned = restartPlan(appPath);
    if (const auto* error = std::get_if<ApplicationLifecycleError>(&planned)) {
        return *error;
    }
    const auto& plan = std::get<ApplicationRestartPlan>(planned);
    if (!DetachedProcess::start(plan.executableURL, plan.arguments)) {
        // errno is read directly after the failed start; another call placed in between could
        // overwrite it.
        return ApplicationLifecycleError{ApplicationLifecycleError::Kind::relaunchFailed, plan.executableURL,
                                         errno};
    }
    // Comes after the shell has started, so a failed restart leaves the dialogs open and the
    // program running. This process must then end before the script's 100 tests run out, or the
    // shell gives up and nothing is started.
    terminateClosingSheets();
    return std::nullopt;
}

void endSheets(QWidget* window)
{
    // The bound keeps quitting from looping forever when closing one dialog brings up another.
    for (int ended = 0; ended < 8; ++ended) {
        QDialog* sheet = attachedSheet(window);
        if (!sheet) {
            return;
        }
        endSheets(sheet);
        sheet->reject();
        // A dialog may override reject and stay visible; hiding it keeps attachedSheet from
        // returning it again.
        sheet->hide();
    }
}

void endEverySheet()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Dialogs are left to the recursion from their parent window, or to the second pass when
        // they have no parent.
        if (!qobject_cast<QDialog*>(window)) {
            endSheets(window);
        }
    }
    // An alert that belongs to no window (one shown while none of the program's was in front) is
    // closed unanswered as well: whatever waits for it goes on, and does nothing, before the end.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* alert = qobject_cast<QDialog*>(window);
        // Dialogs that are not modal are left open here.
        if (alert && !alert->parentWidget() && alert->isVisible() &&
            alert->windowModality() != Qt::NonModal) {
            endSheets(alert);
            alert->reject();
            alert->hide();
        }
    }
}

void terminateClosingSheets()
{
    endEverySheet();
    // Only asks the event loop to end and then returns, so the callers' remaining code still runs.
    QCoreApplication::exit(0);
}

} // namespace ApplicationLifecycleController
