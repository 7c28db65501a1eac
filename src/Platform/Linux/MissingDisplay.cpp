#include "Platform/Linux/MissingDisplay.h"

#include <QList>

#include <vector>

#include <xcb/xcb.h>

bool MissingDisplay::ToolkitChoice::x11Alone() const
{
    // A list ("xcb;offscreen") is tried in order, each name (in any case) with its options after a
    // colon: a later one may open where X11 does not.
    bool any = false;
    for (const QByteArray& entry : platform.split(';')) {
        if (entry.isEmpty()) {
            continue;
        }
        if (entry.split(':').constFirst().toLower() != "xcb") {
            return false;
        }
        any = true;
    }
    return any;
}

MissingDisplay::ToolkitChoice MissingDisplay::toolkitChoice(int argc, const char* const* argv)
{
    ToolkitChoice choice;
    // Qt's default; in a Wayland session its Wayland platform is tried first.
    choice.platform = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland"
                          ? QByteArrayLiteral("wayland;xcb")
                          : QByteArrayLiteral("xcb");
    if (const QByteArray named = qgetenv("QT_QPA_PLATFORM"); !named.isEmpty()) {
        choice.platform = named;
    }
    // The application object's own options go first, each with the argument after it: "-title
    // -platform" names a title. The X11 names of some are Qt's only while X11 is first in line.
    std::vector<const char*> left;
    for (int i = 1; i < argc; ++i) {
        QByteArray option(argv[i]);
        if (!option.startsWith('-')) {
            left.push_back(argv[i]);
            continue;
        }
        if (option.startsWith("--")) {
            option.remove(0, 1);
        }
        const bool x11First = choice.platform.startsWith("xcb");
        if (option == "-platform") {
            if (++i < argc) {
                choice.platform = argv[i];
            }
        } else if (option == "-platformpluginpath" || option == "-platformtheme" ||
                   option == "-qwindowgeometry" || option == "-qwindowtitle" || option == "-qwindowicon" ||
                   (x11First && (option == "-geometry" || option == "-title" || option == "-icon"))) {
            ++i;
        } else {
            left.push_back(argv[i]);
        }
    }
    // Then the X11 platform's, among what is left; an option last of all takes nothing.
    choice.display = qgetenv("DISPLAY");
    for (std::size_t i = 0; i < left.size(); ++i) {
        QByteArray option(left[i]);
        if (option.startsWith("--")) {
            option.remove(0, 1);
        }
        if (i + 1 >= left.size()) {
            break;
        }
        if (option == "-display") {
            choice.display = left[++i];
        } else if (option == "-name" || option == "-visual") {
            ++i;
        }
    }
    return choice;
}

MissingDisplay::MissingDisplay(int argc, const char* const* argv) : m_choice(toolkitChoice(argc, argv))
{
    if (!m_choice.x11Alone()) {
        return;
    }
    if (m_choice.display.isEmpty()) {
        m_certain = true;
        return;
    }
    m_connection = xcb_connect(m_choice.display.constData(), nullptr);
    if (xcb_connection_has_error(m_connection) != 0) {
        letGo();
        m_certain = true;
    }
}

MissingDisplay::~MissingDisplay()
{
    letGo();
}

void MissingDisplay::letGo()
{
    if (m_connection != nullptr) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
}
