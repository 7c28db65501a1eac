#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

#include <xcb/xcb.h>

// A second X client for tests: makes windows with the properties a desktop program would set,
// plays the window manager's part on the root window where a test needs it, and waits for events.
class X11TestClient {
public:
    explicit X11TestClient(const QString& display);
    ~X11TestClient();
    X11TestClient(const X11TestClient&) = delete;
    X11TestClient& operator=(const X11TestClient&) = delete;

    bool isConnected() const { return m_connection != nullptr; }
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    xcb_atom_t atom(const char* name);

    // A mapped top-level window, selecting key and structure events.
    xcb_window_t createWindow();
    void setCardinals(xcb_window_t window, const char* property, xcb_atom_t type,
                      const QList<quint32>& values);
    void setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const QByteArray& value);
    // The window manager's bookkeeping on the root window.
    void setClientList(const QList<xcb_window_t>& windows);
    void setActiveWindow(xcb_window_t window);
    void setSupported(const QList<const char*>& atomNames);
    void focus(xcb_window_t window);
    xcb_window_t focusedWindow();
    void sync();

    // Reads events (running Qt's event loop meanwhile) until `accept` takes one or `timeoutMs` passes.
    bool waitForEvent(const std::function<bool(const xcb_generic_event_t*)>& accept, int timeoutMs = 3000);

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

// Runs xdotool on `display` with the arguments; true when it exited with status 0.
bool runXdotool(const QString& display, const QStringList& arguments);
