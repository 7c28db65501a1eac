#pragma once

#include <QtGlobal>

// What the window system must do for a floating panel beyond Qt's window flags: be present on
// every workspace, stay above other windows, and take the keyboard at once when shown, so that keys
// typed right after the hot key land in it.
class PanelWindowSystem {
public:
    virtual ~PanelWindowSystem() = default;

    // Before the window is shown: ask to be placed on every workspace.
    virtual void prepareToShow(quintptr window) = 0;
    // After it is shown: sticky and above on window managers that need asking, and the keyboard
    // focus. False when the window is not viewable yet.
    virtual bool takeFocus(quintptr window) = 0;
    // Whether a compositing manager runs now: only then are translucent pixels blended with what
    // lies behind the window; without one they show as black.
    virtual bool hasCompositor() = 0;
};
