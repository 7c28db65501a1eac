/*
 * Wraps one X server connection that Xlib and xcb share, and turns raw protocol replies into Qt
 * values. An instance comes from one of two factories, which differ in who closes the display at
 * the end. The query methods send a request, block for its reply, copy what they need and free the
 * reply, with a failed reply turned into an empty result. Atoms are cached per instance because
 * the property readers are keyed by them. The batch reader splits sending from waiting so that
 * many reads share one wait.
 */
#include "Platform/Linux/X11Connection.h"

#include <QGuiApplication>

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstdlib>

X11Connection::X11Connection(Display* display, xcb_connection_t* connection, bool owned)
    : m_display(display), m_connection(connection), m_owned(owned)
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    // The default screen of an Xlib display; xcb numbers screens the same way.
    for (int i = 0; screens.rem > 0 && i < DefaultScreen(m_display); ++i) {
        // With a display named ":0.1" the default screen is 1, so this steps once. If the list
        // runs out first, `rem` is 0 and the root stays 0.
        xcb_screen_next(&screens);
    }
    if (screens.rem > 0) {
        m_root = screens.data->root;
    }
}

// Closing the Xlib display also closes the xcb connection beneath it, so there is no separate
// disconnect. Qt's display is left open, since Qt still uses it.
X11Connection::~X11Connection()
{
    if (m_owned && m_display) {
        XCloseDisplay(m_display);
    }
}

std::shared_ptr<X11Connection> X11Connection::fromApplication()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display() || !x11->connection()) {
        return nullptr;
    }
    // The constructor is private, which rules out `std::make_shared`. Passing false marks the
    // pointers as borrowed: they are valid only as long as Qt keeps its display.
    return std::shared_ptr<X11Connection>(new X11Connection(x11->display(), x11->connection(), false));
}

std::shared_ptr<X11Connection> X11Connection::open(const QString& displayName)
{
    Display* display = XOpenDisplay(displayName.toLocal8Bit().constData());
    if (!display) {
        return nullptr;
    }
    // Events are read through xcb, as Qt does; Xlib only sends.
    XSetEventQueueOwner(display, XCBOwnsEventQueue);
    return std::shared_ptr<X11Connection>(new X11Connection(display, XGetXCBConnection(display), true));
}

// The first call for a name waits for the server, which creates the atom if it does not exist yet;
// later calls answer from the cache. A failed request gives `XCB_ATOM_NONE` and is not cached, so
// the next call tries again.
quint32 X11Connection::atom(const char* name)
{
    const QByteArray key(name);
    const auto found = m_atoms.constFind(key);
    if (found != m_atoms.constEnd()) {
        return *found;
    }
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(key.size()), name), nullptr);
    const quint32 atom = reply ? quint32(reply->atom) : quint32(XCB_ATOM_NONE);
    std::free(reply);
    if (atom != XCB_ATOM_NONE) {
        m_atoms.insert(key, atom);
    }
    return atom;
}

bool X11Connection::hasExtension(const char* name)
{
    return extensionFirstEvent(name).has_value();
}

// Presence is told by the optional, not by the number: an extension without events, such as XTEST,
// reports 0 and still counts as present.
std::optional<quint8> X11Connection::extensionFirstEvent(const char* name)
{
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        m_connection, xcb_query_extension(m_connection, uint16_t(qstrlen(name)), name), nullptr);
    std::optional<quint8> first;
    if (reply && reply->present) {
        first = reply->first_event;
    }
    std::free(reply);
    return first;
}

namespace {

// Reads a whole property (up to 1 MiB, more than any window property we look at holds).
xcb_get_property_reply_t* readProperty(xcb_connection_t* c, quint32 window, quint32 property, quint32 type)
{
    if (property == XCB_ATOM_NONE) {
        return nullptr;
    }
    // The length is counted in 4-byte units: 1 << 18 = 262144 units, times 4 bytes, makes 1 MiB.
    // The first 0 keeps the property on the window after the read.
    return xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1 << 18), nullptr);
}

} // namespace

