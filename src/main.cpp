#include "App/ApplicationLifecycleController.h"
#include "App/UnixSignalQuit.h"
#include "Core/QuorlinPaths.h"
#include "Models/AppSettings.h"
#include "Models/BundleInfo.h"
#include "Platform/Linux/JsonFileUserDefaults.h"
#include "Platform/Linux/SingleInstanceLock.h"

#include <QApplication>
#include <QDebug>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorlin"));
    QApplication::setApplicationVersion(BundleInfo::shortVersion());
    QApplication::setDesktopFileName(BundleInfo::bundleIdentifier());
    // A launcher lives in the tray: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second copy brings the running one forward and ends before it reads or writes anything.
    SingleInstanceLock instanceLock;
    if (!ApplicationLifecycleController::continueLaunchingAsSingleInstance(BundleInfo::bundleIdentifier(),
                                                                           instanceLock)) {
        qInfo("Quorlin: already running; asked the running instance to come forward");
        return 0;
    }

    UnixSignalQuit signalQuit;

    JsonFileUserDefaults defaults(QuorlinPaths::preferencesFile());
    AppSettings settings(defaults);
    qInfo().noquote() << QStringLiteral("Quorlin: started (interface %1, hot key %2)")
                             .arg(settings.appLanguage().rawValue(), toRaw(settings.hotKey()));

    const int status = app.exec();
    defaults.synchronize();
    return status;
}
