#include "Platform/Linux/X11ClipboardTextReader.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>

#include <X11/Xlib.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

namespace {

using Outcome = ClipboardTextReader::Outcome;

struct FreeClipboardReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using ClipboardReply = std::unique_ptr<T, FreeClipboardReply>;

struct DisconnectClipboardReader {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// The atoms a read needs, in this order.
enum ClipboardAtom : size_t {
    selectionAtom,
    incrementalAtom,
    propertyAtom,
    utf8Atom,
    utf8PlainAtom,
    latin1Atom,
    anyTextAtom,
    plainAtom,
    uriListAtom,
    mozUrlAtom,
    netscapeUrlAtom,
    typeListAtom,
    clipboardAtomCount,
};

// The forms of text asked for, one after another while the owner refuses them: UTF-8 first, then
// the older forms that programs offering no UTF-8 still give.
constexpr std::array<ClipboardAtom, 5> clipboardTextForms{utf8Atom, utf8PlainAtom, latin1Atom, anyTextAtom,
                                                          plainAtom};
// Files' addresses: a URI list (UTF-8 text), or, from a browser that offers no list, its link forms
// (an address and its title on two lines, in UTF-16 or UTF-8).
constexpr std::array<ClipboardAtom, 3> clipboardFileForms{uriListAtom, mozUrlAtom, netscapeUrlAtom};

struct Property {
    bool read = false;
    xcb_atom_t type = XCB_NONE;
    QByteArray bytes;
};

// The whole value of a window's property, a megabyte a reply.
Property readClipboardProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    constexpr uint32_t wordsAReply = 1U << 18;
    Property result;
    uint32_t offset = 0; // in 32-bit words, as the server counts
    for (;;) {
        const ClipboardReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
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

const char* x11ClipboardSelectionName(ClipboardTextReader::Selection selection)
{
    switch (selection) {
    case ClipboardTextReader::Selection::clipboard:
        return "CLIPBOARD";
    case ClipboardTextReader::Selection::primary:
        return "PRIMARY";
    case ClipboardTextReader::Selection::drag:
    case ClipboardTextReader::Selection::draggedFiles:
        return "XdndSelection";
    }
    return "CLIPBOARD";
}

// The addresses of a browser's dragged links, one a line as a URI list has them: its link forms hold
// each address with its title on the line after it, in UTF-16 (the form of the browser's own) or
// UTF-8.
QString addressesOfLinks(const QByteArray& bytes)
{
    QString text;
    const bool bigEndianMark = bytes.startsWith("\xfe\xff");
    const bool littleEndianMark = bytes.startsWith("\xff\xfe");
    if (bytes.size() % 2 == 0 && (bigEndianMark || littleEndianMark || bytes.contains('\0'))) {
        QStringDecoder utf16(bigEndianMark ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                             QStringDecoder::Flag::Stateless);
        text = utf16.decode(bytes);
        if (!text.isEmpty() && text.front() == QChar(0xfeff)) {
            text.remove(0, 1);
        }
    } else {
        text = QString::fromUtf8(bytes);
    }
    QStringList addresses;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        const QString address = lines[i].trimmed().remove(QChar(0));
        if (!address.isEmpty()) {
            addresses.append(address);
        }
    }
    return addresses.join(QLatin1Char('\n'));
}

// How often a read waiting for its owner looks whether it is still wanted.
constexpr int clipboardAbandonedCheckMs = 20;

// One read over its own connection: the owner it asks, the time its requests carry, the wait for
// the owner's next answer or piece, and whether the asker still wants it.
class ClipboardReadSession {
public:
    ClipboardReadSession(xcb_connection_t* connection,
                         const std::array<xcb_atom_t, clipboardAtomCount>& atoms, xcb_window_t window,
                         xcb_window_t owner, xcb_timestamp_t time, const QDeadlineTimer& firstDeadline,
                         int waitMs, const std::shared_ptr<const std::atomic_bool>& abandoned)
        : m_connection(connection), m_atoms(atoms), m_window(window), m_owner(owner), m_time(time),
          m_deadline(firstDeadline), m_waitMs(waitMs), m_abandoned(abandoned)
    {}

