/*
 * Carries one hand-over through a chain of steps run from timers. relay fills the clipboard and
 * starts the target, waitForWindow polls until a window shows, afterActivation decides whether
 * keys may be typed, and paste and submit type them. One shared Run passes along the chain with
 * the request, the matched application and the callback. A step that cannot go on ends the chain
 * there with its outcome, leaving the text on the clipboard.
 */
#include "Services/ApplicationRelayService.h"

#include "Platform/AccessibilityTrust.h"
#include "Platform/ApplicationLocation.h"
#include "Platform/InstalledApplications.h"
#include "Platform/KeyEventPoster.h"
#include "Platform/TextClipboard.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {
// Same numbering as MacKeyCode, since both fill the key of a KeyChord.
constexpr int kKeyJ = 38;
constexpr int kKeyK = 40;
constexpr int kKeyN = 45;
const QString kChatGPTHome = QStringLiteral("https://chatgpt.com/");
} // namespace

ApplicationRelayPlan ApplicationRelayPlan::forPreset(AppPromptTarget::Preset preset)
{
    using P = AppPromptTarget::Preset;
    switch (preset) {
    case P::chatGPT:
        return {KeyChord{MacKeyCode::space, MacModifier::option}, false};
    case P::codex:
        return {std::nullopt, true};
    case P::codexNewTask:
        return {KeyChord{kKeyN, MacModifier::command}, true};
    case P::chatGPTWeb:
        return {std::nullopt, true};
    case P::notionAI:
        return {KeyChord{kKeyJ, MacModifiers(MacModifier::command) | MacModifier::shift}, false};
    case P::notionSearch:
        return {KeyChord{kKeyK, MacModifier::command}, false};
    case P::custom:
        return {std::nullopt, true};
    }
    // Reached only by a value outside the cases above. The empty plan has no shortcut and needs no
    // field, so afterActivation would go straight on to paste.
    return {};
}

// Each pending timer or callback holds a shared_ptr to it, so it lives exactly as long as a step
// may still need it.
struct ApplicationRelayService::Run {
    ApplicationRelayRequest request;
    bool allowsAutomation = false;
    QString entryPath;
    // Filled once waitForWindow has found the window; isInFront compares against it, so it must
    // not be asked earlier.
    RunningApplication application;
    std::function<void(Outcome)> done;
};

