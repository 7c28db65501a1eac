#pragma once

class QWidget;

// The program's focus ring around whichever control inside a view has the keyboard's focus, so
// that controls painted by the program and controls drawn by a style sheet show it alike, in the
// light and the dark appearance. It follows the focus as it moves by Tab, Shift+Tab or a shortcut,
// and is not drawn for focus taken by a click. A control that draws its own ring sets the property
// "quorlinOwnFocusRing"; "quorlinFocusRingRadius" (a number) rounds the ring like the control.
namespace FocusRing {

// Draws the ring inside `scope` from now on, for as long as `scope` lives.
void install(QWidget* scope);
// Draws the ring around `control` alone whenever it has the keyboard's focus: for a control whose
// style shows no focus (a list, a scrolling area) among controls that show their own.
void installOn(QWidget* control);
// The control the ring is drawn around now inside `scope`; nothing when none.
QWidget* ringedWidget(const QWidget* scope);
// Whether a ring installed around `widget` (by any scope holding it) is drawn now and can be seen
// whole, not cut off by the pane it lies in.
bool ringShownWhole(const QWidget* widget);
// Whether a ring installed around `widget` is drawn now (the control then draws no ring of its own).
bool ringedAround(const QWidget* widget);

// Whether `widget` draws itself with the keyboard's focus now: every control that paints its own
// focus asks this rather than hasFocus(), so that it can also be drawn as it looks without focus.
bool showsFocus(const QWidget* widget);

// While one lives, every control (those of the toolkit's style included) draws itself as without
// the keyboard's focus: what differs from the picture with it is what shows the focus.
class PaintedWithoutFocus {
public:
    PaintedWithoutFocus();
    ~PaintedWithoutFocus();
    PaintedWithoutFocus(const PaintedWithoutFocus&) = delete;
    PaintedWithoutFocus& operator=(const PaintedWithoutFocus&) = delete;
    static bool active();
};

// Whether the keyboard's place can be seen on `widget`: the window drawn around it with the focus
// and without differ in enough pixels, each changed by a contrast of at least 3:1 (a pale box or
// a faint tint does not count). The count of such pixels is put in `changed` when given.
bool focusVisible(QWidget* widget, int* changed = nullptr);

} // namespace FocusRing