    // Asks for each of `forms` in turn until the owner gives one; the first was asked for already
    // when `firstAsked`.
    ClipboardTextReader::Read run(const std::vector<xcb_atom_t>& forms, bool firstAsked = false)
    {
        for (size_t i = 0; i < forms.size(); ++i) {
            m_form = forms[i];
            if (i > 0 || !firstAsked) {
                ask(m_connection, m_window, m_atoms, m_form, m_time);
            }
            const ClipboardReply<xcb_generic_event_t> notified =
                next([this](const xcb_generic_event_t& event) {
                    return (event.response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
                           reinterpret_cast<const xcb_selection_notify_event_t&>(event).requestor == m_window;
                });
            if (!notified) {
                return failed();
            }
            if (reinterpret_cast<const xcb_selection_notify_event_t*>(notified.get())->property != XCB_NONE) {
                return take();
            }
            // Refused: the next form.
        }
        // An owner of no text at all (an image): nothing to paste.
        return {};
    }

    // Asks the owner of the read's selection for it in `form`, into the read's property.
    static void ask(xcb_connection_t* connection, xcb_window_t window,
                    const std::array<xcb_atom_t, clipboardAtomCount>& atoms, xcb_atom_t form,
                    xcb_timestamp_t time)
    {
        xcb_convert_selection(connection, window, atoms[selectionAtom], form, atoms[propertyAtom], time);
        xcb_flush(connection);
    }

private:
    // Why the read ended without the text.
    ClipboardTextReader::Read failed() const
    {
        return {m_ownerGone ? Outcome::ownerGone : Outcome::noAnswer, {}};
    }

    // The next event that `wanted` takes (the others are let go), after which the owner has the whole
    // wait again; none once the wait passes, the connection breaks, the owner's window goes away or
    // the read is abandoned.
    ClipboardReply<xcb_generic_event_t> next(const std::function<bool(const xcb_generic_event_t&)>& wanted)
    {
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                ClipboardReply<xcb_generic_event_t> held(event);
                if (gone(*held)) {
                    m_ownerGone = true;
                    return nullptr;
                }
                if (wanted(*held)) {
                    m_deadline = QDeadlineTimer(m_waitMs);
                    return held;
                }
            }
            const qint64 left = m_deadline.remainingTime();
            if (xcb_connection_has_error(m_connection) || left == 0 || abandoned()) {
                return nullptr;
            }
            pollfd socket{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&socket, 1, int(m_abandoned ? std::min<qint64>(left, clipboardAbandonedCheckMs) : left));
        }
    }

    bool abandoned() const { return m_abandoned && m_abandoned->load(); }

    // The owner's window destroyed, or gone already when the read began watching it.
    bool gone(const xcb_generic_event_t& event) const
    {
        if ((event.response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
            return reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == m_owner;
        }
        if (event.response_type == 0) {
            const auto& error = reinterpret_cast<const xcb_generic_error_t&>(event);
            return error.error_code == XCB_WINDOW && error.resource_id == m_owner;
        }
        return false;
    }

    // Takes the owner's answer out of the property: the text, or the first of its increments.
    ClipboardTextReader::Read take()
    {
        const Property first = readClipboardProperty(m_connection, m_window, m_atoms[propertyAtom]);
        xcb_delete_property(m_connection, m_window, m_atoms[propertyAtom]);
        xcb_flush(m_connection);
        if (!first.read) {
            return failed();
        }
        if (first.type != m_atoms[incrementalAtom]) {
            return decoded(first.type, first.bytes);
        }
        // A long text comes in pieces: each one the owner puts in the property once the last is taken
        // away, and an empty one ends it. A text broken off gives nothing rather than a part of it.
        QByteArray text;
        xcb_atom_t type = XCB_NONE;
        for (;;) {
            const ClipboardReply<xcb_generic_event_t> changed =
                next([this](const xcb_generic_event_t& event) {
                    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
                        return false;
                    }
                    const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                    return notify.window == m_window && notify.atom == m_atoms[propertyAtom] &&
                           notify.state == XCB_PROPERTY_NEW_VALUE;
                });
            if (!changed) {
                return failed();
            }
            const Property piece = readClipboardProperty(m_connection, m_window, m_atoms[propertyAtom]);
            xcb_delete_property(m_connection, m_window, m_atoms[propertyAtom]);
            xcb_flush(m_connection);
            if (!piece.read) {
                return failed();
            }
            if (piece.bytes.isEmpty()) {
                return decoded(type, text);
            }
            type = piece.type;
            text.append(piece.bytes);
        }
    }

