#pragma once

#include "Core/Workflow/WorkflowShortcut.h"
#include "Platform/AccessibilityTrust.h"
#include "Platform/DesktopServices.h"
#include "Platform/InstalledApplications.h"
#include "Platform/KeyEventPoster.h"
#include "Platform/TextClipboard.h"
#include "Services/WorkflowStepError.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Every effect a command run has on the system, as one record of operations, so that a whole run
// can be driven with a substitute in tests.
struct WorkflowInputEnvironment {
    std::function<bool()> isAccessibilityTrusted;
    // Opens a web address with the desktop's handler, or starts the application of a desktop entry.
    std::function<bool(const QUrl&)> open;
    // The same, waiting for the handler's verdict (an address no program opens fails); the executor
    // opens web addresses through it where it is given, else through `open`.
    std::function<void(const QUrl&, std::function<void(bool opened)>)> openAndReport;
    std::function<bool(const QUrl&)> applicationExists;
    // Replaces the clipboard with plain text.
    std::function<bool(const QString&)> copy;
    // Replaces the clipboard with text marked transient and concealed, so clipboard histories skip it.
    std::function<bool(const QString&)> copyForPaste;
    // Presses a key combination in the program in front; no value when it was sent.
    std::function<std::optional<WorkflowStepError>(const WorkflowShortcut&)> post;
    // Calls back once the program pasted into has fetched the text just pasted, or after a short
    // bound when nobody fetches it; unset, a paste counts as done once its keys are sent.
    std::function<void(std::function<void()> taken)> afterPasteTaken;

    // Every effect goes through the platform layers given (they must outlive the environment): web
    // addresses through `desktop`, applications through `applications`, keys and the clipboard
    // through theirs. A layer left null refuses: not trusted, nothing copied, no key sent, nothing
    // opened or started.
    struct Layers {
        AccessibilityTrust* trust = nullptr;
        TextClipboard* clipboard = nullptr;
        KeyEventPoster* keys = nullptr;
        InstalledApplications* applications = nullptr;
        DesktopServices* desktop = nullptr;
    };
    static WorkflowInputEnvironment live(const Layers& layers);

    // A combination as the key-sending layer takes it (macOS key code and modifier names).
    static KeyChord keyChord(const WorkflowShortcut& shortcut);
    // The platform's refusal to send a key, as a step failure.
    static WorkflowStepError keyFailure(KeyPostError error);
};
