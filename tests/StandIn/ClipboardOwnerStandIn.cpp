// A program that owns the clipboard of the X server in DISPLAY and hands its text over the way a
// given kind of owner does, well or badly, for the clipboard tests:
//
//   clipboard_owner_stand_in KIND FILE [PIECE_BYTES [PIECE_INTERVAL_MS [SELECTION [WINDOW X Y [FORM]]]]]
//
// SELECTION is the selection it owns: CLIPBOARD (what Ctrl+C copied; the default) or PRIMARY (what
// a middle click pastes), or XdndSelection with WINDOW X Y: a text dragged from it and dropped on
// the window WINDOW (decimal) at X,Y on the screen, half a second after it owns the selection; it
// prints "finished" once the window says the drop is done. FORM (text/uri-list, say) is the one
// form such a drag offers and the form the kinds below hand over in place of UTF-8.
// FILE holds the bytes of the text. KIND is one of:
//   silent        takes the clipboard and answers no request
//   whole         UTF-8, the whole text in one property however long (as toolkits send megabytes)
//   incremental   UTF-8 in increments of PIECE_BYTES, each sent PIECE_INTERVAL_MS after the last
//                 was taken
//   no-utf8-hang  refuses UTF-8 and answers no request for another form
//   latin1-only   refuses UTF-8, gives the text as STRING (Latin-1)
// It prints "owned" once it owns the clipboard and "piece N" after each increment, and runs until
// it is killed.
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

xcb_atom_t standInAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

void standInSay(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void standInNotify(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                   xcb_atom_t property)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(connection);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s KIND FILE [PIECE_BYTES [PIECE_INTERVAL_MS [SELECTION]]]\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    std::ifstream file(argv[2], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t pieceBytes = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 65536;
    const int intervalMs = argc > 4 ? std::atoi(argv[4]) : 0;
    const char* selectionName = argc > 5 ? argv[5] : "CLIPBOARD";
    const xcb_window_t dropWindow = argc > 8 ? xcb_window_t(std::strtoul(argv[6], nullptr, 10)) : XCB_NONE;
    const uint32_t dropAt = argc > 8 ? uint32_t(std::atoi(argv[7]) << 16 | std::atoi(argv[8])) : 0;
    const char* form = argc > 9 ? argv[9] : nullptr;

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t clipboard = standInAtom(connection, selectionName);
    // The form it hands over: UTF-8 text unless told another.
    const xcb_atom_t utf8 = standInAtom(connection, form ? form : "UTF8_STRING");
    const xcb_atom_t latin1 = standInAtom(connection, "STRING");
    const xcb_atom_t incremental = standInAtom(connection, "INCR");

    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    if (!owner || owner->owner != window) {
        std::fprintf(stderr, "could not take the clipboard\n");
        return 1;
    }
    std::free(owner);
    standInSay("owned");

    // A drag: it enters the window, moves to the place and drops once the window has answered.
    const xcb_atom_t dragStatus = standInAtom(connection, "XdndStatus");
    const xcb_atom_t dragFinished = standInAtom(connection, "XdndFinished");
    const auto dragMessage = [&](const char* type, uint32_t second, uint32_t third, uint32_t fourth,
                                 uint32_t fifth) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = dropWindow;
        message.type = standInAtom(connection, type);
        message.data.data32[0] = window;
        message.data.data32[1] = second;
        message.data.data32[2] = third;
        message.data.data32[3] = fourth;
        message.data.data32[4] = fifth;
        xcb_send_event(connection, 0, dropWindow, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
    };
    bool dropped = false;
    if (dropWindow != XCB_NONE) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (form) {
            dragMessage("XdndEnter", 5u << 24, utf8, XCB_NONE, XCB_NONE);
        } else {
            dragMessage("XdndEnter", 5u << 24, utf8, standInAtom(connection, "text/plain;charset=utf-8"),
                        standInAtom(connection, "text/plain"));
        }
        dragMessage("XdndPosition", 0, dropAt, XCB_CURRENT_TIME, standInAtom(connection, "XdndActionCopy"));
    }

    // The increments under way: to whom, into which property, and how far.
    xcb_window_t sendingTo = XCB_NONE;
    xcb_atom_t sendingInto = XCB_NONE;
    size_t sent = 0;
    int pieces = 0;
    bool ended = false;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto& message = *reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message.type == dragStatus && !dropped) {
                dropped = true;
                dragMessage("XdndDrop", 0, XCB_CURRENT_TIME, 0, 0);
            } else if (message.type == dragFinished) {
                standInSay("finished");
            }
        } else if (type == XCB_SELECTION_REQUEST && kind != "silent") {
            const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
            const bool wantsUtf8 = request.target == utf8;
            if (kind == "no-utf8-hang" && !wantsUtf8) {
                // Hangs: answers nothing.
            } else if (kind == "latin1-only" && request.target == latin1) {
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, latin1, 8,
                                    uint32_t(text.size()), text.data());
                standInNotify(connection, request, property);
            } else if (!wantsUtf8 || kind == "no-utf8-hang" || kind == "latin1-only") {
                standInNotify(connection, request, XCB_NONE);
            } else if (kind == "whole") {
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, utf8, 8,
                                    uint32_t(text.size()), text.data());
                standInNotify(connection, request, property);
            } else if (kind == "incremental") {
                const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(connection, request.requestor, XCB_CW_EVENT_MASK, &events);
                const uint32_t size = uint32_t(text.size());
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                    incremental, 32, 1, &size);
                sendingTo = request.requestor;
                sendingInto = property;
                sent = 0;
                ended = false;
                standInNotify(connection, request, property);
            }
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto& notify = *reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (notify.window == sendingTo && notify.atom == sendingInto &&
                notify.state == XCB_PROPERTY_DELETE && !ended) {
                // The last piece was taken: the next one, after the owner's pause.
                std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
                const size_t length = std::min(pieceBytes, text.size() - sent);
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, sendingTo, sendingInto, utf8, 8,
                                    uint32_t(length), text.data() + sent);
                xcb_flush(connection);
                sent += length;
                ended = length == 0;
                if (!ended) {
                    standInSay("piece " + std::to_string(++pieces));
                }
            }
        }
        std::free(event);
    }
    return 0;
}