    // The text in the form the owner says it is in: Latin-1 for the oldest form, UTF-8 otherwise; a
    // browser's link forms become the URI list of their addresses.
    ClipboardTextReader::Read decoded(xcb_atom_t type, const QByteArray& bytes) const
    {
        if (m_form == m_atoms[mozUrlAtom] || m_form == m_atoms[netscapeUrlAtom]) {
            QString list = addressesOfLinks(bytes);
            return {list.isEmpty() ? Outcome::nothing : Outcome::text, std::move(list)};
        }
        if (type == m_atoms[latin1Atom]) {
            return {bytes.isEmpty() ? Outcome::nothing : Outcome::text, QString::fromLatin1(bytes)};
        }
        // Stateless: bytes cut off at the end count as unreadable too, not as waiting for more.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (text.isEmpty()) {
            return {};
        }
        return {utf8.hasError() ? Outcome::textWithUnreadableBytes : Outcome::text, std::move(text)};
    }

    xcb_connection_t* const m_connection;
    const std::array<xcb_atom_t, clipboardAtomCount>& m_atoms;
    const xcb_window_t m_window;
    const xcb_window_t m_owner;
    const xcb_timestamp_t m_time;
    QDeadlineTimer m_deadline;
    const int m_waitMs;
    const std::shared_ptr<const std::atomic_bool> m_abandoned;
    bool m_ownerGone = false;
    // The form asked for last.
    xcb_atom_t m_form = XCB_NONE;
};

// The drop messages other programs' drags send to the application's windows, seen before Qt hands
// the drop to a widget (which learns neither the message's time nor its window).
class X11DropMessageWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != QByteArrayLiteral("xcb_generic_event_t")) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* client = static_cast<const xcb_client_message_event_t*>(message);
            if (client->format == 32 && client->type == dropAtom && dropAtom != XCB_NONE) {
                last.time = client->data.data32[2];
                last.window = client->window;
            } else if (client->format == 32 && client->type == enterAtom && enterAtom != XCB_NONE) {
                // The forms the drag offers: three in the message, or, when there are more, all of
                // them in a list on the dragging program's window.
                enteredFrom = client->data.data32[0];
                moreForms = (client->data.data32[1] & 1U) != 0;
                offered = {client->data.data32[2], client->data.data32[3], client->data.data32[4]};
            }
        }
        return false;
    }

    xcb_atom_t dropAtom = XCB_NONE;
    xcb_atom_t enterAtom = XCB_NONE;
    ClipboardTextReader::Drop last;
    // What the last drag to come over offered, and the window it came from.
    xcb_window_t enteredFrom = XCB_NONE;
    bool moreForms = false;
    std::array<xcb_atom_t, 3> offered{};
    // Where it is installed: a new application has a dispatcher of its own.
    QPointer<QAbstractEventDispatcher> dispatcher;
};

