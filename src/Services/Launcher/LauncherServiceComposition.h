#pragma once

#include "Services/Launcher/LauncherSideEffecting.h"

#include "Core/IndexedApplication.h"

#include <functional>
#include <memory>
#include <optional>

class AccessibilityTrust;
class AlertPresenter;
class AppleNotesService;
class ApplicationRelayService;
class DesktopServices;
class EventKitService;
class FileSearchBackend;
class FileSearchService;
class InstalledApplications;
class KeyEventPoster;
class NotionService;
class RunningApplications;
class SearchPassRunningApplications;
class TextClipboard;
class UserDefaults;

// What the launcher model acts through: the side effects, the relay to assistant applications and
// the file search. The program gives every one; a model tested alone may leave some out, and
// the actions that need them then do nothing.
struct LauncherServiceComposition {
    std::shared_ptr<LauncherSideEffecting> sideEffects;
    std::shared_ptr<ApplicationRelayService> applicationRelay;
    std::shared_ptr<FileSearchService> fileSearch;
    // Notes and Notion captures; both must outlive the launcher model.
    AppleNotesService* appleNotes = nullptr;
    NotionService* notion = nullptr;
    // Reminders and events from the editor sheets; must outlive the launcher model.
    EventKitService* eventKit = nullptr;
    // The running applications that the search's quit rows and the side effects both list: one
    // search holds one listing for both. Absent: each lists for itself.
    std::shared_ptr<SearchPassRunningApplications> runningApplications = nullptr;

    // The platform layers the desktop's side effects act through; each must outlive the composition.
    struct Platform {
        DesktopServices& desktop;
        TextClipboard& clipboard;
        UserDefaults& defaults;
        RunningApplications& running;
        AlertPresenter& alerts;
        AccessibilityTrust& trust;
        KeyEventPoster& keys;
        InstalledApplications& applications; // starts applications, also with locations
        std::shared_ptr<FileSearchBackend> fileSearch;
        // The launcher's index's lookup by desktop-file id (unset: the installed applications' own).
        std::function<std::optional<IndexedApplication>(const QString& bundleIdentifier)>
            applicationByIdentifier;
    };

    // The side effects on this desktop, made of the given layers, and the file search over its backend.
    static LauncherServiceComposition personal(const Platform& platform);
};
