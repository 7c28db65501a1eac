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

} // namespace FocusRing
