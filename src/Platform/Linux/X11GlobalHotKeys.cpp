#include "Platform/Linux/X11GlobalHotKeys.h"

#include "Platform/Linux/MacKeyCodeKeysyms.h"
#include "Platform/Linux/X11Connection.h"
#include "Platform/Linux/X11KeyboardCapture.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

constexpr quint8 kBadAccess = 10;
// Kinds of XKB events (the second byte of an XKB event) that change which key types what.
constexpr quint8 kXkbNewKeyboardNotify = 0;
constexpr quint8 kXkbMapNotify = 1;

} // namespace

X11GlobalHotKeys::X11GlobalHotKeys(std::shared_ptr<X11Connection> connection, QObject* parent)
    : GlobalHotKeys(parent), m_connection(std::move(connection))
{
    if (!m_connection) {
        return;
    }
    m_keymap = std::make_unique<X11Keymap>(*m_connection);
    // A server with XKB tells keyboard changes through XKB events only. Qt asks for them on its
    // own connection; a connection of our own must ask itself.
    m_xkbFirstEvent = m_connection->extensionFirstEvent("XKEYBOARD");
    if (m_connection->ownsEvents()) {
        if (m_xkbFirstEvent) {
            const unsigned int changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
            XkbSelectEvents(m_connection->display(), XkbUseCoreKbd, changes, changes);
            XFlush(m_connection->display());
        }
        m_notifier =
            new QSocketNotifier(xcb_get_file_descriptor(m_connection->xcb()), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &X11GlobalHotKeys::readOwnEvents);
    } else {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

X11GlobalHotKeys::~X11GlobalHotKeys()
{
    for (const Grab& grab : std::as_const(m_grabs)) {
        ungrab(grab);
    }
    if (m_connection) {
        m_connection->flush();
    }
}

std::optional<HotKeyRegistrationError> X11GlobalHotKeys::registerHotKey(HotKeyId id, const KeyChord& chord)
{
    unregisterHotKey(id);
    if (!m_connection) {
        return HotKeyRegistrationError::unavailable;
    }
    Grab entry{id, chord};
    const std::optional<HotKeyRegistrationError> error = grab(entry);
    if (!error) {
        m_grabs.append(entry);
    }
    return error;
}

void X11GlobalHotKeys::unregisterHotKey(HotKeyId id)
{
    for (qsizetype i = 0; i < m_grabs.size(); ++i) {
        if (m_grabs[i].id == id) {
            ungrab(m_grabs[i]);
            m_grabs.removeAt(i);
            m_connection->flush();
            return;
        }
    }
}

void X11GlobalHotKeys::unregisterAll(quint32 signature)
{
    for (qsizetype i = m_grabs.size() - 1; i >= 0; --i) {
        if (m_grabs[i].id.signature == signature) {
            ungrab(m_grabs[i]);
            m_grabs.removeAt(i);
        }
    }
    if (m_connection) {
        m_connection->flush();
    }
}

std::optional<HotKeyRegistrationError> X11GlobalHotKeys::place(Grab& entry) const
{
    const std::optional<quint32> keysym = MacKeyCodeKeysyms::keysymFor(entry.chord.keyCode);
    if (!keysym) {
        return HotKeyRegistrationError::unknownKeyCode;
    }
    const std::optional<quint8> keycode = m_keymap->keycodeFor(*keysym);
    if (!keycode) {
        return HotKeyRegistrationError::keyNotOnKeyboard;
    }
    entry.keycode = *keycode;
    entry.mask = X11Modifiers::grabMask(entry.chord.modifiers, m_keymap->masks());
    for (const Grab& other : std::as_const(m_grabs)) {
        if (other.keycode == entry.keycode && other.mask == entry.mask) {
            return HotKeyRegistrationError::alreadyRegistered;
        }
    }
    return std::nullopt;
}

std::optional<HotKeyRegistrationError> X11GlobalHotKeys::grab(Grab& entry)
{
    if (const std::optional<HotKeyRegistrationError> error = place(entry)) {
        return error;
    }
    xcb_connection_t* c = m_connection->xcb();
    const QList<quint16> variants = X11Modifiers::lockVariants(m_keymap->masks());
    QList<xcb_void_cookie_t> cookies;
    for (const quint16 variant : variants) {
        // Events go to the root window (owner_events off), whichever window has the focus. Both
        // modes asynchronous: a synchronous keyboard would stop every program's keys at the press
        // until we answered, and a stopped program never answers.
        cookies.append(xcb_grab_key_checked(c, 0, m_connection->root(), uint16_t(entry.mask | variant),
                                            entry.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    std::optional<HotKeyRegistrationError> failure;
    QList<quint16> held;
    for (qsizetype i = 0; i < cookies.size(); ++i) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookies[i])) {
            const bool taken = error->error_code == kBadAccess;
            std::free(error);
            if (!failure || taken) {
                failure = taken ? HotKeyRegistrationError::takenByAnotherProgram
                                : HotKeyRegistrationError::unavailable;
            }
        } else {
            held.append(variants[i]);
        }
    }
    if (failure) {
        // Half a grab would work only with some lock states: give back what we got, and be sure it
        // is given back before the caller tells the user the combination is taken.
        for (const quint16 variant : std::as_const(held)) {
            xcb_ungrab_key(c, entry.keycode, m_connection->root(), uint16_t(entry.mask | variant));
        }
        m_connection->sync();
    }
    m_connection->flush();
    if (m_notifier) {
        // Waiting for the replies may have queued events the socket notifier will not announce.
        QMetaObject::invokeMethod(this, &X11GlobalHotKeys::readOwnEvents, Qt::QueuedConnection);
    }
    return failure;
}

void X11GlobalHotKeys::ungrab(const Grab& entry)
{
    ungrab(entry, X11Modifiers::lockVariants(m_keymap->masks()));
}

void X11GlobalHotKeys::ungrab(const Grab& entry, const QList<quint16>& variants)
{
    for (const quint16 variant : variants) {
        xcb_ungrab_key(m_connection->xcb(), entry.keycode, m_connection->root(),
                       uint16_t(entry.mask | variant));
    }
}

bool X11GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message) {
        return false;
    }
    return handleEvent(static_cast<const xcb_generic_event_t*>(message));
}

