#include "Core/TextShape.h"

#include <gtest/gtest.h>

namespace {

struct TextShapeCase {
    const char* name;
    QString text;
    QString oneLine;
    QString lines;
};

void PrintTo(const TextShapeCase& shapeCase, std::ostream* out)
{
    *out << shapeCase.name;
}

class TextShapeLinesTest : public ::testing::TestWithParam<TextShapeCase> {};

TEST_P(TextShapeLinesTest, OneLineHasNoBreaksAndLinesKeepOnlyLineFeedsAndTabs)
{
    EXPECT_EQ(TextShape::oneLine(GetParam().text), GetParam().oneLine);
    EXPECT_EQ(TextShape::lines(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, TextShapeLinesTest,
    ::testing::Values(TextShapeCase{"Plain", "会議 at 3", "会議 at 3", "会議 at 3"},
                      TextShapeCase{"CrLfIsOneBreak", "a\r\nb\rc\nd", "a b c d", "a\nb\nc\nd"},
                      TextShapeCase{"TabStaysInLines", "a\tb", "a b", "a\tb"},
                      TextShapeCase{"NulAndBell",
                                    QStringLiteral("a") + QChar(u'\0') +
                                        "b\x07"
                                        "c",
                                    "a b c", "a b c"},
                      TextShapeCase{"VerticalTabAndFormFeedBreak", "a\vb\fc", "a b c", "a\nb\nc"},
                      TextShapeCase{"UnicodeSeparators",
                                    QStringLiteral("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c", "a b c",
                                    "a\nb\nc"},
                      TextShapeCase{"TextEngineMarks",
                                    QStringLiteral("a") + QChar(0xFDD0) + "b" + QChar(0xFDD1) + "c", "a b c",
                                    "a b c"},
                      TextShapeCase{"C1Controls", QStringLiteral("a") + QChar(0x85) + "b" + QChar(0x9B) + "c",
                                    "a b c", "a\nb c"}),
    [](const ::testing::TestParamInfo<TextShapeCase>& info) { return std::string(info.param.name); });

TEST(TextShapeTest, CutsNeverSplitACharacter)
{
    // A family emoji is one character of eleven UTF-16 units; "が" written with a combining mark is
    // one of two.
    const QString family = QStringLiteral("👨‍👩‍👧‍👦");
    const QString text = QStringLiteral("ab") + family + QStringLiteral("か\u3099d");
    EXPECT_EQ(TextShape::cutToUnits(text, 5), "ab");
    EXPECT_EQ(TextShape::cutToUnits(text, 2 + family.size()), "ab" + family);
    EXPECT_EQ(TextShape::cutToUnits(text, 2 + family.size() + 1), "ab" + family);
    EXPECT_EQ(TextShape::cutToCharacters(text, 3), "ab" + family);
    EXPECT_EQ(TextShape::cutToCharacters(text, 4), "ab" + family + QStringLiteral("か\u3099"));
    EXPECT_EQ(TextShape::cutToCharacters(text, 99), text);
    EXPECT_EQ(TextShape::abridged(QStringLiteral("long name"), 4), QStringLiteral("long…"));
    EXPECT_EQ(TextShape::abridged(QStringLiteral("name"), 4), QStringLiteral("name"));
}

TEST(TextShapeTest, LongLinesBreakIntoShortOnesAndNothingIsLost)
{
    const QString line = QString(2500, QLatin1Char('x'));
    const QString broken = TextShape::brokenLines("head\n" + line + "\ntail", 1000);
    EXPECT_EQ(broken.split('\n'),
              QStringList({"head", QString(1000, 'x'), QString(1000, 'x'), QString(500, 'x'), "tail"}));
    QString rejoined = broken;
    EXPECT_EQ(rejoined.remove('\n'), "head" + line + "tail");
    EXPECT_EQ(TextShape::brokenLines("short\nlines", 1000), "short\nlines");
}

TEST(TextShapeTest, TheShownPartOfAHugeTextKeepsBothEndsAndIsShort)
{
    const QString huge = "start" + QString(5'000'000, QLatin1Char('m')) + "end";
    const QString shown = TextShape::shownPart(huge, 300);
    EXPECT_LT(shown.size(), 1000);
    EXPECT_TRUE(shown.startsWith("start"));
    EXPECT_TRUE(shown.endsWith("end"));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_EQ(TextShape::shownPart("short", 300), "short");
}

} // namespace
