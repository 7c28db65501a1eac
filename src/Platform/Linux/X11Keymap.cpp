/*
 * Copies the X server's key table and modifier table and answers key code lookups from the copies,
 * without asking the server again. `reload()` fills the key table first, because `maskOf()` looks
 * up the keys of each modifier slot in it. Both searches rely on the same flat layout: one row of
 * `m_keysymsPerKeycode` keysyms per key code, starting at `m_minKeycode`. The modifier key list
 * comes last, since it needs the finished masks to leave the locks out.
 */
#include "Platform/Linux/X11Keymap.h"

#include "Platform/Linux/X11Connection.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

X11Keymap::X11Keymap(X11Connection& connection) : m_connection(connection)
{
    reload();
}

void X11Keymap::reload()
{
    xcb_connection_t* c = m_connection.xcb();
    const xcb_setup_t* setup = xcb_get_setup(c);
    m_minKeycode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;

    // Emptied before asking, so that a failed reply leaves a width of 0, which makes
    // `keycodeFor()` answer none and `maskOf()` answer 0.
    m_keysyms.clear();
    m_keysymsPerKeycode = 0;
    if (auto* reply = xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr)) {
        m_keysymsPerKeycode = reply->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        m_keysyms = QList<quint32>(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply));
        std::free(reply);
    }

    // Eight modifier modifierSlots (Shift, Lock, Control, Mod1..Mod5), each with its key codes.
    QList<QList<quint8>> modifierSlots(8);
    if (auto* reply = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr)) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        for (int slot = 0; slot < 8; ++slot) {
            for (int i = 0; i < reply->keycodes_per_modifier; ++i) {
                const quint8 code = codes[slot * reply->keycodes_per_modifier + i];
                if (code != 0) {
                    modifierSlots[slot].append(code);
                }
            }
        }
        std::free(reply);
    }

    // Alt and Super keep their default bits when no slot carries them, while a missing Num Lock or
    // Scroll Lock becomes 0.
    X11ModifierMasks masks;
    masks.numLock = maskOf(modifierSlots, {XK_Num_Lock});
    masks.scrollLock = maskOf(modifierSlots, {XK_Scroll_Lock});
    if (const quint16 alt = maskOf(modifierSlots, {XK_Alt_L, XK_Alt_R, XK_Meta_L, XK_Meta_R})) {
        masks.alt = alt;
    }
    if (const quint16 super = maskOf(modifierSlots, {XK_Super_L, XK_Super_R})) {
        masks.super = super;
    }
    m_masks = masks;

    m_modifierKeycodes.clear();
    for (int slot = 0; slot < 8; ++slot) {
        const quint16 bit = quint16(1 << slot);
        // An absent lock has mask 0, which equals no slot's bit, so nothing is skipped for it.
        if (bit == masks.lock || bit == masks.numLock || bit == masks.scrollLock) {
            continue;
        }
        for (const quint8 code : modifierSlots[slot]) {
            if (!m_modifierKeycodes.contains(code)) {
                m_modifierKeycodes.append(code);
            }
        }
    }
}

std::optional<quint8> X11Keymap::keycodeFor(quint32 keysym) const
{
    if (m_keysymsPerKeycode <= 0) {
        return std::nullopt;
    }
    // Prefer the unshifted level, so "a" is the A key and not some key whose Shift level is "a".
    for (int level = 0; level < m_keysymsPerKeycode; ++level) {
        // Walks one column of the table. With a minimum of 8 and 7 keysyms per key code, a match
        // at index 211 is row 30, level 1, so key code 38.
        for (qsizetype i = level; i < m_keysyms.size(); i += m_keysymsPerKeycode) {
            if (m_keysyms[i] == keysym) {
                return quint8(m_minKeycode + i / m_keysymsPerKeycode);
            }
        }
    }
    return std::nullopt;
}

quint16 X11Keymap::maskOf(const QList<QList<quint8>>& modifierSlots,
                          std::initializer_list<quint32> keysyms) const
{
    // Only Mod1..Mod5 can carry these; the first slot holding one of the keys wins.
    for (int slot = 3; slot < 8; ++slot) {
        for (const quint8 code : modifierSlots[slot]) {
            // The row of key code 38 in that layout starts at (38 - 8) * 7 = 210.
            const qsizetype first = qsizetype(code - m_minKeycode) * m_keysymsPerKeycode;
            for (int level = 0; level < m_keysymsPerKeycode && first + level < m_keysyms.size(); ++level) {
                if (std::find(keysyms.begin(), keysyms.end(), m_keysyms[first + level]) != keysyms.end()) {
                    return quint16(1 << slot);
                }
            }
        }
    }
    return 0;
}