// The application's one watch, installed on the main thread of an application on X; none elsewhere.
// It stays to the end: the dispatcher it is installed on may go before it.
X11DropMessageWatch* x11DropMessageWatch(bool install)
{
    static auto* const watch = new X11DropMessageWatch;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || QThread::currentThread() != qGuiApp->thread()) {
        return nullptr;
    }
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (install && dispatcher && watch->dispatcher != dispatcher) {
        xcb_connection_t* connection = x11->connection();
        const auto intern = [connection](const char* name) -> xcb_atom_t {
            const ClipboardReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
            return atom ? atom->atom : XCB_NONE;
        };
        watch->dropAtom = intern("XdndDrop");
        watch->enterAtom = intern("XdndEnter");
        watch->last = {};
        watch->enteredFrom = XCB_NONE;
        watch->dispatcher = dispatcher;
        dispatcher->installNativeEventFilter(watch);
    }
    return watch->dispatcher == dispatcher ? watch : nullptr;
}

// The window a read asks from: its own, inside `dropWindow` when there is one (a dragging program
// that finds no drop by the request's time looks for the window the drop went to around the
// requestor), else on the root.
xcb_window_t clipboardRequestorWindow(xcb_connection_t* connection, xcb_window_t root,
                                      xcb_window_t dropWindow)
{
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (dropWindow != XCB_NONE) {
        const ClipboardReply<xcb_generic_error_t> error(xcb_request_check(
            connection, xcb_create_window_checked(connection, XCB_COPY_FROM_PARENT, window, dropWindow, 0, 0,
                                                  1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                                                  XCB_CW_EVENT_MASK, &events)));
        if (!error) {
            return window;
        }
        // The window closed meanwhile: asked from the root, the time may still find the drop.
    }
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    return window;
}

} // namespace

X11ClipboardTextReader::X11ClipboardTextReader(QByteArray displayName, int waitMs)
    : m_displayName(std::move(displayName)), m_waitMs(waitMs)
{
    x11DropMessageWatch(true);
}

ClipboardTextReader::Drop X11ClipboardTextReader::dropUnderWay() const
{
    const X11DropMessageWatch* watch = x11DropMessageWatch(false);
    return watch ? watch->last : Drop{};
}

std::shared_ptr<X11ClipboardTextReader> X11ClipboardTextReader::forApplication()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) {
        return nullptr;
    }
    return std::make_shared<X11ClipboardTextReader>(QByteArray(DisplayString(x11->display())));
}

bool X11ClipboardTextReader::hasOwner(Selection selection)
{
    // The server answers who holds a selection from its own records: the holder is never asked.
    const std::unique_ptr<xcb_connection_t, DisconnectClipboardReader> opened(
        xcb_connect(m_displayName.constData(), nullptr));
    xcb_connection_t* connection = opened.get();
    if (xcb_connection_has_error(connection)) {
        return false;
    }
    const char* name = x11ClipboardSelectionName(selection);
    const ClipboardReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    if (!atom) {
        return false;
    }
    const ClipboardReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
}

ClipboardTextReader::Read X11ClipboardTextReader::read(Selection selection)
{
    Request request;
    request.selection = selection;
    return readRequested(request);
}