bool X11GlobalHotKeys::handleEvent(const xcb_generic_event_t* event)
{
    if (!m_connection) {
        return false;
    }
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        if (reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request != XCB_MAPPING_POINTER) {
            keyboardChanged();
        }
        return false;
    }
    if (m_xkbFirstEvent && type == *m_xkbFirstEvent) {
        const quint8 kind = reinterpret_cast<const quint8*>(event)[1];
        if (kind == kXkbNewKeyboardNotify || kind == kXkbMapNotify) {
            keyboardChanged();
        }
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event != m_connection->root()) {
        return false;
    }
    const quint16 state = key->state & X11Modifiers::significantMask(m_keymap->masks());
    for (const Grab& entry : std::as_const(m_grabs)) {
        if (entry.keycode != key->detail || entry.mask != state) {
            continue;
        }
        if (type == XCB_KEY_RELEASE) {
            m_lastReleaseKeycode = key->detail;
            m_lastReleaseTime = key->time;
        } else if (!(m_lastReleaseKeycode == key->detail && m_lastReleaseTime == key->time)) {
            const HotKeyId id = entry.id;
            // Taken now, while the grab still holds the keyboard for us: the keys typed from here on
            // are ours, also after the hot key's release, whenever the receiver comes to them.
            const bool holding =
                m_holdingCapture && id.signature == m_holdingSignature && m_holdingCapture->holdFromPress();
            // The receiver may re-register or open windows: let it run after this event is done.
            QMetaObject::invokeMethod(
                this, [this, id, holding] { deliverPress(id, holding); }, Qt::QueuedConnection);
        }
        return true;
    }
    return false;
}

void X11GlobalHotKeys::holdKeyboardOnPress(quint32 signature, std::shared_ptr<X11KeyboardCapture> capture)
{
    m_holdingSignature = signature;
    m_holdingCapture = std::move(capture);
}

void X11GlobalHotKeys::deliverPress(HotKeyId id, bool holding)
{
    // Kept for after the signal: the receiver may give the hot keys up.
    const std::shared_ptr<X11KeyboardCapture> capture = holding ? m_holdingCapture : nullptr;
    emit pressed(id);
    if (capture) {
        capture->pressHandled();
    }
}

void X11GlobalHotKeys::keyboardChanged()
{
    // Another layout may put the keys elsewhere: grab the same chords at their new places. Most
    // announcements move nothing (XKB announces a new keyboard each time typing switches between
    // devices, as when a second keyboard or a program sending keys is used): those grabs stay as
    // they are, since the key press that caused the switch is on its way and would find no grab.
    const QList<quint16> oldVariants = X11Modifiers::lockVariants(m_keymap->masks());
    m_keymap->reload();
    const QList<quint16> newVariants = X11Modifiers::lockVariants(m_keymap->masks());
    const QList<Grab> previous = std::exchange(m_grabs, {});
    for (const Grab& old : previous) {
        Grab entry = old;
        const std::optional<HotKeyRegistrationError> unplaced = place(entry);
        const bool moved = unplaced || entry.keycode != old.keycode || entry.mask != old.mask;
        if (!moved && newVariants == oldVariants) {
            m_grabs.append(old);
            continue;
        }
        ungrab(old, oldVariants);
        if (unplaced || grab(entry)) {
            qWarning("Quorlin: a hot key could not be grabbed again after a keyboard change");
        } else {
            m_grabs.append(entry);
        }
    }
    m_connection->flush();
}

void X11GlobalHotKeys::readOwnEvents()
{
    xcb_connection_t* c = m_connection->xcb();
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        handleEvent(event);
        std::free(event);
    }
}
