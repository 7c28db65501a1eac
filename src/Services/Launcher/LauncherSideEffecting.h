#pragma once

#include "Models/RunningApplicationSnapshot.h"
#include "Platform/ClipboardTextReader.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

enum class LauncherTextInsertionOutcome {
    pasted,     // the captured application was brought forward and the paste was sent to it
    copiedOnly, // the text is only on the clipboard
};

// The launcher's one boundary to the system: opening, revealing, the clipboard, pasting into the
// application that was in front when the panel appeared, running applications, two remembered
// preferences and the alerts. Main thread only. The alerts never nest: one that comes while another is
// shown waits for it and is shown once it is answered, never dropped.
class LauncherSideEffecting {
public:
    virtual ~LauncherSideEffecting() = default;

    // Remembers the application in front now, to paste into later; called as the panel appears.
    virtual void captureFrontmostApplication() = 0;
    // Opens with the default handler; an application (desktop entry) is started. `opened` runs once,
    // on the main thread, at once or a moment later: false when the desktop refused, the program
    // could not be started, or the address's handler said that no program opens it.
    virtual void open(const QUrl& url, std::function<void(bool opened)> opened) = 0;
    // Opens the URL with the given application when it exists on disk (answered at once by whether
    // it started); otherwise falls back to `open`.
    virtual void open(const QUrl& url, const std::optional<QUrl>& application,
                      std::function<void(bool opened)> opened) = 0;
    // Shows the item selected in the file manager; `shown` runs once, on the main thread, with false
    // when neither a file manager nor the desktop's handler for its folder could show it.
    virtual void reveal(const QUrl& url, std::function<void(bool)> shown) = 0;
    // Replaces the clipboard with the text.
    virtual void copy(const QString& text) = 0;
    // Hands the clipboard's plain text to `done` once it is here, with what became of the read (no
    // text, or a holder that did not hand it over): another program's text comes over without the
    // main thread waiting for it.
    virtual void readClipboardText(std::function<void(const ClipboardTextReader::Read&)> done) = 0;
    // Copies the text and pastes it into the application captured at presentation; `done` runs once,
    // on the main thread, at once or after the moment the window manager takes to bring it forward.
    virtual void insertIntoCapturedApplication(const QString& text,
                                               std::function<void(LauncherTextInsertionOutcome)> done) = 0;
    // The running applications with ordinary windows, in the desktop's order.
    virtual QList<RunningApplicationSnapshot> runningApplications() = 0;
    virtual std::optional<QString> preferredString(const QString& key) = 0;

    // The questions return at once and leave their alert on screen: `answered` runs once, on the main
    // thread, with the choice (at once where nothing waits for the user), and never once the side
    // effects are gone. A caller goes on from its answer, with a copy of what is to be done.
    // "実行" / "キャンセル": true only for "実行"; false when the alert was closed otherwise.
    virtual void confirm(const QString& title, const QString& detail, std::function<void(bool)> answered) = 0;
    // As `confirm`, with the full text in a read-only scrolling box.
    virtual void confirmReview(const QString& title, const QString& summary, const QString& fullText,
                               std::function<void(bool)> answered) = 0;
    // false: paste and stop; true: paste and send; absent: cancelled.
    virtual void chooseSubmissionMode(const QString& targetName, const QString& text,
                                      std::function<void(std::optional<bool>)> answered) = 0;
    // A failure or a notice returns at once and leaves its alert on screen: it is told from the end of
    // a run, whose callers go on. With a settings address the user may open it from the alert.
    // `closed` runs once the alert is gone.
    virtual void presentFailure(const QString& title, const QString& detail,
                                const std::optional<QUrl>& settingsURL,
                                std::function<void()> closed = {}) = 0;
    virtual void presentNotice(const QString& title, const QString& detail) = 0;

    // Politely asks the application's windows to close. False when it is gone, its process id now
    // belongs to another program, or it cannot be asked.
    virtual bool requestQuit(const RunningApplicationSnapshot& application) = 0;
    // Asks the application to quit, waits for it (0.2 s steps, at most 30 s) and starts its desktop
    // entry again. `done` runs on the main thread with true when it was quit and started again.
    virtual void restartApplication(const RunningApplicationSnapshot& application,
                                    std::function<void(bool)> done) = 0;
};
