/*
 * Tests the shaping of text for display: replacing breaks and control characters, cutting to a
 * length, breaking long lines and eliding huge texts. The rule behind the cuts is that a visible
 * character, which may span many UTF-16 units, is never split. For long runs, Qt's grapheme
 * boundaries over the whole text serve as the reference, and each place where the text is cut must
 * be one of them.
 */
#include "Core/TextShape.h"

#include <gtest/gtest.h>

#include <QTextBoundaryFinder>

namespace {

// The name becomes part of the test's name, so it must be unique in the suite and made of letters
// and digits. The last two fields are the expected results.
struct TextShapeCase {
    const char* name;
    QString text;
    QString oneLine;
    QString lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the raw bytes.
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

// U+0085 is a line break and U+009B a plain control character, so lines() gives "a\nb c". In
// "NulAndBell" the literal is split after \x07, because the following "c" would otherwise be read
// as another hex digit.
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
    // In units this is 2 + 11 + 2 + 1 = 16, in characters five: a, b, the family, が and d.
    const QString text = QStringLiteral("ab") + family + QStringLiteral("か\u3099d");
    // Five units would end inside the family, so the cut falls back to the two letters before it.
    EXPECT_EQ(TextShape::cutToUnits(text, 5), "ab");
    EXPECT_EQ(TextShape::cutToUnits(text, 2 + family.size()), "ab" + family);
    // The one unit left over would hold か without its mark, so it stays unused.
    EXPECT_EQ(TextShape::cutToUnits(text, 2 + family.size() + 1), "ab" + family);
    EXPECT_EQ(TextShape::cutToCharacters(text, 3), "ab" + family);
    EXPECT_EQ(TextShape::cutToCharacters(text, 4), "ab" + family + QStringLiteral("か\u3099"));
    EXPECT_EQ(TextShape::cutToCharacters(text, 99), text);
    // The ellipsis comes on top of the limit: four characters are kept and a fifth is shown. A
    // text of exactly four is left as it is.
    EXPECT_EQ(TextShape::abridged(QStringLiteral("long name"), 4), QStringLiteral("long…"));
    EXPECT_EQ(TextShape::abridged(QStringLiteral("name"), 4), QStringLiteral("name"));
}

// Long runs whose clusters depend on what lies far before a place: flags pair their regional
// indicators from the run's start, and an emoji joins the next over any number of marks.
struct LongClusterRun {
    const char* name;
    QString text;
};

void PrintTo(const LongClusterRun& run, std::ostream* out)
{
    *out << run.name;
}

// Joins the copies without a separator, so that clusters can form across them.
QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

class TextShapeLongRunTest : public ::testing::TestWithParam<LongClusterRun> {};

TEST_P(TextShapeLongRunTest, EveryCutEndsWhereTheWholeTextHasABoundary)
{
    const QString& text = GetParam().text;
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary returns -1 after the end, which stops the loop. The list starts with 0 and
    // ends with the text's length, so entry n is where the first n characters end.
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary()) {
        boundaries.append(at);
    }
    const auto isBoundary = [&](qsizetype at) { return boundaries.contains(at); };
    // The lengths are meant to fall inside clusters. A flag has four units, so in a run of flags
    // 1002 = 250 * 4 + 2 lies between the two halves of one. A length beyond the text asks for all
    // of it.
    for (const qsizetype units : {qsizetype(5), qsizetype(999), qsizetype(1002), qsizetype(20'001),
                                  text.size() / 2 + 1, text.size() - 3}) {
        const QString cut = TextShape::cutToUnits(text, units);
        EXPECT_TRUE(isBoundary(cut.size())) << "cut to " << units << " ends at " << cut.size();
        EXPECT_LE(cut.size(), units);
        // No boundary is skipped: the cut is the last one that fits.
        EXPECT_FALSE(std::any_of(boundaries.begin(), boundaries.end(), [&](qsizetype b) {
            return b > cut.size() && b <= units;
        })) << units;
    }
    // A text with fewer than 1001 characters has no such entry, and the whole text is expected.
    // The letter with 2500 marks is such a case.
    EXPECT_EQ(TextShape::cutToCharacters(text, 1001).size(), boundaries.value(1001, text.size()));
    qsizetype at = 0;
    // The sources hold no line feeds, so adding up the line lengths gives positions in the source
    // text.
    for (const QString& line : TextShape::brokenLines(text, 1000).split('\n')) {
        at += line.size();
        // This also forces a line longer than 1000 units where a single character is longer than
        // that, as with the many marks.
        EXPECT_TRUE(isBoundary(at)) << at;
    }
    const QString shown = TextShape::shownPart(text, 300);
    const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
    // The positions below are computed from the ellipsis, so the test stops if there is none.
    ASSERT_GE(ellipsis, 0);
    EXPECT_TRUE(isBoundary(ellipsis));
    // What follows the ellipsis is the end of the source. Its length, taken from the text's
    // length, gives the place where the kept end begins.
    EXPECT_TRUE(isBoundary(text.size() - (shown.size() - ellipsis - 1)));
    const QString start = TextShape::shownStart(text, 300);
    ASSERT_TRUE(start.endsWith(QChar(0x2026)));
    EXPECT_TRUE(isBoundary(start.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TextShapeLongRunTest,
    ::testing::Values(
        // 9,000 flags: a cut inside the run must not leave half of one.
        LongClusterRun{"Flags", repeated(QStringLiteral("🇯🇵"), 9000)},
        LongClusterRun{"FlagsAfterALetter", "a" + repeated(QStringLiteral("🇯🇵"), 9000) + "z"},
        // An emoji, forty marks and a joiner: the next emoji joins it.
        LongClusterRun{"JoinedAcrossMarks", repeated(QStringLiteral("😀") + QString(40, QChar(0x301)) +
                                                         QChar(0x200D) + QStringLiteral("😀"),
                                                     400)},
        LongClusterRun{
            "FamiliesAndMarks",
            repeated(QStringLiteral("👨‍👩‍👧‍👦e") + QString(30, QChar(0x301)), 300)},
        // One letter carrying more marks than a line holds.
        LongClusterRun{"OneLetterWithManyMarks", "x" + QString(2500, QChar(0x301)) + "y"}),
    [](const ::testing::TestParamInfo<LongClusterRun>& info) { return std::string(info.param.name); });

TEST(TextShapeTest, LongLinesBreakIntoShortOnesAndNothingIsLost)
{
    const QString line = QString(2500, QLatin1Char('x'));
    // The 2500 letters become lines of 1000, 1000 and 500. The short lines around them stay as
    // they are.
    const QString broken = TextShape::brokenLines("head\n" + line + "\ntail", 1000);
    EXPECT_EQ(broken.split('\n'),
              QStringList({"head", QString(1000, 'x'), QString(1000, 'x'), QString(500, 'x'), "tail"}));
    // remove() changes the string in place, hence the copy.
    QString rejoined = broken;
    EXPECT_EQ(rejoined.remove('\n'), "head" + line + "tail");
    EXPECT_EQ(TextShape::brokenLines("short\nlines", 1000), "short\nlines");
}

TEST(TextShapeTest, TheShownPartOfAHugeTextKeepsBothEndsAndIsShort)
{
    // Five million letters between two short words make it visible which ends survive.
    const QString huge = "start" + QString(5'000'000, QLatin1Char('m')) + "end";
    const QString shown = TextShape::shownPart(huge, 300);
    EXPECT_LT(shown.size(), 1000);
    EXPECT_TRUE(shown.startsWith("start"));
    EXPECT_TRUE(shown.endsWith("end"));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_EQ(TextShape::shownPart("short", 300), "short");

    // For right eliding only the start is kept: more than the line can show, far less than the text.
    const QString start = TextShape::shownStart(huge, 300);
    EXPECT_GT(start.size(), 300);
    EXPECT_LT(start.size(), 500);
    EXPECT_TRUE(start.startsWith("start"));
    EXPECT_TRUE(start.endsWith(QChar(0x2026)));
    EXPECT_EQ(TextShape::shownStart("short", 300), "short");
}

} // namespace