ApplicationRelayService::ApplicationRelayService(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{}

// `location` is either a path or a reason naming the default browser, which is why it is not a
// plain string.
FailureReason ApplicationRelayService::notFoundMessage(const FailureReason& location)
{
    return FailureTexts::reason(FailureText::relayApplicationMissing, {location});
}

FailureReason ApplicationRelayService::invalidDestinationMessage()
{
    return FailureTexts::reason(FailureText::relayInvalidDestination);
}

QString ApplicationRelayService::desktopEntryFor(const QString& location)
{
    if (location.isEmpty()) {
        return {};
    }
    if (ApplicationLocation::hasApplicationExtension(location)) {
        // A path to an entry that is gone gives an empty string, which relay reports as not found
        // before launching anything.
        return QFileInfo(location).isFile() ? location : QString();
    }
    // The assistants' macOS locations name their desktop entries here.
    if (location.endsWith(QLatin1String(".app"))) {
        // Only the last suffix is cut and the rest lowercased: "/Applications/Foo.Bar.app" becomes
        // "foo.bar.desktop".
        const QString id = QFileInfo(location).completeBaseName().toLower() + QStringLiteral(".desktop");
        std::optional<IndexedApplication> found;
        // Calling an unset std::function throws, hence the test.
        if (m_parts.applicationByIdentifier) {
            found = m_parts.applicationByIdentifier(id);
        }
        if (!found) {
            found = m_parts.applications.find(id);
        }
        if (found) {
            return found->url.toLocalFile();
        }
    }
    return {};
}

void ApplicationRelayService::later(double milliseconds, std::function<void()> step)
{
    // With `this` as context, a step still waiting is dropped when the service is destroyed. The
    // scaled time is cut to whole milliseconds: 700 at a scale of 0.5 waits 350, and 100 at 0.005
    // waits 0, which still goes through the event loop.
    QTimer::singleShot(int(milliseconds * m_parts.timeScale), this, std::move(step));
}

void ApplicationRelayService::relay(const ApplicationRelayRequest& request, bool allowsAutomation,
                                    bool concealed, std::function<void(Outcome)> done)
{
    // The text is on the clipboard whatever happens next, so the user can always paste it.
    if (concealed) {
        m_parts.clipboard.writeConcealedText(request.text);
    } else {
        m_parts.clipboard.writeText(request.text);
    }
    const AppPromptTarget& target = request.target;
    const QString location = target.resolvedApplicationPath();
    auto run = std::make_shared<Run>();
    run->request = request;
    run->allowsAutomation = allowsAutomation;
    run->done = std::move(done);

    if (target.preset == AppPromptTarget::Preset::chatGPTWeb) {
        const QUrl page(target.destinationURL.value_or(kChatGPTHome), QUrl::StrictMode);
        const QString scheme = page.scheme().toLower();
        // Checked before any launch, so only http and https addresses are handed to a browser.
        if (!page.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            run->done(invalidDestinationMessage());
            return;
        }
        if (location.isEmpty()) {
            // The default browser's window cannot be told apart from the user's other windows: the
            // page opens and the user pastes.
            if (!m_parts.openWithDefaultBrowser) {
                run->done(notFoundMessage(FailureTexts::reason(FailureText::relayDefaultBrowser)));
                return;
            }
            // Captures only `run`, not `this`: notFoundMessage is static, so the browser's answer
            // may arrive after the service is gone.
            m_parts.openWithDefaultBrowser(page, [run](bool opened) {
                run->done(opened ? Outcome(Result::manualPasteNeeded)
                                 : notFoundMessage(FailureTexts::reason(FailureText::relayDefaultBrowser)));
            });
            return;
        }
        run->entryPath = desktopEntryFor(location);
        if (run->entryPath.isEmpty() || !m_parts.applications.launch(run->entryPath, {page})) {
            run->done(notFoundMessage(location));
            return;
        }
    } else {
        run->entryPath = desktopEntryFor(location);
        if (run->entryPath.isEmpty() || !m_parts.applications.launch(run->entryPath, {})) {
            run->done(notFoundMessage(location));
            return;
        }
    }
    // 15000 / 100 gives 150 retries after the first look, which happens at once.
    waitForWindow(run, kWindowWaitMilliseconds / kWindowPollMilliseconds);
}

void ApplicationRelayService::waitForWindow(std::shared_ptr<Run> run, int remaining)
{
    const QString entry = QFileInfo(run->entryPath).canonicalFilePath();
    for (const RunningApplication& app : m_parts.running.runningApplications()) {
        // A process can be listed before it has a window, so those without one are passed over.
        // Canonical paths let an entry reached through a symbolic link match.
        if (app.window != 0 && app.desktopFilePath &&
            QFileInfo(*app.desktopFilePath).canonicalFilePath() == entry) {
            run->application = app;
            m_parts.running.activate(app.window);
            afterActivation(run);
            return;
        }
    }
    if (remaining <= 0) {
        // Started, but no window of it showed up: the text waits on the clipboard.
        run->done(Result::manualPasteNeeded);
        return;
    }
    later(kWindowPollMilliseconds, [this, run, remaining] { waitForWindow(run, remaining - 1); });
}

void ApplicationRelayService::afterActivation(std::shared_ptr<Run> run)
{
    // Asked before the trust check, so a user who did not allow automation is not told about a
    // missing permission.
    if (!run->allowsAutomation) {
        run->done(Result::manualPasteNeeded);
        return;
    }
    if (!m_parts.trust.isTrusted()) {
        run->done(Result::permissionMissing);
        return;
    }
    const bool web = run->request.target.preset == AppPromptTarget::Preset::chatGPTWeb;
    // A web page gets longer to load than an application's window needs to settle.
    later(web ? 2200 : 700, [this, run] {
        const ApplicationRelayPlan plan = ApplicationRelayPlan::forPreset(run->request.target.preset);
        // A field inside another program cannot be focused on this desktop (that needs the
        // accessibility bus): where the target needs one, the user clicks it and pastes.
        if (plan.focusesInputField) {
            // Decided before the shortcut, so such a target receives no keys at all.
            run->done(Result::manualPasteNeeded);
            return;
        }
        if (plan.shortcut) {
            // The user may have switched windows during the wait, and the shortcut would then act
            // on another program.
            if (!isInFront(run->application)) {
                run->done(Result::manualPasteNeeded);
                return;
            }
            m_parts.keys.post(*plan.shortcut);
        }
        // Gives what the shortcut opened time to take the keyboard; without a shortcut the wait is
        // the same.
        later(700, [this, run] { paste(run); });
    });
}

void ApplicationRelayService::paste(std::shared_ptr<Run> run)
{
    // Keys go to whatever window is in front: only to the target's.
    if (!isInFront(run->application) || m_parts.keys.post(KeyChord{MacKeyCode::v, MacModifier::command})) {
        // A set result from post means the keys were not typed, so it ends like a lost window.
        run->done(Result::manualPasteNeeded);
        return;
    }
    if (!run->request.shouldSubmit) {
        run->done(Result::relayed);
        return;
    }
    // Return only once the assistant has fetched the text, which it does after the paste keys
    // reached it: sent earlier, Return would overtake the text.
    m_parts.clipboard.whenTextTaken(TextClipboard::kPasteTakenBoundMilliseconds,
                                    [self = QPointer(this), run] {
                                        // The clipboard may call back after the service is
                                        // destroyed, so the pointer is tested before use.
                                        if (self) {
                                            self->later(180, [self, run] { self->submit(run); });
                                        }
                                    });
}

void ApplicationRelayService::submit(std::shared_ptr<Run> run)
{
    // Checked again because waiting for the text to be taken left time to switch windows, and
    // Return could confirm something elsewhere.
    if (isInFront(run->application)) {
        m_parts.keys.post(KeyChord{MacKeyCode::returnKey, {}});
    }
    run->done(Result::relayed);
}

bool ApplicationRelayService::isInFront(const RunningApplication& app)
{
    const std::optional<RunningApplication> front = m_parts.running.frontmostApplication();
    // Compares processes, not windows, so a second window of the target, such as a prompt its
    // shortcut opened, also counts. A front window with process id 0 never does.
    return front && front->processId != 0 && front->isSameProcess(app);
}
