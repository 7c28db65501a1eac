#include "App/UnixSignalQuit.h"
#include "Core/QuorlinPaths.h"
#include "Models/AppSettings.h"
#include "Models/BundleInfo.h"
#include "Platform/Linux/JsonFileUserDefaults.h"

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

    UnixSignalQuit signalQuit;

    JsonFileUserDefaults defaults(QuorlinPaths::preferencesFile());
    AppSettings settings(defaults);
    qInfo().noquote() << QStringLiteral("Quorlin: started (interface %1, hot key %2)")
                             .arg(settings.appLanguage().rawValue(), toRaw(settings.hotKey()));

    const int status = app.exec();
    defaults.synchronize();
    return status;
}
