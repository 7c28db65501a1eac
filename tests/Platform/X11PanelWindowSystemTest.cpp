/*
 * Prepares and focuses a panel window through one X connection, and compares the result with what
 * the server reports. Requests may wait in a connection's buffer, so each side syncs before the
 * other looks.
 */
#include "Platform/Linux/X11PanelWindowSystem.h"

#include "Support/X11BackendTest.h"

#include <xcb/xcb.h>

namespace {

using X11PanelWindowSystemTest = X11BackendTest;

TEST_F(X11PanelWindowSystemTest, ThePanelAsksForEveryWorkspaceAndTakesTheKeyboardOnceViewable)
{
    X11PanelWindowSystem system(m_connection);
    const xcb_window_t other = m_client->createWindow();
    const xcb_window_t panel = m_client->createWindow();
    m_client->focus(other);

    system.prepareToShow(panel);
    m_connection->sync();
    // All bits set is the window manager convention for a window shown on every desktop.
    EXPECT_EQ(m_connection->cardinals(panel, m_connection->atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL),
              QList<quint32>{0xFFFFFFFF});

    EXPECT_TRUE(system.takeFocus(panel));
    m_connection->sync();
    EXPECT_EQ(m_client->focusedWindow(), panel);
}

TEST_F(X11PanelWindowSystemTest, AWindowNotYetViewableIsNotFocused)
{
    X11PanelWindowSystem system(m_connection);
    const xcb_window_t other = m_client->createWindow();
    const xcb_window_t panel = m_client->createWindow();
    m_client->focus(other);
    // The server refuses focus for a window that is not viewable, so takeFocus has to report false
    // and leave the focus where it was.
    xcb_unmap_window(m_client->connection(), panel);
    m_client->sync();

    EXPECT_FALSE(system.takeFocus(panel));
    m_connection->sync();
    EXPECT_EQ(m_client->focusedWindow(), other);
}

} // namespace

namespace {

TEST_F(X11PanelWindowSystemTest, ACompositorIsSeenByItsSelectionOwner)
{
    X11PanelWindowSystem system(m_connection);
    EXPECT_FALSE(system.hasCompositor()) << "a bare server runs none";

    // A compositing manager announces itself by owning the screen's selection.
    const xcb_window_t manager = m_client->createWindow();
    // 13 is the length of the name, which ends in the screen number. The 0 before it lets the
    // server create the atom if no client has used it yet.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        m_client->connection(), xcb_intern_atom(m_client->connection(), 0, 13, "_NET_WM_CM_S0"), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_set_selection_owner(m_client->connection(), manager, atom->atom, XCB_CURRENT_TIME);
    std::free(atom);
    m_client->sync();
    // The same object answered false above, so the first answer must not be kept for good.
    EXPECT_TRUE(system.hasCompositor());
}

} // namespace
