#pragma once

#include "Models/FailureReason.h"

#include "Core/IndexedApplication.h"

#include "Models/ApplicationRelayRequest.h"
#include "Platform/KeyChord.h"
#include "Platform/RunningApplications.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class AccessibilityTrust;
class InstalledApplications;
class KeyEventPoster;
class TextClipboard;

// What to do in an assistant once it is in front: its opening shortcut, and whether the text
// needs an input field focused first.
struct ApplicationRelayPlan {
    std::optional<KeyChord> shortcut;
    bool focusesInputField = false;

    static ApplicationRelayPlan forPreset(AppPromptTarget::Preset preset);
};

// Hands text to an assistant application: the text goes onto the clipboard, the application's
// desktop entry is started (never through a shell), its window is awaited in the desktop's window
// list and activated, and, when allowed, Ctrl+V (and Return) are typed into it through XTest. Keys
// are only typed while the active window belongs to the target's process. Main thread; waits
// on timers, so the program stays responsive.
class ApplicationRelayService : public QObject {
    Q_OBJECT

public:
    enum class Result {
        relayed,           // pasted (and sent when asked)
        permissionMissing, // opened and in front, text on the clipboard; keys may not be typed here
        manualPasteNeeded, // opened, text on the clipboard; the user pastes
    };
    // A result, or the description of why the target could not be reached.
    using Outcome = std::variant<Result, FailureReason>;

    struct Parts {
        TextClipboard& clipboard;
        AccessibilityTrust& trust;
        RunningApplications& running;
        KeyEventPoster& keys;
        InstalledApplications& applications;
        // Opens an address with the desktop's default browser (for a web target without a browser)
        // and answers, once and on the main thread, whether any program took it.
        std::function<void(const QUrl&, std::function<void(bool opened)>)> openWithDefaultBrowser;
        // Milliseconds per wait of the relay; tests shorten them.
        double timeScale = 1.0;
        // The launcher's index's lookup by desktop-file id, asked first for an assistant named by
        // its macOS location: the installed applications' own lookup walks every desktop entry on
        // the main thread, so it is only asked for an application the index does not list (one
        // installed since its last scan). Unset: that walk each time.
        std::function<std::optional<IndexedApplication>(const QString& bundleIdentifier)>
            applicationByIdentifier;
    };

    static constexpr int kWindowWaitMilliseconds = 15000;
    static constexpr int kWindowPollMilliseconds = 100;

    explicit ApplicationRelayService(Parts parts, QObject* parent = nullptr);

    // `concealed`: the text is a probable secret the user agreed to hand over; it goes onto the
    // clipboard marked as such, so clipboard managers do not keep it. `done` runs once, later.
    void relay(const ApplicationRelayRequest& request, bool allowsAutomation, bool concealed,
               std::function<void(Outcome)> done);

    // The desktop entry an assistant's location stands for: a ".desktop" path as it is, an
    // "/Applications/Name.app" location as the installed entry "name.desktop"; empty when none.
    QString desktopEntryFor(const QString& location);

    static FailureReason notFoundMessage(const FailureReason& location);
    static FailureReason invalidDestinationMessage();

private:
    struct Run;
    void waitForWindow(std::shared_ptr<Run> run, int remaining);
    void afterActivation(std::shared_ptr<Run> run);
    void paste(std::shared_ptr<Run> run);
    void submit(std::shared_ptr<Run> run);
    bool isInFront(const RunningApplication& app);
    void later(double milliseconds, std::function<void()> step);

    Parts m_parts;
};
