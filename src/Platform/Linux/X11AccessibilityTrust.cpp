/*
 * Settles on the first isTrusted() call, from the connection, its XTEST extension and two session
 * variables, an answer that later calls reuse without asking the server.
 */
#include "Platform/Linux/X11AccessibilityTrust.h"

#include "Platform/Linux/X11Connection.h"

X11AccessibilityTrust::X11AccessibilityTrust(std::shared_ptr<X11Connection> connection,
                                             const QProcessEnvironment& environment)
    : m_connection(std::move(connection)), m_environment(environment)
{}

bool X11AccessibilityTrust::isTrusted()
{
    if (!m_answer) {
        // With a null connection the && skips hasExtension(), so decide() gets false twice and
        // refuses.
        m_answer = decide(m_connection != nullptr, m_connection && m_connection->hasExtension("XTEST"),
                          m_environment);
    }
    return *m_answer;
}

bool X11AccessibilityTrust::decide(bool hasX11Connection, bool hasXTest,
                                   const QProcessEnvironment& environment)
{
    if (!hasX11Connection || !hasXTest) {
        return false;
    }
    // Either variable is enough: "x11" with WAYLAND_DISPLAY set to "wayland-0" still counts as
    // Wayland, while both unset counts as X11.
    const bool waylandSession = environment.value(QStringLiteral("XDG_SESSION_TYPE"))
                                        .compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0 ||
                                !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    return !waylandSession;
}
