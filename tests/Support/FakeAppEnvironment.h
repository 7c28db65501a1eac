/*
 * Bundles one instance of each desktop fake and wires them into an `AppEnvironment`. The
 * environment shares ownership of the fakes, so what the program does through its services shows
 * up in the very objects the test holds. Hot key alerts, symbolic hot keys and the count of
 * keyboard settings openings are plain members instead, reached through callbacks that capture
 * `this`. Those callbacks read the members when called, so a test may change them after the
 * environment is built.
 */
#pragma once

#include "App/AppEnvironment.h"
#include "Support/FakeAccessibilityTrust.h"
#include "Support/FakeAlertPresenter.h"
#include "Support/FakeDesktopServices.h"
#include "Support/FakeFileSearchBackend.h"
#include "Support/FakeGlobalHotKeys.h"
#include "Support/FakeHostResolver.h"
#include "Support/FakeInstalledApplications.h"
#include "Support/FakeKeyEventPoster.h"
#include "Support/FakeKeyboardCapture.h"
#include "Support/FakeMotionPreference.h"
#include "Support/FakeNotesBackend.h"
#include "Support/FakePanelWindowSystem.h"
#include "Support/FakePinnedHTTPTransport.h"
#include "Support/FakeRunningApplications.h"
#include "Support/FakeSchedulingBackend.h"
#include "Support/FakeSecretStore.h"
#include "Support/FakeTextClipboard.h"
#include "Support/FakeUserDefaults.h"

#include <QList>

#include <memory>

// The program's environment made of fakes: the test keeps this object to look at what the program
// asked of the desktop, and hands `environment(dataFolder)` to the composition root. Alerts are
// recorded and answered with `answer`; no tray icon is shown. It must outlive the environments it made.
struct FakeAppEnvironment {
    std::shared_ptr<FakeUserDefaults> defaults = std::make_shared<FakeUserDefaults>();
    std::shared_ptr<FakeGlobalHotKeys> hotKeys = std::make_shared<FakeGlobalHotKeys>();
    std::shared_ptr<FakeKeyboardCapture> keyboardCapture = std::make_shared<FakeKeyboardCapture>();
    std::shared_ptr<FakeRunningApplications> running = std::make_shared<FakeRunningApplications>();
    std::shared_ptr<FakeAccessibilityTrust> trust = std::make_shared<FakeAccessibilityTrust>();
    std::shared_ptr<FakeTextClipboard> clipboard = std::make_shared<FakeTextClipboard>();
    std::shared_ptr<FakeKeyEventPoster> keys = std::make_shared<FakeKeyEventPoster>();
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    std::shared_ptr<FakeAlertPresenter> alertPresenter = std::make_shared<FakeAlertPresenter>();
    std::shared_ptr<FakeInstalledApplications> applications = std::make_shared<FakeInstalledApplications>();
    std::shared_ptr<FakeFileSearchBackend> fileSearch = std::make_shared<FakeFileSearchBackend>();
    std::shared_ptr<FakeHostResolver> hostResolver = std::make_shared<FakeHostResolver>();
    std::shared_ptr<FakePinnedHTTPTransport> iconTransport = std::make_shared<FakePinnedHTTPTransport>();
    std::shared_ptr<FakeSchedulingBackend> scheduling = std::make_shared<FakeSchedulingBackend>();
    std::shared_ptr<FakeNotesBackend> notes = std::make_shared<FakeNotesBackend>();
    std::shared_ptr<FakeSecretStore> secrets = std::make_shared<FakeSecretStore>();
    std::shared_ptr<FakeMotionPreference> motion = std::make_shared<FakeMotionPreference>();
    // Only the log is kept here, not a window system: those are made on demand by the factory
    // below and may be gone before the test looks.
    std::shared_ptr<FakePanelWindowSystem::Log> panel = std::make_shared<FakePanelWindowSystem::Log>();
    QVariantMap symbolicHotKeys;
    QList<HotKeyAlertTexts::Alert> alerts;
    AlertAnswer answer;
    int keyboardSettingsOpened = 0;

    // Each call copies the same shared pointers, so two environments made from one object see the
    // same defaults, secrets and notes, even with different data folders. A test can thus start
    // the program again on the state the first run left.
    AppEnvironment environment(const QString& dataFolder)
    {
        AppEnvironment env;
        env.defaults = defaults;
        env.hotKeys = hotKeys;
        env.keyboardCapture = keyboardCapture;
        env.runningApplications = running;
        env.trust = trust;
        env.clipboard = clipboard;
        env.keys = keys;
        env.desktop = desktop;
        env.alerts = alertPresenter;
        env.applications = applications;
        env.fileSearch = fileSearch;
        env.hostResolver = hostResolver;
        env.iconTransport = iconTransport;
        env.scheduling = scheduling;
        env.notes = notes;
        env.secrets = secrets;
        env.motion = motion;
        // Captures the log's pointer, not `this`: the window systems made here share this one log,
        // which lives on while any of them holds it.
        env.panelWindowSystem = [log = panel] { return std::make_unique<FakePanelWindowSystem>(log); };
        env.symbolicHotKeys = [this] { return symbolicHotKeys; };
        // The alert is recorded before the answer goes out, so a callback that looks at `alerts`
        // finds it there. The answer arrives before this call returns, and the context object is
        // ignored.
        env.openAlert = [this](const HotKeyAlertTexts::Alert& alert, QObject*,
                               const std::function<void(AlertAnswer)>& answered) {
            alerts.append(alert);
            if (answered) {
                answered(answer);
            }
        };
        env.openKeyboardSettings = [this] { ++keyboardSettingsOpened; };
        env.dataFolder = dataFolder;
        env.trayIcon = false;
        return env;
    }
};
