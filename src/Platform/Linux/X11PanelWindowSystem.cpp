/*
 * Puts a window on all workspaces, gives it the keyboard focus, and finds out whether a compositor
 * runs. `prepareToShow()` writes a property on the window itself and belongs before mapping, while
 * `takeFocus()` needs the window already mapped and asks the window manager for further states
 * through messages to the root window. The connection is used unchecked, so it must not be null.
 */
#include "Platform/Linux/X11PanelWindowSystem.h"

#include "Platform/Linux/X11Connection.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

constexpr quint32 allDesktops = 0xFFFFFFFF;
constexpr quint32 netWmStateAdd = 1;
constexpr quint32 sourceApplication = 1;

} // namespace

X11PanelWindowSystem::X11PanelWindowSystem(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
{}

void X11PanelWindowSystem::prepareToShow(quintptr window)
{
    const quint32 desktop = allDesktops;
    xcb_change_property(m_connection->xcb(), XCB_PROP_MODE_REPLACE, xcb_window_t(window),
                        m_connection->atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &desktop);
    m_connection->flush();
}

bool X11PanelWindowSystem::hasCompositor()
{
    xcb_connection_t* connection = m_connection->xcb();
    // Counts screens up to the one with our root window, because the selection's name ends in that
    // number: _NET_WM_CM_S0 for the first screen.
    int screenNumber = 0;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it), ++screenNumber) {
        if (it.data->root == m_connection->root()) {
            break;
        }
    }
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, m_connection->atom(selection.constData())), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

void X11PanelWindowSystem::sendState(quint32 window, const char* state)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = m_connection->atom("_NET_WM_STATE");
    event.data.data32[0] = netWmStateAdd;
    event.data.data32[1] = m_connection->atom(state);
    event.data.data32[2] = 0;
    event.data.data32[3] = sourceApplication;
    // Sent to the root window with the substructure masks, which is how a window manager receives
    // requests about the windows it manages. Nothing is flushed here; `takeFocus()` does that once
    // for both states.
    xcb_send_event(m_connection->xcb(), 0, m_connection->root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

bool X11PanelWindowSystem::takeFocus(quintptr window)
{
    xcb_connection_t* connection = m_connection->xcb();
    const auto id = xcb_window_t(window);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    // The server refuses the focus to a window that is not viewable, so the caller gets false and
    // no request is sent.
    if (!viewable) {
        return false;
    }
    sendState(id, "_NET_WM_STATE_STICKY");
    sendState(id, "_NET_WM_STATE_ABOVE");
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    m_connection->flush();
    return true;
}
