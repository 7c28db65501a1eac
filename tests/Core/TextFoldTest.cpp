/*
 * Checks that folding brings text to one form for comparison, without differences of width, case,
 * accents, voicing marks or outer blanks, and that width folding alone keeps marks and case.
 */
#include "Core/TextFold.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFoldTest, FoldsWidthCaseAndMarks)
{
    struct Case {
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"  Safari ", "safari"},  {"ＳＡＦＡＲＩ", "safari"}, {"ｶﾞｲﾄﾞ", "カイト"},
        {"ガイド", "カイト"},     {"パン", "ハン"},           {"Café Crème", "cafe creme"},
        {"ひらがな", "ひらかな"}, {"東京　", "東京"},         {"", ""},
        {"ÅNGSTRÖM", "angstrom"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextFold::fold(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;
    }
}

TEST(TextFoldTest, WidthFoldingKeepsMarksAndCase)
{
    // Half-width ｶﾞ is two characters and becomes カ with a combining mark, not the single ガ.
    EXPECT_EQ(TextFold::foldWidth(QString::fromUtf8("ＡＢｃ ｶﾞ")), QString::fromUtf8("ABc カ\u3099"));
}

} // namespace
