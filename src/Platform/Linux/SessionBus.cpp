/*
 * Decides from the environment and one file check, contacting no bus.
 */
#include "Platform/Linux/SessionBus.h"

#include <QFileInfo>
#include <QString>

namespace SessionBus {

bool isKnown()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // With the variable unset, the path tested would be /bus.
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace SessionBus
