#pragma once

#include "Platform/KeyChord.h"

#include <optional>

// Sends a key press (down, then up) to whichever program has the keyboard focus, as if typed.
// Modifiers follow the rule for keys sent to programs: command and control both become Ctrl,
// option becomes Alt, shift stays Shift; so "command+v" pastes. Modifiers the user is still holding
// are released first, so the program receives exactly the chord's modifiers.
enum class KeyPostError {
    unavailable,     // no X11 session with the XTEST extension: nothing can be sent
    unknownKeyCode,  // the key code is not one of the keys the program knows
    keyNotOnKeyboard // the current keyboard layout has no key for it
};

class KeyEventPoster {
public:
    virtual ~KeyEventPoster() = default;

    // No value when the press was sent (sending is not confirmed by the receiving program).
    virtual std::optional<KeyPostError> post(const KeyChord& chord) = 0;
};
