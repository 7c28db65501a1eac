#include "Platform/Linux/X11KeyboardCapture.h"

#include "Platform/Linux/X11Connection.h"

#include <QCoreApplication>
#include <QDebug>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>

X11KeyboardCapture::X11KeyboardCapture(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
{
    m_answer.setInterval(kLongestUnansweredMs / 4);
    QObject::connect(&m_answer, &QTimer::timeout, [this] { m_lastAnswer = nowMs(); });
    // Installed now, before the hot-key grabs install theirs: the filter installed last runs first,
    // so the hot keys still see (and take) their own presses while the keyboard is held.
    if (m_connection && !m_connection->ownsEvents() && QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
}

X11KeyboardCapture::~X11KeyboardCapture()
{
    release();
    {
        const std::lock_guard lock(m_watchMutex);
        m_endWatch = true;
    }
    m_watchWake.notify_all();
    if (m_watch.joinable()) {
        m_watch.join();
    }
    if (m_filterInstalled && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool X11KeyboardCapture::capture()
{
    if (!m_filterInstalled) {
        return false;
    }
    if (m_capturing) {
        // A hold from the press is ours from now on: the receiver gives it back.
        m_fromPress = false;
        return true;
    }
    if (!grabKeyboard()) {
        qInfo("Quorlin: the keyboard could not be held for the launcher");
        return false;
    }
    return true;
}

void X11KeyboardCapture::setTarget(QWindow* window)
{
    m_window = window;
    if (!window || m_early.empty()) {
        return;
    }
    m_sendingToTarget = true;
    for (const xcb_key_press_event_t& key : std::as_const(m_early)) {
        sendToTarget(key);
    }
    m_early.clear();
    m_connection->flush();
}

void X11KeyboardCapture::sendToTarget(const xcb_key_press_event_t& key)
{
    // Press and release events share one layout.
    xcb_key_press_event_t sent = key;
    sent.event = xcb_window_t(m_window->winId());
    sent.child = XCB_NONE;
    sent.event_x = 0;
    sent.event_y = 0;
    const quint8 type = key.response_type & 0x7f;
    const uint32_t mask = type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
    xcb_send_event(m_connection->xcb(), 0, sent.event, mask, reinterpret_cast<const char*>(&sent));
    ++m_keysOnTheirWay;
}

bool X11KeyboardCapture::holdFromPress()
{
    if (!m_filterInstalled || m_capturing) {
        return false;
    }
    if (!grabKeyboard()) {
        return false;
    }
    m_fromPress = true;
    return true;
}

void X11KeyboardCapture::pressHandled()
{
    if (m_fromPress) {
        release();
    }
}

bool X11KeyboardCapture::grabKeyboard()
{
    // Watched before the grab, so that the watch never sees a grab without a fresh answer.
    startWatching();
    // Owner events: once a window of ours has the focus, its keys are reported to it as usual;
    // only keys that would go elsewhere are reported to the root window, and handed over below.
    const auto cookie = xcb_grab_keyboard(m_connection->xcb(), 1, m_connection->root(), XCB_CURRENT_TIME,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = nullptr;
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(m_connection->xcb(), cookie, &error);
    const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    std::free(error);
    if (!grabbed) {
        stopWatching();
        return false;
    }
    m_capturing = true;
    m_window.clear();
    m_early.clear();
    m_sendingToTarget = false;
    m_keysOnTheirWay = 0;
    return true;
}

void X11KeyboardCapture::release()
{
    if (!m_capturing) {
        return;
    }
    m_capturing = false;
    m_fromPress = false;
    // Keys read before any target was known have nowhere to go.
    m_early.clear();
    stopWatching();
    // The target stays: keys reported to the root window while the keyboard was held may still be
    // waiting in Qt's queue (the panel defers input while it takes the focus), and they are the
    // panel's too. Without a hold nothing else reports keys to the root window.
    xcb_ungrab_keyboard(m_connection->xcb(), XCB_CURRENT_TIME);
    m_connection->flush();
}

void X11KeyboardCapture::startWatching()
{
    {
        const std::lock_guard lock(m_watchMutex);
        m_lastAnswer = nowMs();
        m_watching = true;
        if (!m_watch.joinable()) {
            m_watch = std::thread([this] { watchHold(); });
        }
    }
    m_watchWake.notify_all();
    m_answer.start();
}

void X11KeyboardCapture::stopWatching()
{
    m_answer.stop();
    const std::lock_guard lock(m_watchMutex);
    m_watching = false;
}

void X11KeyboardCapture::watchHold()
{
    std::unique_lock lock(m_watchMutex);
    while (!m_endWatch) {
        if (!m_watching) {
            // Nothing held: nothing to look at until a hold begins.
            m_watchWake.wait(lock, [this] { return m_watching || m_endWatch; });
            continue;
        }
        m_watchWake.wait_for(lock, std::chrono::milliseconds(kLongestUnansweredMs / 4));
        if (m_watching && nowMs() - m_lastAnswer >= kLongestUnansweredMs) {
            // The main thread is stuck with the keyboard held: the keys go where they would have
            // gone without a hold. Under the lock, so that a grab the main thread takes meanwhile
            // comes after this. xcb takes requests from any thread.
            m_watching = false;
            xcb_ungrab_keyboard(m_connection->xcb(), XCB_CURRENT_TIME);
            xcb_flush(m_connection->xcb());
        }
    }
}

qint64 X11KeyboardCapture::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool X11KeyboardCapture::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message) {
        return false;
    }
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_FOCUS_OUT && m_capturing) {
        // Taking the keyboard tells the focused window that it lost the focus to the hold, and Qt then
        // makes the window inactive: a key recorder there would stop before the first key. The focus
        // has not moved; only a real move (mode "while grabbed") reaches Qt.
        const auto* focus = reinterpret_cast<const xcb_focus_out_event_t*>(event);
        if (focus->mode == XCB_NOTIFY_MODE_GRAB && focus->event != m_connection->root()) {
            return true;
        }
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    // Press and release events share one layout.
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (m_window && m_keysOnTheirWay > 0 && key->event == xcb_window_t(m_window->winId())) {
        if (event->response_type & 0x80) {
            // One of the keys handed over through the server is back.
            --m_keysOnTheirWay;
            return false;
        }
        // The target took the focus while keys handed to it were still on their way through the
        // server: its own keys, typed later, take the same way, behind them.
        sendToTarget(*key);
        m_connection->flush();
        return true;
    }
    if (key->event != m_connection->root()) {
        return false;
    }
    if (!m_window) {
        if (!m_capturing) {
            return false;
        }
        m_early.push_back(*key);
        return true;
    }
    if (m_sendingToTarget) {
        sendToTarget(*key);
        m_connection->flush();
        return true;
    }
    // Reported to the root window only because of the grab: make it a key of the panel, which
    // Qt then gives to the panel's focused field.
    key->event = xcb_window_t(m_window->winId());
    key->child = XCB_NONE;
    key->event_x = 0;
    key->event_y = 0;
    return false;
}
