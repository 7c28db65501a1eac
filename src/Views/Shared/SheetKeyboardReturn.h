#pragma once

class QWidget;

// Hands the keyboard back to a window once a sheet over it closes: the window becomes the active one
// again, and its control that had the keyboard when the sheet opened (the button that opened it, as
// a rule) has it again. A window manager usually does this itself, but not every one does, and
// without one the keyboard goes nowhere once the sheet's window is gone: no key would reach the
// window until a click, and a keyboard user would be stranded.
namespace SheetKeyboardReturn {

// From now on, for every window-modal sheet over `window` (once is enough; again does nothing).
void install(QWidget* window);

} // namespace SheetKeyboardReturn
