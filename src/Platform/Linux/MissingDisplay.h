#pragma once

#include <QByteArray>

struct xcb_connection_t;

// Whether Qt's application object is certain to find no display it can open. Qt then ends the
// process (SIGABRT) while making the object, before the program can say anything of its own; a
// start that would end anyway (another Quorlin runs) is told apart first, and any other ends with
// the program's own word. Certain means: the platform Qt would load is X11 alone (named by -platform
// or QT_QPA_PLATFORM, or Qt's default outside a Wayland session), and no display is named to open
// (-display or DISPLAY) or no X server lets us connect to the one named (a forwarded display whose
// SSH session has ended). Anything else (another platform, a list Qt falls back along, a Wayland
// session that may be tried first) is left to Qt.
class MissingDisplay {
public:
    // What Qt's application object loads, read from the arguments and the environment as Qt reads
    // them: its own options first (each "--name" as "-name", the value the next argument whatever
    // it is, no "name=value" form), then the X11 platform's among what is left.
    struct ToolkitChoice {
        QByteArray platform; // Qt's list: entries "name[:options]" separated by ";"
        QByteArray display;  // the X display the X11 platform opens (empty: none named)
        bool x11Alone() const;
    };
    // `argv` as main() received it, before Qt has taken its options out.
    static ToolkitChoice toolkitChoice(int argc, const char* const* argv);

    // Asks the X server named when X11 alone is to be loaded. The connection stays open until
    // `letGo`: an X server whose last client leaves resets itself, and a Qt starting meanwhile
    // waits for that.
    MissingDisplay(int argc, const char* const* argv);
    ~MissingDisplay();
    MissingDisplay(const MissingDisplay&) = delete;
    MissingDisplay& operator=(const MissingDisplay&) = delete;

    bool certain() const { return m_certain; }
    // The display named, for telling the user (empty: none).
    QByteArray display() const { return m_choice.display; }
    // Once Qt holds a connection of its own.
    void letGo();

private:
    ToolkitChoice m_choice;
    bool m_certain = false;
    xcb_connection_t* m_connection = nullptr;
};
