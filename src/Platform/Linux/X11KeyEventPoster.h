#pragma once

#include "Platform/KeyEventPoster.h"

#include <memory>

class X11Connection;

// Sends key presses through the XTEST extension, as if typed on the keyboard. The window that has
// the keyboard is asked of the X server before each press: when it, or a window it lies in, is one
// of this process's (a window of the application, or one whose _NET_WM_PID is ours), the press is
// refused.
class X11KeyEventPoster : public KeyEventPoster {
public:
    // A null connection, or a server without XTEST, answers every post with `unavailable`.
    explicit X11KeyEventPoster(std::shared_ptr<X11Connection> connection);

    std::optional<KeyPostError> post(const KeyChord& chord) override;

private:
    bool keyboardIsOnOwnWindow();

    std::shared_ptr<X11Connection> m_connection;
    bool m_hasXTest = false;
};