namespace {

// A read's own connection to the X server, the atoms it asks with and the screen's root; none when
// the server cannot be reached.
struct ClipboardConnection {
    std::unique_ptr<xcb_connection_t, DisconnectClipboardReader> opened;
    std::array<xcb_atom_t, clipboardAtomCount> atoms{};
    xcb_window_t root = XCB_NONE;
};

std::unique_ptr<ClipboardConnection> openClipboardConnection(const QByteArray& displayName,
                                                             ClipboardTextReader::Selection selection)
{
    auto result = std::make_unique<ClipboardConnection>();
    int screenNumber = 0;
    result->opened.reset(xcb_connect(displayName.constData(), &screenNumber));
    xcb_connection_t* connection = result->opened.get();
    if (xcb_connection_has_error(connection)) {
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; screens.rem > 0 && i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return nullptr;
    }
    result->root = screens.data->root;

    std::array<const char*, clipboardAtomCount> names{};
    names[selectionAtom] = x11ClipboardSelectionName(selection);
    names[incrementalAtom] = "INCR";
    names[propertyAtom] = "_QUORLIN_PASTED_TEXT";
    names[utf8Atom] = "UTF8_STRING";
    names[utf8PlainAtom] = "text/plain;charset=utf-8";
    names[latin1Atom] = "STRING";
    names[anyTextAtom] = "TEXT";
    names[plainAtom] = "text/plain";
    names[uriListAtom] = "text/uri-list";
    names[mozUrlAtom] = "text/x-moz-url";
    names[netscapeUrlAtom] = "_NETSCAPE_URL";
    names[typeListAtom] = "XdndTypeList";
    std::array<xcb_intern_atom_cookie_t, clipboardAtomCount> cookies{};
    for (size_t i = 0; i < names.size(); ++i) {
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(names[i])), names[i]);
    }
    bool allInterned = true;
    for (size_t i = 0; i < names.size(); ++i) {
        const ClipboardReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        allInterned = allInterned && reply;
        result->atoms[i] = reply ? reply->atom : XCB_NONE;
    }
    return allInterned ? std::move(result) : nullptr;
}

bool isDropSelection(ClipboardTextReader::Selection selection)
{
    return selection == ClipboardTextReader::Selection::drag ||
           selection == ClipboardTextReader::Selection::draggedFiles;
}

// The forms `selection` is asked for in, in the order they are tried.
std::vector<xcb_atom_t> clipboardForms(const ClipboardConnection& opened,
                                       ClipboardTextReader::Selection selection)
{
    std::vector<xcb_atom_t> forms;
    const auto add = [&](const auto& list) {
        for (const ClipboardAtom form : list) {
            forms.push_back(opened.atoms[form]);
        }
    };
    if (selection == ClipboardTextReader::Selection::draggedFiles) {
        add(clipboardFileForms);
    } else {
        add(clipboardTextForms);
    }
    return forms;
}

// The forms a drop is asked for in. The request must be out before the drop is answered, since the
// dragging program may let go of what it dropped once it is: it goes out for one form, the first of
// `forms` the drag offers, and a program that refuses the form it offered hands nothing over. All of
// `forms`, in turn, when what the drag offers is not known.
std::vector<xcb_atom_t> offeredForms(const ClipboardConnection& opened, std::vector<xcb_atom_t> forms)
{
    const X11DropMessageWatch* watch = x11DropMessageWatch(false);
    if (!watch || watch->enteredFrom == XCB_NONE) {
        return forms;
    }
    std::vector<xcb_atom_t> offered(watch->offered.cbegin(), watch->offered.cend());
    if (watch->moreForms) {
        // The list is a property of the dragging program's window, which the server answers for.
        const Property list =
            readClipboardProperty(opened.opened.get(), watch->enteredFrom, opened.atoms[typeListAtom]);
        const auto* atoms = reinterpret_cast<const xcb_atom_t*>(list.bytes.constData());
        offered.insert(offered.end(), atoms, atoms + list.bytes.size() / qsizetype(sizeof(xcb_atom_t)));
    }
    const auto first = std::find_if(forms.cbegin(), forms.cend(), [&offered](xcb_atom_t form) {
        return std::find(offered.cbegin(), offered.cend(), form) != offered.cend();
    });
    return first == forms.cend() ? forms : std::vector<xcb_atom_t>{*first};
}

// A read under way: its connection, the window it asks from, the owner it asks, the time its
// requests carry and the forms it asks for.
struct ClipboardReadUnderWay {
    std::unique_ptr<ClipboardConnection> opened;
    xcb_window_t window = XCB_NONE;
    xcb_window_t owner = XCB_NONE;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    std::vector<xcb_atom_t> forms;
};

