#include "Services/WorkflowInputEnvironment.h"

#include "Platform/ApplicationLocation.h"
#include "Platform/Linux/DesktopEntryLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {

bool openLive(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return QDesktopServices::openUrl(url);
    }
    // A local file is only ever an application's desktop entry; no other file is opened by a command.
    if (url.isLocalFile() && ApplicationLocation::isApplication(url.toLocalFile())) {
        return DesktopEntryLauncher::launch(url.toLocalFile());
    }
    return false;
}

} // namespace

WorkflowInputEnvironment WorkflowInputEnvironment::live(KeysAndClipboard system)
{
    WorkflowInputEnvironment environment;
    environment.isAccessibilityTrusted = system.isAccessibilityTrusted
                                             ? system.isAccessibilityTrusted
                                             : std::function<bool()>([] { return false; });
    environment.open = openLive;
    environment.applicationExists = [](const QUrl& url) {
        return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile();
    };
    const auto refuseText = [](const QString&) { return false; };
    environment.copy = system.copy ? system.copy : refuseText;
    environment.copyForPaste = system.copyForPaste ? system.copyForPaste : refuseText;
    environment.post =
        system.post ? system.post : [](const WorkflowShortcut&) -> std::optional<WorkflowStepError> {
        return WorkflowStepError::Code::featureUnsupported;
    };
    return environment;
}
