#include "Core/Builder/WaitSeconds.h"
#include "Core/Builder/WorkflowBuilderFormatting.h"

#include <gtest/gtest.h>

TEST(WaitSecondsTest, OnlyPlainFiniteDecimalsAreSeconds)
{
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"0.5", 0.5}, {"12", 12.0}, {"1e1", 10.0},     {".5", 0.5},   {"-1", -1.0}, {"nan", {}},
        {"NaN", {}},  {"inf", {}},  {"-Infinity", {}}, {"0x1p3", {}}, {"0x10", {}}, {"1e999", {}},
        {" 1", {}},   {"1 ", {}},   {"", {}},          {"0,5", {}},   {"abc", {}},  {"1,000", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(WaitSeconds::parse(text), expected) << text;
    }
    // The block's label falls back to the inspector's 0.5 for anything else, and is never "nan".
    EXPECT_EQ(WorkflowBuilderFormatting::seconds("nan"), "0.5");
    EXPECT_EQ(WorkflowBuilderFormatting::seconds("inf"), "0.5");
    EXPECT_EQ(WorkflowBuilderFormatting::seconds("12"), "12.0");
}
