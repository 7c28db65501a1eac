#pragma once

#include "App/HotKeyAlertTexts.h"
#include "Core/Clock.h"
#include "Core/IndexedApplication.h"
#include "Platform/RunningApplications.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QObject;

class AccessibilityTrust;
class AlertPresenter;
class DesktopServices;
class FileSearchBackend;
class GlobalHotKeys;
class HostResolver;
class InstalledApplications;
class KeyEventPoster;
class KeyboardCapture;
class MotionPreference;
class NotesBackend;
class PanelWindowSystem;
class PinnedHTTPTransport;
class SchedulingBackend;
class SecretStore;
class TextClipboard;
class UserDefaults;

// What the user answered in one of the program's own alerts.
struct AlertAnswer {
    int button = -1; // index into the alert's buttons; -1 when closed without one
    bool suppressionChecked = false;
};

// Everything the program takes from the desktop, each made exactly once: the real one comes from
// `LinuxAppEnvironment::make()`, tests fill it with fakes. The composition root builds the stores,
// services and windows on top of it; nothing below the App layer makes a backend of its own.
struct AppEnvironment {
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<GlobalHotKeys> hotKeys;
    std::shared_ptr<KeyboardCapture> keyboardCapture; // may be absent: typed keys are then not held
    // A fresh hold of the whole keyboard for the key recorder, one per recording; may be absent.
    std::function<std::unique_ptr<KeyboardCapture>()> recorderKeyboardHold;
    std::shared_ptr<RunningApplications> runningApplications;
    // How running applications are named after installed ones; the composition points it at the
    // latest application scan. The running-applications backend reads it on every listing.
    std::shared_ptr<DesktopEntryResolver> runningApplicationNames = std::make_shared<DesktopEntryResolver>();
    std::shared_ptr<AccessibilityTrust> trust;
    std::shared_ptr<TextClipboard> clipboard;
    std::shared_ptr<KeyEventPoster> keys;
    std::shared_ptr<DesktopServices> desktop;
    std::shared_ptr<AlertPresenter> alerts;
    std::shared_ptr<InstalledApplications> applications;
    std::shared_ptr<FileSearchBackend> fileSearch;
    // Website icons: the name service and the connection to one checked address.
    std::shared_ptr<HostResolver> hostResolver;
    std::shared_ptr<PinnedHTTPTransport> iconTransport;
    std::shared_ptr<SchedulingBackend> scheduling; // calendars and reminder lists
    std::shared_ptr<NotesBackend> notes;
    std::shared_ptr<SecretStore> secrets;
    std::shared_ptr<MotionPreference> motion; // the desktop's reduce-animations setting; may be absent
    // The launcher panel's window-system help; may answer null where none is needed.
    std::function<std::unique_ptr<PanelWindowSystem>()> panelWindowSystem;
    // The desktop's own bindings of Space combinations, in the symbolic-hot-key form.
    std::function<QVariantMap()> symbolicHotKeys;
    // Shows one of the program's own alerts and returns at once; the answer comes later, on the main
    // thread, unless the context is gone by then.
    std::function<void(const HotKeyAlertTexts::Alert&, QObject* context, std::function<void(AlertAnswer)>)>
        openAlert;
    std::function<void()> openKeyboardSettings;
    Clock clock = systemClock();
    QString dataFolder; // the folder every store keeps its files in
    bool trayIcon = true;
};
