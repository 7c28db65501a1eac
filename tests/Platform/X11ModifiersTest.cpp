/*
 * Checks, without an X server, how Mac modifiers turn into X11 modifier bits and keysyms. Two
 * mappings are kept apart: hot-key grabs put command on Super, while keys sent to programs put it
 * on Ctrl. X11ModifierMasks says which bits hold Super, Alt and the locks, and the tests change
 * its defaults to stand for other keymaps.
 */
#include "Platform/Linux/X11Modifiers.h"
#include "Platform/GlobalHotKeys.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace {

// The X protocol's modifier bits, one for each modifier, so they can be combined with | and
// compared with an event's state.
constexpr quint16 kShift = 0x01, kLock = 0x02, kControl = 0x04, kMod1 = 0x08, kMod2 = 0x10, kMod3 = 0x20,
                  kMod4 = 0x40, kMod5 = 0x80;

TEST(X11ModifiersTest, GlobalGrabsPutCommandOnSuperAndOptionOnAlt)
{
    const X11ModifierMasks masks;
    struct Case {
        MacModifiers modifiers;
        quint16 mask;
    } cases[] = {
        {MacModifier::command, kMod4},
        {MacModifier::option, kMod1},
        {MacModifier::control, kControl},
        {MacModifier::shift, kShift},
        {{}, 0},
        // Command and control stay apart when grabbed, so the three hot-key choices differ.
        {MacModifier::command | MacModifier::control, kMod4 | kControl},
        {MacModifier::command | MacModifier::option | MacModifier::shift, kMod4 | kMod1 | kShift},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(X11Modifiers::grabMask(c.modifiers, masks), c.mask) << int(c.modifiers);
    }
}

TEST(X11ModifiersTest, GrabMasksFollowTheKeymapsPlacementOfSuperAndAlt)
{
    X11ModifierMasks masks;
    masks.super = kMod3;
    masks.alt = kMod5;
    EXPECT_EQ(X11Modifiers::grabMask(MacModifier::command | MacModifier::option, masks), kMod3 | kMod5);
    // 0x01 | 0x04 | 0x20 | 0x80 = 0xA5: the moved bits are followed, and the lock bits stay out.
    EXPECT_EQ(X11Modifiers::significantMask(masks), kShift | kControl | kMod3 | kMod5);
}

// A grab matches the modifier state exactly, so a hot key needs one grab for each combination of
// locks that may be on.
TEST(X11ModifiersTest, LockVariantsCoverEveryCombinationOfTheMappedLocks)
{
    X11ModifierMasks masks; // Caps Lock, Num Lock on Mod2, no Scroll Lock
    EXPECT_EQ(X11Modifiers::lockVariants(masks), (QList<quint16>{0, kLock, kMod2, kLock | kMod2}));

    masks.scrollLock = kMod5;
    // Each further lock doubles the list: the four earlier masks come first, then the same four
    // with Mod5 added. The comparison depends on that order.
    EXPECT_EQ(X11Modifiers::lockVariants(masks),
              (QList<quint16>{0, kLock, kMod2, kLock | kMod2, kMod5, kLock | kMod5, kMod2 | kMod5,
                              kLock | kMod2 | kMod5}));

    // A zero mask means the lock is on no modifier. It must add nothing, or 0 and kLock would be
    // listed twice.
    masks.numLock = 0;
    masks.scrollLock = 0;
    EXPECT_EQ(X11Modifiers::lockVariants(masks), (QList<quint16>{0, kLock}));

    // Two locks on one modifier bit give no duplicate grabs.
    masks.numLock = kMod2;
    masks.scrollLock = kMod2;
    EXPECT_EQ(X11Modifiers::lockVariants(masks), (QList<quint16>{0, kLock, kMod2, kLock | kMod2}));
}

TEST(X11ModifiersTest, KeysSentToProgramsPutCommandAndControlOnCtrl)
{
    EXPECT_EQ(X11Modifiers::postModifierKeysyms(MacModifier::command), (QList<quint32>{XK_Control_L}));
    EXPECT_EQ(X11Modifiers::postModifierKeysyms(MacModifier::control), (QList<quint32>{XK_Control_L}));
    // Both map to Ctrl, so the key is listed, and pressed, once.
    EXPECT_EQ(X11Modifiers::postModifierKeysyms(MacModifier::command | MacModifier::control),
              (QList<quint32>{XK_Control_L}));
    EXPECT_EQ(X11Modifiers::postModifierKeysyms(MacModifier::shift | MacModifier::option),
              (QList<quint32>{XK_Alt_L, XK_Shift_L}));
    EXPECT_TRUE(X11Modifiers::postModifierKeysyms({}).isEmpty());
}

TEST(KeyChordTest, ModifierNamesAreTheStoredMacNames)
{
    EXPECT_EQ(macModifiersNamed({"command", "shift"}), MacModifier::command | MacModifier::shift);
    // An empty list is valid and means no modifiers; one unknown or differently capitalised name
    // makes the whole result empty instead.
    EXPECT_EQ(macModifiersNamed({}), MacModifiers());
    EXPECT_FALSE(macModifiersNamed({"command", "super"}).has_value());
    EXPECT_FALSE(macModifiersNamed({"Command"}).has_value());
}

TEST(KeyChordTest, FourCharacterCodesPutTheFirstCharacterHighest)
{
    // Q is 0x51, R 0x52, L 0x4C and N 0x4E, from the highest byte down.
    EXPECT_EQ(fourCharCode("QRLN"), 0x51524C4Eu);
    EXPECT_EQ(fourCharCode("QRLG"), 0x51524C47u);
}

} // namespace
