#include "Services/Launcher/LauncherServiceComposition.h"

#include "Platform/Linux/DesktopEntryLauncher.h"
#include "Platform/Linux/LinuxDesktopServices.h"
#include "Platform/Linux/QtAlertPresenter.h"
#include "Platform/Linux/QtTextClipboard.h"
#include "Platform/Linux/X11AccessibilityTrust.h"
#include "Platform/Linux/X11Connection.h"
#include "Platform/Linux/X11KeyEventPoster.h"
#include "Platform/Linux/X11RunningApplications.h"
#include "Services/FileSearchService.h"

namespace {
// The backends live exactly as long as the side effects that use them.
struct PersonalPlatform {
    PersonalPlatform(const std::shared_ptr<X11Connection>& x11, DesktopEntryResolver resolver)
        : running(x11, std::move(resolver)), keys(x11), trust(x11)
    {}

    QtTextClipboard clipboard;
    X11RunningApplications running;
    X11KeyEventPoster keys;
    X11AccessibilityTrust trust;
    LinuxDesktopServices desktop;
    QtAlertPresenter alerts;
    std::unique_ptr<PersonalLauncherSideEffects> sideEffects;
};
} // namespace

LauncherServiceComposition LauncherServiceComposition::personal(UserDefaults& defaults,
                                                                DesktopEntryResolver resolver,
                                                                DesktopEntryLaunch launchEntry)
{
    if (!launchEntry) {
        launchEntry = [](const QString& path, const QList<QUrl>& urls) {
            return DesktopEntryLauncher::launch(path, urls);
        };
    }
    auto platform = std::make_shared<PersonalPlatform>(X11Connection::fromApplication(), std::move(resolver));
    PersonalPlatform& p = *platform;
    p.sideEffects = std::make_unique<PersonalLauncherSideEffects>(PersonalLauncherSideEffects::Parts{
        p.desktop, p.clipboard, defaults, p.running, p.alerts,
        TextInsertionService(p.clipboard, p.trust, p.running, p.keys), std::move(launchEntry)});
    LauncherServiceComposition composition;
    composition.sideEffects = std::shared_ptr<LauncherSideEffecting>(platform, p.sideEffects.get());
    composition.fileSearch = std::make_shared<FileSearchService>();
    return composition;
}