// `type` must be the exact type, since the reply's own type is compared with it. A property that
// exists but is empty gives an empty list, not a missing value.
std::optional<QList<quint32>> X11Connection::cardinals(quint32 window, quint32 property, quint32 type)
{
    xcb_get_property_reply_t* reply = readProperty(m_connection, window, property, type);
    if (!reply || reply->type != type || reply->format != 32) {
        std::free(reply);
        return std::nullopt;
    }
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply));
    // The length is in bytes and xcb packs 32-bit items in 4 bytes each, so 12 bytes are 3 values.
    // They are copied before the reply that holds them is freed.
    const int count = xcb_get_property_value_length(reply) / 4;
    QList<quint32> result(values, values + count);
    std::free(reply);
    return result;
}

std::optional<QByteArray> X11Connection::bytes(quint32 window, quint32 property, quint32 type)
{
    xcb_get_property_reply_t* reply = readProperty(m_connection, window, property, type);
    if (!reply || reply->type != type || reply->format != 8) {
        std::free(reply);
        return std::nullopt;
    }
    QByteArray result(static_cast<const char*>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
    std::free(reply);
    return result;
}

// A `_NET_WM_NAME` that is present but empty still wins over `WM_NAME`. An old name stored in a
// type other than STRING is not read, and the title is then empty.
QString X11Connection::windowTitle(quint32 window)
{
    if (const auto name = bytes(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"))) {
        return QString::fromUtf8(*name);
    }
    if (const auto name = bytes(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING)) {
        return QString::fromLatin1(*name);
    }
    return {};
}

std::optional<QList<quint32>> X11Connection::PropertyValue::cardinals(quint32 expectedType) const
{
    if (type != expectedType || format != 32) {
        return std::nullopt;
    }
    const auto* values = reinterpret_cast<const quint32*>(data.constData());
    return QList<quint32>(values, values + data.size() / 4);
}

std::optional<QByteArray> X11Connection::PropertyValue::bytes(quint32 expectedType) const
{
    if (type != expectedType || format != 8) {
        return std::nullopt;
    }
    return data;
}

// Keep the two loops apart: waiting for a reply inside the first would cost a round trip per
// request. Results match requests by index, so a skipped or failed request leaves a default value
// in its place, with format 0, which both readers turn into no value.
std::vector<X11Connection::PropertyValue>
X11Connection::properties(const std::vector<PropertyRequest>& requests)
{
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(requests.size());
    for (const PropertyRequest& request : requests) {
        // A request for no property is never sent (its cookie stays 0).
        cookies.push_back(request.property == XCB_ATOM_NONE
                              ? xcb_get_property_cookie_t{0}
                              : xcb_get_property(m_connection, 0, request.window, request.property,
                                                 request.type, 0, 1 << 18));
    }
    std::vector<PropertyValue> values(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].property == XCB_ATOM_NONE) {
            continue;
        }
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookies[i], nullptr);
        if (!reply) {
            continue;
        }
        values[i].type = reply->type;
        values[i].format = reply->format;
        values[i].data = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                    xcb_get_property_value_length(reply));
        std::free(reply);
    }
    return values;
}

// Focus on a field F inside top-level T, itself in a window manager's frame W, gives F, T, W.
// Focus on nothing, or on the root itself, skips the loop and gives an empty list.
QList<quint32> X11Connection::keyboardWindowAncestry()
{
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    quint32 window = focus ? focus->focus : XCB_NONE;
    std::free(focus);
    if (window == XCB_INPUT_FOCUS_POINTER_ROOT) {
        xcb_query_pointer_reply_t* pointer =
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
        // `child` is the root's direct child under the pointer, or none when the pointer is over
        // the bare root.
        window = pointer ? pointer->child : XCB_NONE;
        std::free(pointer);
    }
    QList<quint32> ancestry;
    while (window != XCB_NONE && window != m_root) {
        ancestry.append(window);
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        if (!tree) {
            // A partial chain is dropped too, so a caller never mistakes it for the full ancestry.
            return {}; // gone meanwhile: nothing certain to say about it
        }
        window = tree->parent;
        std::free(tree);
    }
    return ancestry;
}

void X11Connection::flush()
{
    xcb_flush(m_connection);
}

// The server handles a connection's requests in order, so a reply to this cheap query means the
// earlier ones are done. `flush` only sends and does not wait.
void X11Connection::sync()
{
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}
