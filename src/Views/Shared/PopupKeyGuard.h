#pragma once

// While a pop-up is open (a drop-down list, a menu, a completer's list), the keys that choose or
// dismiss in it (Return, Enter, Escape, with any modifiers) are the pop-up's alone. A drop-down
// list closes as it takes such a key, before the window's shortcuts are asked about it, so without
// this the same press would also reach a shortcut of the window under it: Return picking an entry
// would save the page as well. Installed once on the application; each caller that binds these
// keys to a window shortcut makes sure it is there.
namespace PopupKeyGuard {
void ensureInstalled();
} // namespace PopupKeyGuard
