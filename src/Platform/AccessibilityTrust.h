#pragma once

// Whether this program may send keys to other programs. On Linux no grant exists to ask for: it
// may exactly when the session is X11 and the X server offers the XTEST extension. Anywhere else
// (Wayland, no display) the answer is false and the callers' "not permitted" paths run.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;

    // Cheap enough to be polled every second or so.
    virtual bool isTrusted() = 0;
    // True once `isTrusted` can no longer answer otherwise: nothing need ask it again.
    virtual bool answerIsFinal() { return false; }
};
