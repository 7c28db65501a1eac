#pragma once

#include "Models/AppLanguage.h"
#include "Platform/AlertPresenter.h"
#include "Platform/RunningApplications.h"
#include "Services/Launcher/LauncherSideEffecting.h"
#include "Services/Launcher/TextInsertionService.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class DesktopServices;
class TextClipboard;
class UserDefaults;

// Starts a desktop entry (by its file path) with the given locations as arguments, without a
// shell. True when the program was started.
using DesktopEntryLaunch = std::function<bool(const QString& desktopFilePath, const QList<QUrl>& urls)>;

// The side effects on this desktop. Applications are desktop entries: opening one starts it
// through `launchEntry`; anything else goes to the desktop's default handlers.
class PersonalLauncherSideEffects : public QObject, public LauncherSideEffecting {
    Q_OBJECT

public:
    static constexpr int kRestartPollMilliseconds = 200;
    static constexpr int kRestartPollLimit = 150;
    static constexpr qsizetype kSubmissionPreviewCharacters = 240;

    struct Parts {
        DesktopServices& desktop;
        TextClipboard& clipboard;
        UserDefaults& defaults;
        RunningApplications& running;
        AlertPresenter& alerts;
        TextInsertionService textInsertion;
        DesktopEntryLaunch launchEntry; // absent: applications cannot be started
        int restartPollMilliseconds = kRestartPollMilliseconds;
    };

    explicit PersonalLauncherSideEffects(Parts parts, QObject* parent = nullptr);

    void captureFrontmostApplication() override;
    void open(const QUrl& url, std::function<void(bool opened)> opened) override;
    void open(const QUrl& url, const std::optional<QUrl>& application,
              std::function<void(bool opened)> opened) override;
    void reveal(const QUrl& url, std::function<void(bool)> shown) override;
    void copy(const QString& text) override;
    void readClipboardText(std::function<void(const ClipboardTextReader::Read&)> done) override;
    void insertIntoCapturedApplication(const QString& text,
                                       std::function<void(LauncherTextInsertionOutcome)> done) override;
    QList<RunningApplicationSnapshot> runningApplications() override;
    std::optional<QString> preferredString(const QString& key) override;
    void confirm(const QString& title, const QString& detail, std::function<void(bool)> answered) override;
    void confirmReview(const QString& title, const QString& summary, const QString& fullText,
                       std::function<void(bool)> answered) override;
    void chooseSubmissionMode(const QString& targetName, const QString& text,
                              std::function<void(std::optional<bool>)> answered) override;
    void presentFailure(const QString& title, const QString& detail, const std::optional<QUrl>& settingsURL,
                        std::function<void()> closed = {}) override;
    void presentNotice(const QString& title, const QString& detail) override;
    bool requestQuit(const RunningApplicationSnapshot& application) override;
    void restartApplication(const RunningApplicationSnapshot& application,
                            std::function<void(bool)> done) override;

    const std::optional<RunningApplication>& capturedApplication() const { return m_capturedApplication; }
    bool isPresentingActionDialog() const { return m_isPresentingActionDialog; }

    static RunningApplicationSnapshot snapshot(const RunningApplication& app);

private:
    // Dialog texts follow the interface language stored in the preferences.
    AppLanguage language() const;
    QString dialogText(UiText key) const;
    // Shows the alert, or queues it behind the one shown, and returns at once: `answered` gets the
    // button's index later. Nothing here waits for the user: a question's caller goes on from its
    // answer, and a failure or a notice is told from the end of a run, whose callers go on.
    void openAlert(const AlertRequest& request, std::function<void(int)> answered);
    // Shows the oldest queued alert unless one is on screen.
    void showNextAlert();
    bool launchApplication(const QUrl& application, const QList<QUrl>& urls);
    // The running application that still is the listed one (same process, same program).
    std::optional<RunningApplication> stillRunning(const RunningApplicationSnapshot& application);
    void pollRestart(RunningApplication app, QUrl bundleURL, int remaining, std::function<void(bool)> done);

    Parts m_parts;
    std::optional<RunningApplication> m_capturedApplication;
    bool m_isPresentingActionDialog = false;
    struct QueuedAlert {
        AlertRequest request;
        std::function<void(int)> answered;
    };
    // The alerts that came while another was shown, oldest first.
    std::deque<QueuedAlert> m_queuedAlerts;
};
