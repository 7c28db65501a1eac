#pragma once

class QWindow;

// Keeps keys typed right after the launcher hot key for the launcher: between the press and the
// moment the panel has the keyboard focus, every key goes to `window` instead of the program that
// was in front. Main thread only.
class KeyboardCapture {
public:
    virtual ~KeyboardCapture() = default;

    // Takes the keyboard at once, before the window that should get the keys exists or shows.
    // False when the keyboard cannot be taken (another program holds it, or there is no such
    // desktop here).
    virtual bool capture() = 0;
    // From now on, keys that are not already going to one of this program's windows go to
    // `window` (a top-level window of this program).
    virtual void setTarget(QWindow* window) = 0;
    // Gives the keyboard back; keys taken while it was held still go to the target. Nothing
    // happens when nothing is captured.
    virtual void release() = 0;
    virtual bool isCapturing() const = 0;
};
