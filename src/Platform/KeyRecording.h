#pragma once

#include <QString>
#include <Qt>

// Turns a key press seen by Qt into the program's notation for the key recorder. Keys are taken by
// key, never by the typed text: Ctrl with a letter types a control character. What the modifier
// keys stand for depends on what the combination is for (see the modifier rule of the program):
// a global shortcut is grabbed system-wide, where Super is "command" and Ctrl is "control"; keys
// sent to another program use Ctrl where macOS uses Command, so Ctrl records as "command".
namespace KeyRecording {

enum class Mode { keysForPrograms, globalShortcut };

struct Outcome {
    enum class Kind {
        recorded, // `canonical` holds the combination
        cancel,   // Escape alone: stop without changing the value
        refused,  // a key the notation cannot keep: beep and go on
        ignored,  // a modifier key on its own
    };
    Kind kind = Kind::ignored;
    QString canonical;

    bool operator==(const Outcome&) const = default;
};

// The macOS virtual key code of a Qt key the notation records (letters, digits, Return, Tab, Space,
// Backspace, Escape, the arrows); -1 for every other key.
int macKeyCode(int qtKey);

// A modifier or a lock key (Shift, Ctrl, Alt, AltGr, Super, Hyper, Mode_switch, Caps/Num/Scroll Lock):
// pressed alone it types nothing and does nothing.
bool isModifierKey(int qtKey);

// The macOS virtual key code of the key at a place on the keyboard, given by the native scan code of
// its event (the X keycode: the kernel's key number plus 8, the same on every layout): the digit row
// of the main keyboard, whatever the layout types on it (the French "&" key is the 1 key). -1 for
// every other key, and for 0 (an event that carries no native key).
int macKeyCodeAtScanCode(quint32 nativeScanCode);
Outcome record(int qtKey, Qt::KeyboardModifiers modifiers, Mode mode);

} // namespace KeyRecording
