#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;
struct _XDisplay;

// One connection to an X server, either Qt's own (the program's normal case) or one opened to a
// named display (tests, which run Qt off screen). The Xlib display is kept for XTest; everything
// else speaks xcb. With Qt's connection, Qt reads the events; with an opened one, the owner of the
// connection must read them (X11GlobalHotKeys does).
class X11Connection {
public:
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    // Qt's connection when the program runs on the xcb platform; none elsewhere (Wayland, off screen).
    static std::shared_ptr<X11Connection> fromApplication();
    // A connection of our own to `displayName` (":3"); none when it cannot be opened.
    static std::shared_ptr<X11Connection> open(const QString& displayName);

    xcb_connection_t* xcb() const { return m_connection; }
    _XDisplay* display() const { return m_display; }
    quint32 root() const { return m_root; }
    bool ownsEvents() const { return m_owned; }

    quint32 atom(const char* name);
    bool hasExtension(const char* name);
    // The number of the extension's first event; none when the server lacks the extension.
    std::optional<quint8> extensionFirstEvent(const char* name);

    // Property readers; no value when the property is missing or has another format.
    std::optional<QList<quint32>> cardinals(quint32 window, quint32 property, quint32 type);
    std::optional<QByteArray> bytes(quint32 window, quint32 property, quint32 type);
    // _NET_WM_NAME (UTF-8) or WM_NAME.
    QString windowTitle(quint32 window);

    // One property of one window, asked for in a batch.
    struct PropertyRequest {
        quint32 window = 0;
        quint32 property = 0;
        quint32 type = 0;
    };
    // What a batch read of one property found; the readers answer as `cardinals` and `bytes` do.
    struct PropertyValue {
        quint32 type = 0;
        quint8 format = 0;
        QByteArray data;
        std::optional<QList<quint32>> cardinals(quint32 expectedType) const;
        std::optional<QByteArray> bytes(quint32 expectedType) const;
    };
    // Reads many properties with one wait: every request goes out before the first reply is
    // awaited, so a batch about many windows costs one round trip to the server, not one per
    // property. The values come in the order of the requests.
    std::vector<PropertyValue> properties(const std::vector<PropertyRequest>& requests);

    // The window that receives typed keys (under a pointer-root focus, the top-level under the
    // pointer) followed by each of its parents up to, not including, the root window; empty when
    // no window has the keyboard or the server does not answer.
    QList<quint32> keyboardWindowAncestry();

    void flush();
    // Waits until the server has handled every request sent so far.
    void sync();

private:
    X11Connection(_XDisplay* display, xcb_connection_t* connection, bool owned);

    _XDisplay* m_display = nullptr;
    xcb_connection_t* m_connection = nullptr;
    bool m_owned = false;
    quint32 m_root = 0;
    QHash<QByteArray, quint32> m_atoms;
};
