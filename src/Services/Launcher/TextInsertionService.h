#pragma once

#include "Platform/RunningApplications.h"

#include <QString>

#include <functional>
#include <optional>

class AccessibilityTrust;
class QObject;
class KeyEventPoster;
class TextClipboard;

// Puts text on the clipboard and pastes it (Ctrl+V, the paste chord of Linux programs) into an
// application brought back to the front. The paste is only sent once the window in front is seen
// to belong to that application, so text never lands in another program.
class TextInsertionService {
public:
    enum class Result { pasted, copiedOnly };

    // Lets the window manager bring the application forward for `milliseconds`, then calls `then`
    // unless `context` is gone by then. By default a timer on the main thread: nothing waits in a loop
    // of its own, so whatever asked for the paste is never run under.
    using Wait = std::function<void(int milliseconds, QObject* context, std::function<void()> then)>;

    TextInsertionService(TextClipboard& clipboard, AccessibilityTrust& trust, RunningApplications& running,
                         KeyEventPoster& keys, Wait wait = {});

    // Copies the text, brings the application forward and pastes into it once it is in front; `done`
    // gets the result once, at once when nothing is to be pasted, else after the wait. `context`
    // owns this service: once it is gone nothing more happens.
    void insert(const QString& text, const std::optional<RunningApplication>& into, QObject* context,
                std::function<void(Result)> done);

    static constexpr int kActivationDelayMilliseconds = 120;

private:
    bool isInFront(const RunningApplication& app);

    TextClipboard& m_clipboard;
    AccessibilityTrust& m_trust;
    RunningApplications& m_running;
    KeyEventPoster& m_keys;
    Wait m_wait;
};
