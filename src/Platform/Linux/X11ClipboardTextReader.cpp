#include "Platform/Linux/X11ClipboardTextReader.h"

#include <QDeadlineTimer>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <poll.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// The next event that `wanted` takes (the others are let go); none once `deadline` passes or the
// connection breaks.
Reply<xcb_generic_event_t> waitForEvent(xcb_connection_t* connection,
                                        const std::function<bool(const xcb_generic_event_t&)>& wanted,
                                        const QDeadlineTimer& deadline)
{
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            Reply<xcb_generic_event_t> held(event);
            if (wanted(*held)) {
                return held;
            }
        }
        const qint64 left = deadline.remainingTime();
        if (xcb_connection_has_error(connection) || left == 0) {
            return nullptr;
        }
        pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&socket, 1, int(left));
    }
}

struct Property {
    bool read = false;
    xcb_atom_t type = XCB_NONE;
    QByteArray bytes;
};

// The whole value of a window's property, a megabyte a reply.
Property readProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    constexpr uint32_t wordsAReply = 1U << 18;
    Property result;
    uint32_t offset = 0; // in 32-bit words, as the server counts
    for (;;) {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, wordsAReply),
            nullptr));
        if (!reply) {
            return result;
        }
        result.type = reply->type;
        const int length = xcb_get_property_value_length(reply.get());
        result.bytes.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
        if (reply->bytes_after == 0 || length == 0) {
            break;
        }
        offset += uint32_t(length) / 4;
    }
    result.read = true;
    return result;
}

} // namespace

X11ClipboardTextReader::X11ClipboardTextReader(QByteArray displayName, int timeoutMs)
    : m_displayName(std::move(displayName)), m_timeoutMs(timeoutMs)
{}

std::shared_ptr<X11ClipboardTextReader> X11ClipboardTextReader::forApplication()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) {
        return nullptr;
    }
    return std::make_shared<X11ClipboardTextReader>(QByteArray(DisplayString(x11->display())));
}

std::optional<QString> X11ClipboardTextReader::read(Selection selection)
{
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> opened(
        xcb_connect(m_displayName.constData(), &screenNumber));
    xcb_connection_t* connection = opened.get();
    if (xcb_connection_has_error(connection)) {
        return std::nullopt;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; screens.rem > 0 && i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return std::nullopt;
    }

    const std::array<const char*, 4> names{selection == Selection::clipboard ? "CLIPBOARD" : "PRIMARY",
                                           "UTF8_STRING", "INCR", "_QUORLIN_PASTED_TEXT"};
    std::array<xcb_intern_atom_cookie_t, 4> cookies{};
    for (size_t i = 0; i < names.size(); ++i) {
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(names[i])), names[i]);
    }
    std::array<xcb_atom_t, 4> atoms{};
    for (size_t i = 0; i < names.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        if (!reply) {
            return std::nullopt;
        }
        atoms[i] = reply->atom;
    }
    const auto [selectionAtom, utf8, incremental, property] = atoms;

    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_convert_selection(connection, window, selectionAtom, utf8, property, XCB_CURRENT_TIME);
    xcb_flush(connection);

    QDeadlineTimer deadline(m_timeoutMs);
    const Reply<xcb_generic_event_t> notified = waitForEvent(
        connection,
        [window](const xcb_generic_event_t& event) {
            return (event.response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<const xcb_selection_notify_event_t&>(event).requestor == window;
        },
        deadline);
    if (!notified) {
        return QString(); // the owner did not answer
    }
    if (reinterpret_cast<const xcb_selection_notify_event_t*>(notified.get())->property == XCB_NONE) {
        // Nobody owns it (nothing to paste), or the owner has no UTF-8 text to give.
        const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selectionAtom), nullptr));
        return owner && owner->owner != XCB_NONE ? std::nullopt : std::optional<QString>(QString());
    }

    const Property first = readProperty(connection, window, property);
    xcb_delete_property(connection, window, property);
    xcb_flush(connection);
    if (!first.read) {
        return QString();
    }
    if (first.type != incremental) {
        return first.type == utf8 ? std::optional<QString>(QString::fromUtf8(first.bytes)) : std::nullopt;
    }
    // A long text comes in pieces: each one the owner puts in the property once the last is taken
    // away, and an empty one ends it. A text broken off gives nothing rather than a part of it.
    QByteArray text;
    for (;;) {
        deadline.setRemainingTime(m_timeoutMs);
        const Reply<xcb_generic_event_t> changed = waitForEvent(
            connection,
            [window, property](const xcb_generic_event_t& event) {
                if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
                    return false;
                }
                const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                return notify.window == window && notify.atom == property &&
                       notify.state == XCB_PROPERTY_NEW_VALUE;
            },
            deadline);
        if (!changed) {
            return QString();
        }
        const Property piece = readProperty(connection, window, property);
        xcb_delete_property(connection, window, property);
        xcb_flush(connection);
        if (!piece.read) {
            return QString();
        }
        if (piece.bytes.isEmpty()) {
            return QString::fromUtf8(text);
        }
        text.append(piece.bytes);
    }
}
