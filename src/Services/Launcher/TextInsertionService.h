#pragma once

#include "Platform/RunningApplications.h"

#include <QString>

#include <functional>
#include <optional>

class AccessibilityTrust;
class KeyEventPoster;
class TextClipboard;

// Puts text on the clipboard and pastes it (Ctrl+V, the paste chord of Linux programs) into an
// application brought back to the front. The paste is only sent once the window in front is seen
// to belong to that application, so text never lands in another program.
class TextInsertionService {
public:
    enum class Result { pasted, copiedOnly };

    // How long to let the window manager bring the application forward, in milliseconds; the
    // service waits on the main thread's event loop.
    using Wait = std::function<void(int milliseconds)>;

    TextInsertionService(TextClipboard& clipboard, AccessibilityTrust& trust, RunningApplications& running,
                         KeyEventPoster& keys, Wait wait = {});

    Result insert(const QString& text, const std::optional<RunningApplication>& into);

    static constexpr int kActivationDelayMilliseconds = 120;

private:
    bool isInFront(const RunningApplication& app);

    TextClipboard& m_clipboard;
    AccessibilityTrust& m_trust;
    RunningApplications& m_running;
    KeyEventPoster& m_keys;
    Wait m_wait;
};
