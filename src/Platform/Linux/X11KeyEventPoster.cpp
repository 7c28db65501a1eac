#include "Platform/Linux/X11KeyEventPoster.h"

#include "Platform/Linux/MacKeyCodeKeysyms.h"
#include "Platform/Linux/X11Connection.h"
#include "Platform/Linux/X11Keymap.h"

#include <QGuiApplication>
#include <QSet>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <unistd.h>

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

    if (keyboardIsOnOwnWindow()) {
        return KeyPostError::ownWindowFocused;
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

bool X11KeyEventPoster::keyboardIsOnOwnWindow()
{
    const QList<quint32> ancestry = m_connection->keyboardWindowAncestry();
    if (ancestry.isEmpty()) {
        return false;
    }
    QSet<quint32> own;
    // Qt's window ids are X window ids only on Qt's own connection.
    if (!m_connection->ownsEvents() && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        for (const QWindow* window : QGuiApplication::allWindows()) {
            if (window->handle()) { // never make a native window just to ask
                own.insert(quint32(window->winId()));
            }
        }
    }
    // A window of ours Qt does not list (made on this connection, or by a library) still names
    // our process.
    const quint32 pidAtom = m_connection->atom("_NET_WM_PID");
    std::vector<X11Connection::PropertyRequest> requests;
    for (const quint32 window : ancestry) {
        if (own.contains(window)) {
            return true;
        }
        requests.push_back({window, pidAtom, XCB_ATOM_CARDINAL});
    }
    const auto ourProcess = quint32(getpid());
    for (const X11Connection::PropertyValue& value : m_connection->properties(requests)) {
        const std::optional<QList<quint32>> pid = value.cardinals(XCB_ATOM_CARDINAL);
        if (pid && pid->size() == 1 && pid->first() == ourProcess) {
            return true;
        }
    }
    return false;
}