// Finds the owner of `request`'s selection and makes the window to ask it from; the outcome instead
// when the read ends here (nobody owns it, or the server failed).
std::variant<ClipboardReadUnderWay, ClipboardTextReader::Read>
beginClipboardRead(const QByteArray& displayName, const ClipboardTextReader::Request& request)
{
    using Read = ClipboardTextReader::Read;
    const ClipboardTextReader::Selection selection = request.selection;
    ClipboardReadUnderWay read;
    read.opened = openClipboardConnection(displayName, selection);
    if (!read.opened) {
        return Read{Outcome::noAnswer, {}};
    }
    xcb_connection_t* connection = read.opened->opened.get();
    const ClipboardReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, read.opened->atoms[selectionAtom]), nullptr));
    if (!owner) {
        return Read{Outcome::noAnswer, {}};
    }
    const bool dropped = isDropSelection(selection);
    if (owner->owner == XCB_NONE) {
        // Nothing on the clipboard: nothing to paste. A drop's program holds what it drops until it
        // was taken: one that holds nothing has quit.
        return dropped ? Read{Outcome::ownerGone, {}} : Read{};
    }
    read.owner = owner->owner;
    // The owner's window going away (the program ended or was killed) ends the read at once.
    const uint32_t ownerEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, read.owner, XCB_CW_EVENT_MASK, &ownerEvents);

    const ClipboardTextReader::Drop drop = dropped ? request.drop : ClipboardTextReader::Drop{};
    read.window = clipboardRequestorWindow(connection, read.opened->root, xcb_window_t(drop.window));
    read.time = drop.time != 0 ? xcb_timestamp_t(drop.time) : XCB_CURRENT_TIME;
    read.forms = clipboardForms(*read.opened, selection);
    return read;
}

// Waits for the owner's answers to `read`, from the request's first deadline on.
ClipboardTextReader::Read finishClipboardRead(const ClipboardReadUnderWay& read,
                                              const ClipboardTextReader::Request& request, int waitMs,
                                              bool firstAsked)
{
    // The first wait counts from the asking: waiting for a worker and connecting count against it.
    const qint64 waited = request.askedAt.isValid() ? request.askedAt.elapsed() : 0;
    const QDeadlineTimer firstDeadline(std::max<qint64>(0, waitMs - waited));
    return ClipboardReadSession(read.opened->opened.get(), read.opened->atoms, read.window, read.owner,
                                read.time, firstDeadline, waitMs, request.abandoned)
        .run(read.forms, firstAsked);
}

} // namespace

ClipboardTextReader::Read X11ClipboardTextReader::readRequested(const Request& request)
{
    auto begun = beginClipboardRead(m_displayName, request);
    if (auto* ended = std::get_if<Read>(&begun)) {
        return *ended;
    }
    return finishClipboardRead(std::get<ClipboardReadUnderWay>(begun), request, m_waitMs, false);
}

ClipboardTextReader::Awaited X11ClipboardTextReader::askForDrop(const Request& request)
{
    auto begun = beginClipboardRead(m_displayName, request);
    if (auto* ended = std::get_if<Read>(&begun)) {
        return [read = *ended] { return read; };
    }
    auto read = std::make_shared<ClipboardReadUnderWay>(std::move(std::get<ClipboardReadUnderWay>(begun)));
    read->forms = offeredForms(*read->opened, std::move(read->forms));
    xcb_connection_t* connection = read->opened->opened.get();
    ClipboardReadSession::ask(connection, read->window, read->opened->atoms, read->forms.front(), read->time);
    // Once the server has answered this, it has put the request to the dragging program: before the
    // drop's answer, sent on the application's own connection after this returns.
    const ClipboardReply<xcb_get_input_focus_reply_t> handedOn(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return [read, request, waitMs = m_waitMs] { return finishClipboardRead(*read, request, waitMs, true); };
}
