#pragma once

#include <optional>

#include <QtGlobal>

// The one table from macOS virtual key codes (US ANSI positions) to X11 keysyms, shared by the key
// grabs and the key sender. Keys are named by their unshifted symbol: the key code says which key,
// Shift says the rest ("shift+1" is the 1 key with Shift).
namespace MacKeyCodeKeysyms {

// The keysym of the key, or none for a key code outside the table (modifier keys, JIS-only keys).
std::optional<quint32> keysymFor(int macKeyCode);

} // namespace MacKeyCodeKeysyms
