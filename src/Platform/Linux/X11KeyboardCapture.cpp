#include "Platform/Linux/X11KeyboardCapture.h"

#include "Platform/Linux/X11Connection.h"

#include <QCoreApplication>
#include <QDebug>

#include <xcb/xcb.h>

#include <cstdlib>

X11KeyboardCapture::X11KeyboardCapture(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
{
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
        return true;
    }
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
        qInfo("Quorlin: the keyboard could not be held for the launcher");
        return false;
    }
    m_window.clear();
    m_capturing = true;
    return true;
}

void X11KeyboardCapture::release()
{
    if (!m_capturing) {
        return;
    }
    m_capturing = false;
    // The target stays: keys reported to the root window while the keyboard was held may still be
    // waiting in Qt's queue (the panel defers input while it takes the focus), and they are the
    // panel's too. Without a hold nothing else reports keys to the root window.
    xcb_ungrab_keyboard(m_connection->xcb(), XCB_CURRENT_TIME);
    m_connection->flush();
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
    if (!m_window) {
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    // Press and release events share one layout.
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (key->event != m_connection->root()) {
        return false;
    }
    // Reported to the root window only because of the grab: make it a key of the panel, which
    // Qt then gives to the panel's focused field.
    key->event = xcb_window_t(m_window->winId());
    key->child = XCB_NONE;
    key->event_x = 0;
    key->event_y = 0;
    return false;
}
