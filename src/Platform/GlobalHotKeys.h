#pragma once

#include "Platform/KeyChord.h"

#include <QObject>

#include <optional>

// Four characters packed into 32 bits, the first in the highest byte ("QRLN", "QRLG").
constexpr quint32 fourCharCode(const char (&text)[5])
{
    return (quint32(quint8(text[0])) << 24) | (quint32(quint8(text[1])) << 16) |
           (quint32(quint8(text[2])) << 8) | quint32(quint8(text[3]));
}

// Who a registration belongs to (signature) and which of its keys it is (number), so that the
// launcher hot key and the user's global shortcuts, sharing one grab table, tell their presses apart.
struct HotKeyId {
    quint32 signature = 0;
    quint32 number = 0;

    friend bool operator==(const HotKeyId&, const HotKeyId&) = default;
};
Q_DECLARE_METATYPE(HotKeyId)

enum class HotKeyRegistrationError {
    unavailable,           // no X11 connection: system-wide keys cannot be grabbed here
    unknownKeyCode,        // the key code is not one of the keys the program knows
    keyNotOnKeyboard,      // the current keyboard layout has no key for it
    takenByAnotherProgram, // the X server refused the grab: another program holds this combination
    alreadyRegistered      // this program already holds the combination under another id
};

// System-wide key combinations. Modifiers follow the rule for global grabs: command = Super,
// option = Alt, control = Ctrl, shift = Shift; Caps Lock, Num Lock and Scroll Lock do not matter.
// Lives on the main thread.
class GlobalHotKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~GlobalHotKeys() override = default;

    // Grabs the chord under `id`, replacing any earlier registration with the same id (also when
    // the new grab fails: the old one is gone either way). No value on success.
    virtual std::optional<HotKeyRegistrationError> registerHotKey(HotKeyId id, const KeyChord& chord) = 0;
    // Releases the grab of `id`; nothing happens for an unknown id.
    virtual void unregisterHotKey(HotKeyId id) = 0;
    // Releases every registration carrying `signature`; other signatures keep theirs.
    virtual void unregisterAll(quint32 signature) = 0;

signals:
    // Emitted once per press (not on release or auto-repeat), from the event loop after the
    // key event has been handled, never inside the native event dispatch.
    void pressed(HotKeyId id);
};
