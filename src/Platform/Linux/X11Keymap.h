#pragma once

#include "Platform/Linux/X11Modifiers.h"

#include <QList>

#include <optional>

class X11Connection;

// The X server's current keyboard mapping: which key code types a keysym, and which modifier bit
// Alt, Super and the locks sit on. Read once; call `reload()` after a MappingNotify.
class X11Keymap {
public:
    explicit X11Keymap(X11Connection& connection);

    void reload();

    // The lowest key code that types `keysym` in any shift level; none when no key does.
    std::optional<quint8> keycodeFor(quint32 keysym) const;
    const X11ModifierMasks& masks() const { return m_masks; }
    // Key codes of the keys that act as Shift, Control, Alt or Super (not the locks).
    const QList<quint8>& modifierKeycodes() const { return m_modifierKeycodes; }

private:
    quint16 maskOf(const QList<QList<quint8>>& modifierSlots, std::initializer_list<quint32> keysyms) const;

    X11Connection& m_connection;
    quint8 m_minKeycode = 8;
    int m_keysymsPerKeycode = 0;
    QList<quint32> m_keysyms;
    X11ModifierMasks m_masks;
    QList<quint8> m_modifierKeycodes;
};
