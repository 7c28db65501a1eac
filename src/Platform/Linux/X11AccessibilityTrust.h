#pragma once

#include "Platform/AccessibilityTrust.h"

#include <QProcessEnvironment>

#include <memory>
#include <optional>

class X11Connection;

// Trusted exactly when the program talks to an X11 session whose server offers XTEST.
class X11AccessibilityTrust : public AccessibilityTrust {
public:
    // `connection` is Qt's (null when Qt runs on another platform); `environment` tells a real X11
    // session from an X server inside a Wayland session, where keys reach only X programs.
    explicit X11AccessibilityTrust(
        std::shared_ptr<X11Connection> connection,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    bool isTrusted() override;
    // Once asked: the answer is kept for the life of the connection.
    bool answerIsFinal() override { return m_answer.has_value(); }

    // The decision itself, from what is known about the session.
    static bool decide(bool hasX11Connection, bool hasXTest, const QProcessEnvironment& environment);

private:
    std::shared_ptr<X11Connection> m_connection;
    QProcessEnvironment m_environment;
    std::optional<bool> m_answer; // an X server's extensions do not change while we are connected
};
