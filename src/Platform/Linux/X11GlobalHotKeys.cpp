#include "Platform/Linux/X11GlobalHotKeys.h"

#include "Platform/Linux/MacKeyCodeKeysyms.h"
#include "Platform/Linux/X11Connection.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <xcb/xcb.h>

#include <chrono>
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
    m_lastAnswer = nowMs();
    m_answer.setInterval(kLongestHoldMs / 2);
    connect(&m_answer, &QTimer::timeout, this, [this] { m_lastAnswer = nowMs(); });
    m_answer.start();
    m_holdWatch = std::thread([this] { watchHolds(); });
}

X11GlobalHotKeys::~X11GlobalHotKeys()
{
    if (m_holdWatch.joinable()) {
        {
            const std::lock_guard lock(m_watchMutex);
            m_stopWatching = true;
        }
        m_watchStop.notify_all();
        m_holdWatch.join();
    }
    releaseHeldKeys();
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
        // Events go to the root window (owner_events off), whichever window has the focus. The
        // keyboard stops at the press: the keys typed after it wait in the server until the press
        // has been handled (see releaseHeldKeys).
        cookies.append(xcb_grab_key_checked(c, 0, m_connection->root(), uint16_t(entry.mask | variant),
                                            entry.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC));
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
            m_holdingSince = nowMs();
            // The receiver may re-register or open windows: let it run after this event is done.
            QMetaObject::invokeMethod(
                this, [this, id] { deliverPress(id); }, Qt::QueuedConnection);
        } else {
            releaseHeldKeys();
        }
        return true;
    }
    if (type == XCB_KEY_PRESS) {
        // A press that started a grab the table no longer names (a chord given up meanwhile).
        releaseHeldKeys();
    }
    return false;
}

void X11GlobalHotKeys::deliverPress(HotKeyId id)
{
    const QPointer<X11GlobalHotKeys> guard(this);
    emit pressed(id);
    if (guard) {
        releaseHeldKeys();
    }
}

void X11GlobalHotKeys::releaseHeldKeys()
{
    m_holdingSince = 0;
    if (m_connection) {
        // Harmless when nothing is held. A receiver that took the keyboard meanwhile has already
        // let the keys go, to itself.
        xcb_allow_events(m_connection->xcb(), XCB_ALLOW_ASYNC_KEYBOARD, XCB_CURRENT_TIME);
        m_connection->flush();
    }
}

void X11GlobalHotKeys::watchHolds()
{
    std::unique_lock lock(m_watchMutex);
    while (!m_watchStop.wait_for(lock, std::chrono::milliseconds(kLongestHoldMs / 4),
                                 [this] { return m_stopWatching; })) {
        const qint64 now = nowMs();
        const qint64 since = m_holdingSince;
        // A stuck main thread has not even read the press that holds the keys: it is released on
        // every look until the thread answers again.
        if ((since != 0 && now - since >= kLongestHoldMs) || now - m_lastAnswer >= kLongestHoldMs) {
            m_holdingSince = 0;
            // The keys go where they would have gone without a hold. xcb takes requests from any
            // thread.
            xcb_allow_events(m_connection->xcb(), XCB_ALLOW_ASYNC_KEYBOARD, XCB_CURRENT_TIME);
            xcb_flush(m_connection->xcb());
        }
    }
}

qint64 X11GlobalHotKeys::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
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
