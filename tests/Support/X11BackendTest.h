#pragma once

#include "Platform/Linux/X11Connection.h"
#include "Support/X11TestClient.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <memory>

// A private X server per test, a connection for the backend under test, and a second client that
// plays the other programs (and the window manager where a test needs one).
class X11BackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_xvfb.isRunning()) << m_xvfb.error().toStdString();
        m_client = std::make_unique<X11TestClient>(m_xvfb.display());
        ASSERT_TRUE(m_client->isConnected());
        m_connection = X11Connection::open(m_xvfb.display());
        ASSERT_NE(m_connection, nullptr);
    }

    XvfbSession m_xvfb;
    std::unique_ptr<X11TestClient> m_client;
    std::shared_ptr<X11Connection> m_connection;
};
