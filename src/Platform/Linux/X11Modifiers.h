#pragma once

#include "Platform/KeyChord.h"

#include <QList>

// Where the modifiers sit on the current X keyboard. Shift, Lock and Control are fixed by the
// protocol; Alt, Super, Num Lock and Scroll Lock live on whichever ModN the keymap gives them.
struct X11ModifierMasks {
    quint16 shift = 0x01;   // ShiftMask
    quint16 lock = 0x02;    // LockMask (Caps Lock)
    quint16 control = 0x04; // ControlMask
    quint16 alt = 0x08;     // Mod1 on nearly every keymap
    quint16 super = 0x40;   // Mod4 on nearly every keymap
    quint16 numLock = 0x10; // Mod2 on nearly every keymap; 0 when the keymap has no Num Lock
    quint16 scrollLock = 0; // usually unmapped
};

namespace X11Modifiers {

// The grab mask of a global combination: command = Super, option = Alt, control = Ctrl, shift = Shift.
quint16 grabMask(MacModifiers modifiers, const X11ModifierMasks& masks);

// The modifiers that tell two combinations apart; the lock states are ignored.
quint16 significantMask(const X11ModifierMasks& masks);

// Every combination of the lock modifiers (none first, no duplicates): one grab per variant makes a
// combination work whatever Caps Lock, Num Lock and Scroll Lock are set to.
QList<quint16> lockVariants(const X11ModifierMasks& masks);

// The modifier keysyms to hold while sending a chord to a program: command and control = Ctrl,
// option = Alt, shift = Shift; each key once, in the order Control, Alt, Shift.
QList<quint32> postModifierKeysyms(MacModifiers modifiers);

} // namespace X11Modifiers
