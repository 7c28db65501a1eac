#include "Services/Launcher/TextInsertionService.h"

#include "Platform/AccessibilityTrust.h"
#include "Platform/KeyEventPoster.h"
#include "Platform/TextClipboard.h"

#include <QEventLoop>
#include <QTimer>

namespace {
void waitOnEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

TextInsertionService::TextInsertionService(TextClipboard& clipboard, AccessibilityTrust& trust,
                                           RunningApplications& running, KeyEventPoster& keys, Wait wait)
    : m_clipboard(clipboard), m_trust(trust), m_running(running), m_keys(keys),
      m_wait(wait ? std::move(wait) : Wait(waitOnEventLoop))
{}

TextInsertionService::Result TextInsertionService::insert(const QString& text,
                                                          const std::optional<RunningApplication>& into)
{
    if (!m_clipboard.writeText(text)) {
        return Result::copiedOnly;
    }
    if (!into || into->window == 0 || !m_trust.isTrusted()) {
        return Result::copiedOnly;
    }
    if (!m_running.activate(into->window)) {
        return Result::copiedOnly;
    }
    m_wait(kActivationDelayMilliseconds);
    // The window manager may have declined, or the user may have clicked elsewhere meanwhile.
    if (!isInFront(*into)) {
        return Result::copiedOnly;
    }
    const KeyChord paste{MacKeyCode::v, MacModifier::command};
    return m_keys.post(paste) ? Result::copiedOnly : Result::pasted;
}

bool TextInsertionService::isInFront(const RunningApplication& app)
{
    const std::optional<RunningApplication> front = m_running.frontmostApplication();
    if (!front) {
        return false;
    }
    if (front->processId != 0 && app.processId != 0) {
        return front->isSameProcess(app);
    }
    // A window whose process is unknown: only the very windows listed for the application count.
    return app.windows.contains(front->window) || front->window == app.window;
}
