#include "Platform/Linux/MissingDisplay.h"

#include <QByteArray>
#include <QList>

namespace MissingDisplay {

bool certain(int argc, const char* const* argv)
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    QByteArray display = qgetenv("DISPLAY");
    // Qt reads its own options as "-name value", and "--name" as "-name".
    for (int i = 1; i + 1 < argc; ++i) {
        QByteArray option(argv[i]);
        if (option.startsWith("--")) {
            option.remove(0, 1);
        }
        if (option == "-platform") {
            platform = argv[++i];
        } else if (option == "-display") {
            display = argv[++i];
        }
    }
    if (platform.isEmpty()) {
        // In a Wayland session Qt may load its Wayland platform first.
        if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
            qgetenv("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0) {
            return false;
        }
        platform = "xcb";
    }
    // A list ("xcb;offscreen") is tried in order, each name with its options after a colon.
    for (const QByteArray& entry : platform.split(';')) {
        if (entry.split(':').constFirst().trimmed() != "xcb") {
            return false;
        }
    }
    // No X server is asked: a connection of our own that closes before Qt's would make a server
    // with no other client reset itself, and Qt's start wait for that.
    return display.isEmpty();
}

} // namespace MissingDisplay
