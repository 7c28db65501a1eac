/*
 * Acts as a second program on an X server through xcb: it makes windows, writes properties, moves
 * the focus and waits for events. It can also write the lists on the root window that a window
 * manager would keep. The requests that change something end in `sync()`, so the server has
 * processed them when the method returns. The methods use the connection unchecked, so they may be
 * called only after the constructor has connected. `runXdotool` stands apart and needs just the
 * display's name.
 */
#include "Support/X11TestClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cstdlib>

X11TestClient::X11TestClient(const QString& display)
{
    int screenNumber = 0;
    m_connection = xcb_connect(display.toLocal8Bit().constData(), &screenNumber);
    // xcb_connect returns an object even when it fails, and that object must be released too. The
    // null pointer then marks the failure and keeps the destructor from disconnecting twice.
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // The number comes from the display's name: ":5.1" gives 1, so one step reaches the second
    // screen.
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    m_root = screens.data->root;
}

X11TestClient::~X11TestClient()
{
    if (m_connection) {
        xcb_disconnect(m_connection);
    }
}

xcb_atom_t X11TestClient::atom(const char* name)
{
    // The 0 asks the server to create the atom if it does not exist yet. The reply belongs to the
    // caller, hence the free.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

xcb_window_t X11TestClient::createWindow()
{
    const xcb_window_t window = xcb_generate_id(m_connection);
    // The server sends this client just the events selected here, so `waitForEvent` sees keys and
    // structure changes of the window, but no pointer events.
    const uint32_t events =
        XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 10, 10, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_map_window(m_connection, window);
    sync();
    return window;
}

void X11TestClient::setCardinals(xcb_window_t window, const char* property, xcb_atom_t type,
                                 const QList<quint32>& values)
{
    // The count is in 32-bit elements, not bytes. Unlike Xlib, xcb takes them packed, so a list of
    // quint32 fits as it is.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(property), type, 32,
                        uint32_t(values.size()), values.constData());
    sync();
}

void X11TestClient::setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                            const QByteArray& value)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        uint32_t(value.size()), value.constData());
    sync();
}

void X11TestClient::setClientList(const QList<xcb_window_t>& windows)
{
    setCardinals(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, QList<quint32>(windows.begin(), windows.end()));
}

void X11TestClient::setActiveWindow(xcb_window_t window)
{
    setCardinals(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {window});
}

void X11TestClient::setSupported(const QList<const char*>& atomNames)
{
    QList<quint32> atoms;
    for (const char* name : atomNames) {
        atoms.append(atom(name));
    }
    setCardinals(m_root, "_NET_SUPPORTED", XCB_ATOM_ATOM, atoms);
}

void X11TestClient::focus(xcb_window_t window)
{
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    sync();
}

xcb_window_t X11TestClient::focusedWindow()
{
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    const xcb_window_t window = reply ? reply->focus : 0;
    std::free(reply);
    return window;
}

void X11TestClient::sync()
{
    // The server handles one connection's requests in order, so a reply to this one proves that
    // the earlier ones were processed. The answer itself is not needed.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

bool X11TestClient::waitForEvent(const std::function<bool(const xcb_generic_event_t*)>& accept, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // Events that `accept` turns down are dropped, not kept for a later wait; those behind the
        // accepted one stay queued. The event is freed right after the call, so `accept` must copy
        // what it needs. Errors of unchecked requests come through here as well, with a response
        // type of 0.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const bool taken = accept(event);
            std::free(event);
            if (taken) {
                return true;
            }
        }
        // Lets Qt code in this same process run, since the awaited event may depend on its work.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return false;
}

bool runXdotool(const QString& display, const QStringList& arguments)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    // The exit code means something only after a normal exit, so a crash is ruled out first. A
    // tool that cannot start, or takes over 10 seconds, gives false.
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}
