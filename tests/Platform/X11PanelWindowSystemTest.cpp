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
    xcb_unmap_window(m_client->connection(), panel);
    m_client->sync();

    EXPECT_FALSE(system.takeFocus(panel));
    m_connection->sync();
    EXPECT_EQ(m_client->focusedWindow(), other);
}

} // namespace
