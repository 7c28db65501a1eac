#pragma once

#include "Platform/RunningApplications.h"
#include "Services/Launcher/LauncherSideEffecting.h"
#include "Services/Launcher/PersonalLauncherSideEffects.h"

#include <memory>

class ApplicationRelayService;
class FileSearchService;
class UserDefaults;

// What the launcher model acts through: the side effects, the relay to assistant applications and
// the file search. Services not built yet are absent and the model says so when one is needed.
struct LauncherServiceComposition {
    std::shared_ptr<LauncherSideEffecting> sideEffects;
    std::shared_ptr<ApplicationRelayService> applicationRelay;
    std::shared_ptr<FileSearchService> fileSearch;

    // The side effects on this desktop: the program's X11 connection (none off X11: nothing can
    // be pasted and no application is listed), the desktop's clipboard, handlers, file manager and
    // message boxes. `resolver` names running applications after their desktop entries; `launchEntry`
    // starts desktop entries (by default from the XDG applications folders only, without a shell). `defaults`
    // must outlive the composition.
    static LauncherServiceComposition personal(UserDefaults& defaults, DesktopEntryResolver resolver = {},
                                               DesktopEntryLaunch launchEntry = {});
};
