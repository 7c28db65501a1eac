#pragma once

class QWidget;

// Every scrolling area of the program keeps the control with the keyboard in view: when the focus
// moves by a key (Tab, Shift+Tab, an arrow, a control handing it on) into or inside an area, the
// area scrolls to it, the innermost first. The toolkit's own scrolling follows only Tab presses the
// area itself sees, not the keyboard arriving from outside it (a sidebar, a sheet's buttons).
// A click scrolls nothing: the control is where the pointer is.
namespace KeyboardInView {

// From now on, for every scrolling area in every window.
void installApplicationWide();

// Scrolls each scrolling area around `control` until it is in view.
void bringIntoView(QWidget* control);

// Lays out what is waiting to be laid out: a row just made, or moved by rebuilding its list, takes
// its place only when its layout is next laid out, which may in turn grow the pane that scrolls.
void layOutWaitingLayouts();

// Makes `part` (panes that are read together, such as a message over one pane and the field in the
// pane beside it) come into view whole across, wherever the area around it has the room, whenever
// the keyboard is brought into view inside it; what lies outside it may scroll away.
void keepWholeAcross(QWidget& part);

} // namespace KeyboardInView
