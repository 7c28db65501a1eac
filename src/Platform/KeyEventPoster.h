#pragma once

#include "Platform/KeyChord.h"

#include <optional>

// Sends a key press (down, then up) to whichever program has the keyboard focus, as if typed.
// Modifiers follow the rule for keys sent to programs: command and control both become Ctrl,
// option becomes Alt, shift stays Shift; so "command+v" pastes. Modifiers the user is still holding
// are released first, so the program receives exactly the chord's modifiers. Keys are meant for
// other programs: while one of this program's own windows has the keyboard (a question box, the
// settings window, the panel), nothing is sent, so a paste or a Return meant for another program
// never presses a button of ours.
enum class KeyPostError {
    unavailable,      // no X11 session with the XTEST extension: nothing can be sent
    unknownKeyCode,   // the key code is not one of the keys the program knows
    keyNotOnKeyboard, // the current keyboard layout has no key for it
    ownWindowFocused  // a window of this program has the keyboard: nothing was sent
};

class KeyEventPoster {
public:
    virtual ~KeyEventPoster() = default;

    // No value when the press was sent (sending is not confirmed by the receiving program).
    virtual std::optional<KeyPostError> post(const KeyChord& chord) = 0;
};
