/*
 * Copies text to the clipboard, brings a given window forward, and after a short wait sends the
 * paste chord if that application is then in front. Every step that cannot go on ends in
 * `copiedOnly`, so the caller learns just whether the chord was sent. The front window is checked
 * after the wait, because activation is a request that takes effect later.
 */
#include "Services/Launcher/TextInsertionService.h"

#include "Platform/AccessibilityTrust.h"
#include "Platform/KeyEventPoster.h"
#include "Platform/TextClipboard.h"

#include <QTimer>

namespace {
void waitOnTimer(int milliseconds, QObject* context, std::function<void()> then)
{
    QTimer::singleShot(milliseconds, context, std::move(then));
}
} // namespace

TextInsertionService::TextInsertionService(TextClipboard& clipboard, AccessibilityTrust& trust,
                                           RunningApplications& running, KeyEventPoster& keys, Wait wait)
    : m_clipboard(clipboard), m_trust(trust), m_running(running), m_keys(keys),
      m_wait(wait ? std::move(wait) : Wait(waitOnTimer))
{}

void TextInsertionService::insert(const QString& text, const std::optional<RunningApplication>& into,
                                  QObject* context, std::function<void(Result)> done)
{
    // The order matters: the clipboard is written first, so the text is there for a paste by hand
    // when a later condition fails, and activation comes last, so no window is raised when pasting
    // is ruled out already.
    if (!m_clipboard.writeText(text) || !into || into->window == 0 || !m_trust.isTrusted() ||
        !m_running.activate(into->window)) {
        done(Result::copiedOnly);
        return;
    }
    m_wait(kActivationDelayMilliseconds, context, [this, application = *into, done = std::move(done)] {
        // The window manager may have declined, or the user may have clicked elsewhere meanwhile.
        if (!isInFront(application)) {
            done(Result::copiedOnly);
            return;
        }
        const KeyChord paste{MacKeyCode::v, MacModifier::command};
        // A truthy result from `post` counts as a failure to send the chord.
        done(m_keys.post(paste) ? Result::copiedOnly : Result::pasted);
    });
}

bool TextInsertionService::isInFront(const RunningApplication& app)
{
    const std::optional<RunningApplication> front = m_running.frontmostApplication();
    if (!front) {
        return false;
    }
    // Process ids decide when both are known; 0 stands for unknown.
    if (front->processId != 0 && app.processId != 0) {
        return front->isSameProcess(app);
    }
    // A window whose process is unknown: only the very windows listed for the application count.
    return app.windows.contains(front->window) || front->window == app.window;
}
