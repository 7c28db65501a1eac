#pragma once

#include "Platform/TextClipboard.h"
#include "Services/Launcher/LauncherSideEffecting.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <deque>
#include <functional>

// Side effects that only remember what they were asked, in order, and answer as the test set them.
class FakeLauncherSideEffects : public LauncherSideEffecting {
public:
    struct Alert {
        QString kind; // "confirm", "review", "submission", "failure", "notice"
        QString title;
        QString detail;
        std::optional<QUrl> settingsURL;
    };

    // Every call, as "open <url>", "reveal <url>", "copy <text>", "insert <text>", "confirm <title>", ...
    QStringList calls;
    QList<QUrl> opened;
    QList<std::pair<QUrl, std::optional<QUrl>>> openedWith;
    QList<QUrl> revealed;
    QStringList copied;
    QStringList inserted;
    QList<Alert> alerts;
    int captures = 0;
    int runningScans = 0;

    bool confirmAnswer = true;
    bool reviewAnswer = true;
    std::optional<bool> submissionAnswer = false;
    bool openWithAnswer = true;
    bool openAnswer = true;
    bool revealAnswer = true;
    // When set, an open waits until the test answers through `pendingOpen`, as the desktop's
    // handler answers a moment later.
    bool deferOpen = false;
    std::function<void(bool)> pendingOpen;
    // When set, a reveal waits until the test answers through `pendingReveal`.
    bool deferReveal = false;
    std::function<void(bool)> pendingReveal;
    LauncherTextInsertionOutcome insertionOutcome = LauncherTextInsertionOutcome::pasted;
    QList<RunningApplicationSnapshot> running;
    QHash<QString, QString> preferences;
    QString clipboard;
    // What became of the read; nothing or text follows `clipboard`.
    std::optional<ClipboardTextReader::Outcome> clipboardOutcome;
    bool holdClipboardRead = false;
    std::function<void(const ClipboardTextReader::Read&)> clipboardRead;
    bool restartAnswer = true;
    QList<qint32> restarts;
    bool quitAnswer = true;
    QList<qint32> quits;
    // Called at the start of every call, so that a test can look at the model at that moment.
    std::function<void(const QString& call)> onCall;

    void captureFrontmostApplication() override
    {
        ++captures;
        note(QStringLiteral("capture"));
    }
    void open(const QUrl& url, std::function<void(bool)> answer) override
    {
        note(QStringLiteral("open ") + url.toString());
        opened.append(url);
        answerOpen(openAnswer, std::move(answer));
    }
    void open(const QUrl& url, const std::optional<QUrl>& application,
              std::function<void(bool)> answer) override
    {
        note(QStringLiteral("openWith ") + url.toString());
        openedWith.append({url, application});
        answerOpen(openWithAnswer, std::move(answer));
    }
    void reveal(const QUrl& url, std::function<void(bool)> shown) override
    {
        note(QStringLiteral("reveal ") + url.toString());
        revealed.append(url);
        if (deferReveal) {
            pendingReveal = std::move(shown);
            return;
        }
        shown(revealAnswer);
    }
    void copy(const QString& text) override
    {
        note(QStringLiteral("copy ") + text);
        copied.append(text);
    }
    // Hands the clipboard over at once, or, with `holdClipboardRead`, when the test calls
    // `clipboardRead` (as another program's text comes over later).
    void readClipboardText(std::function<void(const ClipboardTextReader::Read&)> done) override
    {
        if (holdClipboardRead) {
            clipboardRead = std::move(done);
            return;
        }
        ClipboardTextReader::Read read = TextClipboard::heldText(clipboard);
        if (clipboardOutcome) {
            read.outcome = *clipboardOutcome;
        }
        done(read);
    }
    void insertIntoCapturedApplication(const QString& text,
                                       std::function<void(LauncherTextInsertionOutcome)> done) override
    {
        note(QStringLiteral("insert ") + text);
        inserted.append(text);
        done(insertionOutcome);
    }
    QList<RunningApplicationSnapshot> runningApplications() override
    {
        ++runningScans;
        return running;
    }
    std::optional<QString> preferredString(const QString& key) override
    {
        if (preferences.contains(key)) {
            return preferences.value(key);
        }
        return std::nullopt;
    }
    // The questions are answered at once, as the test set them; with `holdConfirm` a confirmation
    // waits until the test answers it through `heldConfirm`, as the user answers later.
    bool holdConfirm = false;
    std::function<void(bool)> heldConfirm;
    void confirm(const QString& title, const QString& detail, std::function<void(bool)> answered) override
    {
        alert(QStringLiteral("confirm"), title, detail);
        if (holdConfirm) {
            heldConfirm = std::move(answered);
            return;
        }
        answered(confirmAnswer);
    }
    void confirmReview(const QString& title, const QString& summary, const QString&,
                       std::function<void(bool)> answered) override
    {
        alert(QStringLiteral("review"), title, summary);
        answered(reviewAnswer);
    }
    void chooseSubmissionMode(const QString& targetName, const QString& text,
                              std::function<void(std::optional<bool>)> answered) override
    {
        alert(QStringLiteral("submission"), targetName, text);
        answered(submissionAnswer);
    }
    void presentFailure(const QString& title, const QString& detail, const std::optional<QUrl>& settingsURL,
                        std::function<void()> closed = {}) override
    {
        alert(QStringLiteral("failure"), title, detail, settingsURL);
        if (closed) {
            closed();
        }
    }
    void presentNotice(const QString& title, const QString& detail) override
    {
        alert(QStringLiteral("notice"), title, detail);
    }
    bool requestQuit(const RunningApplicationSnapshot& application) override
    {
        note(QStringLiteral("quit %1").arg(application.processID));
        quits.append(application.processID);
        return quitAnswer;
    }
    void restartApplication(const RunningApplicationSnapshot& application,
                            std::function<void(bool)> done) override
    {
        note(QStringLiteral("restart %1").arg(application.processID));
        restarts.append(application.processID);
        done(restartAnswer);
    }

private:
    void answerOpen(bool opened, std::function<void(bool)> answer)
    {
        if (deferOpen) {
            pendingOpen = std::move(answer);
        } else {
            answer(opened);
        }
    }
    void note(const QString& call)
    {
        if (onCall) {
            onCall(call);
        }
        calls.append(call);
    }
    void alert(const QString& kind, const QString& title, const QString& detail,
               std::optional<QUrl> settingsURL = std::nullopt)
    {
        note(kind + QLatin1Char(' ') + title);
        alerts.append({kind, title, detail, std::move(settingsURL)});
    }
};
