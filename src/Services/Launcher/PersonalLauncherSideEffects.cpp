/*
 * Carries out the launcher's actions on the desktop by passing them to the platform layers held in
 * `m_parts`. Every question, failure and notice goes through one queue, which opens the next alert
 * only after the previous answer has been handled. Pasting relies on an earlier
 * `captureFrontmostApplication`, whose result is kept until the next capture. Quitting and
 * restarting first match the caller's snapshot against the current processes, because a listing
 * may be out of date by the time the user acts on it.
 */
#include "Services/Launcher/PersonalLauncherSideEffects.h"

#include "Core/Graphemes.h"
#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Platform/ApplicationLocation.h"
#include "Platform/DesktopServices.h"
#include "Platform/TextClipboard.h"
#include "Platform/UserDefaults.h"

#include <QDebug>
#include <QFileInfo>
#include <QTimer>

namespace {

// The address must be a local file before its path is examined, so a web address is never taken
// for an application.
bool isLaunchableEntry(const QUrl& url)
{
    return url.isLocalFile() && ApplicationLocation::isApplication(url.toLocalFile());
}
} // namespace

PersonalLauncherSideEffects::PersonalLauncherSideEffects(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{}

// Read from the stored settings at each call, so an alert uses the language in force when it is
// built.
AppLanguage PersonalLauncherSideEffects::language() const
{
    return AppSettings::storedAppLanguage(m_parts.defaults);
}

QString PersonalLauncherSideEffects::dialogText(UiText key) const
{
    return language().text(key);
}

void PersonalLauncherSideEffects::captureFrontmostApplication()
{
    m_capturedApplication = m_parts.running.frontmostApplication();
}

// Returns false, with a warning in the log, when no launch function was supplied; otherwise the
// launch function's own answer.
bool PersonalLauncherSideEffects::launchApplication(const QUrl& application, const QList<QUrl>& urls)
{
    if (!m_parts.launchEntry) {
        qWarning().noquote() << QStringLiteral("Quorlin: cannot start %1: no application launcher")
                                    .arg(application.toLocalFile());
        return false;
    }
    return m_parts.launchEntry(application.toLocalFile(), urls);
}

void PersonalLauncherSideEffects::open(const QUrl& url, std::function<void(bool opened)> opened)
{
    // A desktop entry opened as a document would show its text (or ask to run it): start it instead.
    if (isLaunchableEntry(url)) {
        opened(launchApplication(url, {}));
        return;
    }
    m_parts.desktop.openUrlAndReport(url, std::move(opened));
}

void PersonalLauncherSideEffects::open(const QUrl& url, const std::optional<QUrl>& application,
                                       std::function<void(bool opened)> opened)
{
    // A browser that is gone, or an entry that takes no addresses, leaves it to the default handler.
    if (application && application->isLocalFile() && QFileInfo::exists(application->toLocalFile()) &&
        isLaunchableEntry(*application) && m_parts.launchEntry &&
        m_parts.launchEntry(application->toLocalFile(), {url})) {
        opened(true);
        return;
    }
    open(url, std::move(opened));
}

void PersonalLauncherSideEffects::reveal(const QUrl& url, std::function<void(bool)> shown)
{
    m_parts.desktop.revealInFileManager(url, std::move(shown));
}

void PersonalLauncherSideEffects::copy(const QString& text)
{
    m_parts.clipboard.writeText(text);
}

void PersonalLauncherSideEffects::readClipboardText(
    std::function<void(const ClipboardTextReader::Read&)> done)
{
    m_parts.clipboard.readText(std::move(done));
}

void PersonalLauncherSideEffects::insertIntoCapturedApplication(
    const QString& text, std::function<void(LauncherTextInsertionOutcome)> done)
{
    // Every result other than `pasted` is reported as `copiedOnly`, so the caller can only tell
    // whether the paste was sent.
    m_parts.textInsertion.insert(
        text, m_capturedApplication, this, [done = std::move(done)](TextInsertionService::Result result) {
            done(result == TextInsertionService::Result::pasted ? LauncherTextInsertionOutcome::pasted
                                                                : LauncherTextInsertionOutcome::copiedOnly);
        });
}

// Converts a platform record into the launcher's snapshot, keeping the start time and executable
// path that `stillRunning` compares later. The name is never empty: it falls back to the entry's
// file name without its last suffix, so `org.example.Editor.desktop` gives `org.example.Editor`,
// and finally to "?".
RunningApplicationSnapshot PersonalLauncherSideEffects::snapshot(const RunningApplication& app)
{
    RunningApplicationSnapshot result;
    result.processID = app.processId;
    result.bundleIdentifier = app.desktopFileId;
    if (app.desktopFilePath) {
        result.bundleURL = QUrl::fromLocalFile(*app.desktopFilePath);
    }
    result.name = app.name;
    result.processStartTime = app.processStartTime;
    result.executablePath = app.executablePath;
    if (result.name.isEmpty() && result.bundleURL) {
        result.name = QFileInfo(result.bundleURL->toLocalFile()).completeBaseName();
    }
    if (result.name.isEmpty()) {
        result.name = QStringLiteral("?");
    }
    return result;
}

QList<RunningApplicationSnapshot> PersonalLauncherSideEffects::runningApplications()
{
    QList<RunningApplicationSnapshot> result;
    for (const RunningApplication& app : m_parts.running.runningApplications()) {
        // A window whose process is unknown cannot be quit or restarted from the launcher.
        if (app.processId > 0) {
            result.append(snapshot(app));
        }
    }
    return result;
}

std::optional<QString> PersonalLauncherSideEffects::preferredString(const QString& key)
{
    return m_parts.defaults.stringValue(key);
}

void PersonalLauncherSideEffects::openAlert(const AlertRequest& request, std::function<void(int)> answered)
{
    // An alert that comes while another is shown (a command stopping while a question waits) is
    // told after it: dropping it would leave its reason in the history alone.
    m_queuedAlerts.push_back({request, std::move(answered)});
    showNextAlert();
}

// Opens the oldest waiting alert unless one is already on screen. It is called after each new
// entry and after each answer, which keeps the queue moving without a timer.
void PersonalLauncherSideEffects::showNextAlert()
{
    if (m_isPresentingActionDialog || m_queuedAlerts.empty()) {
        return;
    }
    // The entry is moved out before it is removed, because `pop_front` destroys the element that
    // `front` refers to.
    QueuedAlert next = std::move(m_queuedAlerts.front());
    m_queuedAlerts.pop_front();
    m_isPresentingActionDialog = true;
    m_parts.alerts.open(next.request, this, [this, answered = std::move(next.answered)](int answer) {
        // What the answer starts may bring an alert of its own: it queues behind those already
        // waiting, which came first.
        if (answered) {
            answered(answer);
        }
        // Lowered only after the answer has been handled. Until then an alert requested by the
        // handler is just queued, so two are never open together. With B waiting behind A, a C
        // requested by A's answer is shown after B.
        m_isPresentingActionDialog = false;
        showNextAlert();
    });
}

void PersonalLauncherSideEffects::confirm(const QString& title, const QString& detail,
                                          std::function<void(bool)> answered)
{
    AlertRequest request;
    request.title = title;
    request.detail = detail;
    request.buttons = {dialogText(UiText::buttonRun), dialogText(UiText::buttonCancel)};
    // The answer is the position of the button in the list, so reordering the buttons would change
    // the meaning. Only 0, the run button, counts as consent.
    openAlert(request, [answered = std::move(answered)](int answer) { answered(answer == 0); });
}

void PersonalLauncherSideEffects::confirmReview(const QString& title, const QString& summary,
                                                const QString& fullText, std::function<void(bool)> answered)
{
    AlertRequest request;
    request.style = AlertRequest::Style::warning;
    request.title = title;
    request.detail = summary;
    request.buttons = {dialogText(UiText::buttonRun), dialogText(UiText::buttonCancel)};
    request.scrollingText = fullText;
    openAlert(request, [answered = std::move(answered)](int answer) { answered(answer == 0); });
}

void PersonalLauncherSideEffects::chooseSubmissionMode(const QString& targetName, const QString& text,
                                                       std::function<void(std::optional<bool>)> answered)
{
    AlertRequest request;
    request.title = language().text(UiText::askSubmissionMode, {targetName});
    // The alert shows only the beginning of the text, cut at whole graphemes so that a combined
    // character is not split.
    request.detail = Graphemes::prefix(text, kSubmissionPreviewCharacters);
    request.buttons = {dialogText(UiText::submissionPasteAndStop), dialogText(UiText::buttonPasteAndSubmit),
                       dialogText(UiText::buttonCancel)};
    openAlert(request, [answered = std::move(answered)](int answer) {
        // Follows the button order above: 0 pastes and stops, 1 pastes and submits, and any other
        // answer is a cancellation.
        answered(answer == 0   ? std::optional<bool>(false)
                 : answer == 1 ? std::optional<bool>(true)
                               : std::nullopt);
    });
}

void PersonalLauncherSideEffects::presentFailure(const QString& title, const QString& detail,
                                                 const std::optional<QUrl>& settingsURL,
                                                 std::function<void()> closed)
{
    AlertRequest request;
    request.style = AlertRequest::Style::warning;
    request.title = title;
    request.detail = detail;
    request.activatesProgram = true;
    request.buttons =
        settingsURL ? QStringList{dialogText(UiText::openSystemSettings), dialogText(UiText::buttonClose)}
                    : QStringList{dialogText(UiText::buttonOK)};
    openAlert(request, [this, settingsURL, closed = std::move(closed)](int answer) {
        // Position 0 is the settings button when there is an address and the plain OK button when
        // there is none, so the number alone does not decide. `closed` runs after either button.
        if (answer == 0 && settingsURL) {
            m_parts.desktop.openUrl(*settingsURL);
        }
        if (closed) {
            closed();
        }
    });
}

void PersonalLauncherSideEffects::presentNotice(const QString& title, const QString& detail)
{
    AlertRequest request;
    request.title = title;
    request.detail = detail;
    request.activatesProgram = true;
    request.buttons = {dialogText(UiText::buttonOK)};
    // Once the notice closes the program has no window left, so the window manager gives the
    // front back to the application the user was in.
    openAlert(request, {});
}

// Finds the process that the snapshot describes, or nothing when it has ended or its id now
// belongs to another program. A start time of 0 or an empty path means unknown and does not count
// against a match. For a snapshot of process 4200 started at 100, a current 4200 started at 250 is
// refused, while one with start time 0 is judged by its path alone.
std::optional<RunningApplication>
PersonalLauncherSideEffects::stillRunning(const RunningApplicationSnapshot& application)
{
    if (application.processID <= 0) {
        return std::nullopt;
    }
    for (const RunningApplication& app : m_parts.running.runningApplications()) {
        if (app.processId != application.processID) {
            continue;
        }
        // Where both sides know the start time and the program, both must match.
        const bool sameStart = application.processStartTime == 0 || app.processStartTime == 0 ||
                               application.processStartTime == app.processStartTime;
        const bool sameProgram = application.executablePath.isEmpty() || app.executablePath.isEmpty() ||
                                 application.executablePath == app.executablePath;
        if (sameStart && sameProgram) {
            return app;
        }
        qWarning().noquote() << QStringLiteral("Quorlin: process %1 is no longer %2; nothing was sent")
                                    .arg(application.processID)
                                    .arg(application.name);
        // The search ends at the first entry with this process id, whether or not it matches.
        return std::nullopt;
    }
    return std::nullopt;
}

bool PersonalLauncherSideEffects::requestQuit(const RunningApplicationSnapshot& application)
{
    // The identity check comes first, so no request is sent to a process that has taken over the
    // id.
    return stillRunning(application) &&
           m_parts.running.requestQuit(application.processID) == QuitRequestResult::requested;
}

void PersonalLauncherSideEffects::restartApplication(const RunningApplicationSnapshot& application,
                                                     std::function<void(bool)> done)
{
    const std::optional<RunningApplication> target = stillRunning(application);
    // The entry's address is checked before the quit request: an application that could not be
    // started again is not asked to close.
    if (!target || !application.bundleURL ||
        m_parts.running.requestQuit(application.processID) != QuitRequestResult::requested) {
        done(false);
        return;
    }
    pollRestart(*target, *application.bundleURL, kRestartPollLimit, std::move(done));
}

// Waits for the application to go by rescheduling itself, so the main thread stays free between
// checks. The check precedes the test of `remaining`: a limit of 3 means up to four checks with
// three waits between them. When the limit is reached `done` gets false and nothing is started,
// even if the application closes later.
void PersonalLauncherSideEffects::pollRestart(RunningApplication app, QUrl bundleURL, int remaining,
                                              std::function<void(bool)> done)
{
    if (!m_parts.running.isRunning(app)) {
        done(launchApplication(bundleURL, {}));
        return;
    }
    if (remaining == 0) {
        done(false);
        return;
    }
    QPointer<PersonalLauncherSideEffects> self(this);
    // With `this` as the timer's context, the wait is dropped if the object is destroyed, and
    // `done` is then not called. The lambda is mutable so that the captured values can be moved on
    // to the next round.
    QTimer::singleShot(m_parts.restartPollMilliseconds, this,
                       [self, app = std::move(app), bundleURL = std::move(bundleURL), remaining,
                        done = std::move(done)]() mutable {
                           if (self) {
                               self->pollRestart(std::move(app), std::move(bundleURL), remaining - 1,
                                                 std::move(done));
                           }
                       });
}
