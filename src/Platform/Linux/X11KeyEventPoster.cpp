#include "Platform/Linux/X11KeyEventPoster.h"

#include "Platform/Linux/MacKeyCodeKeysyms.h"
#include "Platform/Linux/X11Connection.h"
#include "Platform/Linux/X11Keymap.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

#include <cstdlib>

X11KeyEventPoster::X11KeyEventPoster(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
{
    m_hasXTest = m_connection && m_connection->hasExtension("XTEST");
}

std::optional<KeyPostError> X11KeyEventPoster::post(const KeyChord& chord)
{
    if (!m_hasXTest) {
        return KeyPostError::unavailable;
    }
    const std::optional<quint32> keysym = MacKeyCodeKeysyms::keysymFor(chord.keyCode);
    if (!keysym) {
        return KeyPostError::unknownKeyCode;
    }
    // Read afresh: the user may have switched layouts since the last key we sent.
    const X11Keymap keymap(*m_connection);
    const std::optional<quint8> keycode = keymap.keycodeFor(*keysym);
    if (!keycode) {
        return KeyPostError::keyNotOnKeyboard;
    }
    QList<quint8> modifiers;
    for (const quint32 modifierKeysym : X11Modifiers::postModifierKeysyms(chord.modifiers)) {
        const std::optional<quint8> code = keymap.keycodeFor(modifierKeysym);
        if (!code) {
            return KeyPostError::keyNotOnKeyboard;
        }
        modifiers.append(*code);
    }

    Display* display = m_connection->display();
    // Modifiers still held by the user (say, from the global shortcut that started us) would join
    // the chord: let go of them, so the program sees exactly the chord's modifiers.
    xcb_connection_t* c = m_connection->xcb();
    if (xcb_query_keymap_reply_t* held = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr)) {
        for (const quint8 code : keymap.modifierKeycodes()) {
            const bool down = held->keys[code / 8] & (1 << (code % 8));
            if (down && !modifiers.contains(code)) {
                XTestFakeKeyEvent(display, code, False, CurrentTime);
            }
        }
        std::free(held);
    }
    for (const quint8 code : std::as_const(modifiers)) {
        XTestFakeKeyEvent(display, code, True, CurrentTime);
    }
    XTestFakeKeyEvent(display, *keycode, True, CurrentTime);
    XTestFakeKeyEvent(display, *keycode, False, CurrentTime);
    for (auto code = modifiers.crbegin(); code != modifiers.crend(); ++code) {
        XTestFakeKeyEvent(display, *code, False, CurrentTime);
    }
    XFlush(display);
    return std::nullopt;
}
