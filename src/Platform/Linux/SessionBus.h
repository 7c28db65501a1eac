#pragma once

// Whether a D-Bus session bus can be found without starting one: its address is given, or the
// bus socket is in the runtime folder. Without either, asking the D-Bus libraries for the session
// bus makes them run dbus-launch to look for one under X11: a fork of this whole program, made and
// waited for on the thread that asked, which may leave a bus running, and after which each page of
// the program's lists is copied again at its next write.
namespace SessionBus {
bool isKnown();
}
