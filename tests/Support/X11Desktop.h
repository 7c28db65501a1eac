#pragma once

// The end-to-end tests' direct questions to the X server. Xlib stays in the source file: its macros
// (Bool, None, Status) would break the Qt headers of the sources compiled after it.

#include <QImage>
#include <QList>
#include <QString>

namespace e2e {

// What the window manager says about the screen's windows (_NET_CLIENT_LIST_STACKING, bottom
// first; _NET_ACTIVE_WINDOW) and where X sends the keys now.
struct WindowStack {
    QList<unsigned long> bottomToTop;
    unsigned long active = 0;
    unsigned long focus = 0;

    qsizetype place(unsigned long window) const { return bottomToTop.indexOf(window); }
};

WindowStack windowStack(const QString& display);

// True once a window manager has announced itself on the root window (waits up to `timeoutMs`).
bool windowManagerAnnounced(const QString& display, int timeoutMs);

// What the screen shows, window manager frames included, as the X server has it (empty when the
// server cannot be reached).
QImage grabScreen(const QString& display);
// The same, saved.
bool saveScreen(const QString& display, const QString& path);

// Types `text` (characters outside ASCII included) through XTest on key codes nobody uses, each
// character given its own key in the server's keyboard map first. xdotool instead lends one spare key
// to each character in turn, and a program reading the map a moment late sees the previous character.
bool typeText(const QString& display, const QString& text, int delayMs = 120);

// Moves the pointer to `x`, `y` on the screen, and presses or lets go its first button, through
// XTest: the program gets them as it gets the user's.
bool movePointer(const QString& display, int x, int y);
bool pressPointer(const QString& display, bool down);

} // namespace e2e
