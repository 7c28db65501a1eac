/*
 * Assembles the desktop's side effects, the file search and the application relay from the given
 * platform layers. The side effects and the relay work on the same clipboard, trust,
 * running-application and key layers. The Notes, Notion, event and shared-listing members keep
 * their null defaults here.
 */
#include "Services/Launcher/LauncherServiceComposition.h"

#include "Platform/DesktopServices.h"
#include "Platform/InstalledApplications.h"
#include "Services/ApplicationRelayService.h"
#include "Services/FileSearchService.h"
#include "Services/Launcher/PersonalLauncherSideEffects.h"

LauncherServiceComposition LauncherServiceComposition::personal(const Platform& platform)
{
    // The launch function keeps the layer's own address and not a reference to `platform`, which
    // may be gone by the time an application is started.
    InstalledApplications* applications = &platform.applications;
    LauncherServiceComposition composition;
    composition.sideEffects =
        std::make_shared<PersonalLauncherSideEffects>(PersonalLauncherSideEffects::Parts{
            platform.desktop, platform.clipboard, platform.defaults, platform.running, platform.alerts,
            TextInsertionService(platform.clipboard, platform.trust, platform.running, platform.keys),
            [applications](const QString& path, const QList<QUrl>& urls) {
                return applications->launch(path, urls);
            }});
    composition.fileSearch = std::make_shared<FileSearchService>(platform.fileSearch);
    // Captured as a pointer for the same reason: the relay calls it after this function has
    // returned.
    DesktopServices* desktop = &platform.desktop;
    composition.applicationRelay = std::make_shared<ApplicationRelayService>(ApplicationRelayService::Parts{
        platform.clipboard, platform.trust, platform.running, platform.keys, platform.applications,
        [desktop](const QUrl& url, std::function<void(bool)> opened) {
            desktop->openUrlAndReport(url, std::move(opened));
        },
        1.0, platform.applicationByIdentifier});
    return composition;
}
