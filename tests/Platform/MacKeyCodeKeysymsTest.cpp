#include "Platform/Linux/MacKeyCodeKeysyms.h"

#include <gtest/gtest.h>

#include <QSet>

#include <X11/keysym.h>

namespace {

struct Case {
    int macKeyCode;
    quint32 keysym;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << "key code " << c.macKeyCode << " to keysym 0x" << std::hex << c.keysym << std::dec;
}

class MacKeyCodeKeysymsTest : public ::testing::TestWithParam<Case> {};

TEST_P(MacKeyCodeKeysymsTest, MapsTheKeyAtThatPosition)
{
    EXPECT_EQ(MacKeyCodeKeysyms::keysymFor(GetParam().macKeyCode), GetParam().keysym);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MacKeyCodeKeysymsTest,
    ::testing::Values(Case{0, XK_a}, Case{1, XK_s}, Case{6, XK_z}, Case{9, XK_v}, Case{38, XK_j},
                      Case{40, XK_k}, Case{45, XK_n}, Case{18, XK_1}, Case{22, XK_6}, Case{23, XK_5},
                      Case{29, XK_0}, Case{24, XK_equal}, Case{27, XK_minus}, Case{33, XK_bracketleft},
                      Case{39, XK_apostrophe}, Case{42, XK_backslash}, Case{50, XK_grave},
                      Case{36, XK_Return}, Case{48, XK_Tab}, Case{49, XK_space}, Case{51, XK_BackSpace},
                      Case{53, XK_Escape}, Case{117, XK_Delete}, Case{115, XK_Home}, Case{119, XK_End},
                      Case{116, XK_Page_Up}, Case{121, XK_Page_Down}, Case{123, XK_Left}, Case{124, XK_Right},
                      Case{125, XK_Down}, Case{126, XK_Up}, Case{122, XK_F1}, Case{120, XK_F2},
                      Case{99, XK_F3}, Case{118, XK_F4}, Case{111, XK_F12}, Case{105, XK_F13},
                      Case{64, XK_F17}, Case{90, XK_F20}, Case{82, XK_KP_0}, Case{92, XK_KP_9},
                      Case{76, XK_KP_Enter}, Case{69, XK_KP_Add}, Case{78, XK_KP_Subtract}));

TEST(MacKeyCodeKeysymsTableTest, ModifierKeysAndCodesOutsideTheTableHaveNoKeysym)
{
    // Command, Shift, Caps Lock, Option, Control, function-modifier; then out-of-range values.
    for (const int code : {55, 56, 57, 58, 59, 63, 10, -1, 128, 255, 65535}) {
        EXPECT_FALSE(MacKeyCodeKeysyms::keysymFor(code).has_value()) << code;
    }
}

TEST(MacKeyCodeKeysymsTableTest, NoTwoKeyCodesShareAKeysym)
{
    // A duplicate would make a grab or a sent key land on the wrong key.
    QSet<quint32> seen;
    int mapped = 0;
    for (int code = 0; code < 128; ++code) {
        if (const auto keysym = MacKeyCodeKeysyms::keysymFor(code)) {
            ++mapped;
            EXPECT_FALSE(seen.contains(*keysym)) << "key code " << code;
            seen.insert(*keysym);
        }
    }
    // 26 letters, 10 digits, 11 punctuation keys, 11 editing keys, 4 arrows, 20 function keys, 17 keypad
    // keys.
    EXPECT_EQ(mapped, 99);
}

} // namespace
