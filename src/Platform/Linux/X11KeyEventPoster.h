#pragma once

#include "Platform/KeyEventPoster.h"

#include <memory>

class X11Connection;

// Sends key presses through the XTEST extension, as if typed on the keyboard.
class X11KeyEventPoster : public KeyEventPoster {
public:
    // A null connection, or a server without XTEST, answers every post with `unavailable`.
    explicit X11KeyEventPoster(std::shared_ptr<X11Connection> connection);

    std::optional<KeyPostError> post(const KeyChord& chord) override;

private:
    std::shared_ptr<X11Connection> m_connection;
    bool m_hasXTest = false;
};
