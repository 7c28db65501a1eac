#pragma once

// The desktop has two keys for a context menu: the Menu key, which the toolkit turns into a context
// menu event for the control with the keyboard, and Shift+F10, which it leaves to each control (so
// nothing answered it). From now on Shift+F10 does what the Menu key does, in every window: the
// control with the keyboard gets the same event, placed as the toolkit places the Menu key's (at its
// caret or current item, never at the pointer).
namespace ContextMenuKeys {

void installApplicationWide();

} // namespace ContextMenuKeys
