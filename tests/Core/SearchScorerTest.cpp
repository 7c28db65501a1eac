#include "Core/SearchScorer.h"
#include "Support/AsciiText.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

struct ScoreCase {
    const char* query;
    const char* candidate;
    std::optional<double> score;
};

void PrintTo(const ScoreCase& c, std::ostream* os)
{
    *os << '"' << asciiText(c.query) << "\" / \"" << asciiText(c.candidate) << '"';
}

class TextScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(TextScoreTest, GivesTheRuleScore)
{
    const auto& c = GetParam();
    const auto score = SearchScorer::textScore(QString::fromUtf8(c.query), QString::fromUtf8(c.candidate));
    ASSERT_EQ(score.has_value(), c.score.has_value());
    if (score) {
        EXPECT_DOUBLE_EQ(*score, *c.score);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TextScoreTest,
    ::testing::Values(
        // empty query, even against an empty candidate
        ScoreCase{"", "Safari", 10}, ScoreCase{"   ", "", 10},
        // exact, through width, case, diacritic and kana folding
        ScoreCase{"SAFARI", "Safari", 1000}, ScoreCase{"ｓａｆａｒｉ", "Safari", 1000},
        ScoreCase{" safari ", "Safari", 1000}, ScoreCase{"cafe", "Café", 1000},
        ScoreCase{"かれんだー", "カレンダー", 1000}, ScoreCase{"ｶﾚﾝﾀﾞｰ", "カレンダー", 1000},
        // prefix
        ScoreCase{"saf", "Safari", 759.4}, ScoreCase{"かれ", "カレンダー", 760 - 0.2 * 3},
        // word prefix: blanks, hyphens, underscores
        ScoreCase{"studio", "Visual Studio Code", 620}, ScoreCase{"chrome", "google-chrome", 620},
        ScoreCase{"term", "gnome_terminal", 620}, ScoreCase{"こー", "ビジュアル　コード", 620},
        // contained
        ScoreCase{"ual", "Visual Studio Code", 467}, ScoreCase{"d", "Visual Studio Code", 460},
        ScoreCase{"ンダ", "カレンダー", 468},
        // letters in order
        ScoreCase{"vsc", "Visual Studio Code", 204}, ScoreCase{"ab", "a-b", 292},
        ScoreCase{"ae", "a0123456789012345678901234567890123e", 80},
        // no match
        ScoreCase{"xyz", "Safari", std::nullopt}, ScoreCase{"a", "", std::nullopt},
        ScoreCase{"a", "   ", std::nullopt}, ScoreCase{"safarix", "Safari", std::nullopt}));

TEST(SearchScorerTest, CountsLengthsInCharactersNotCodeUnits)
{
    // Each flag is one character of two surrogate pairs; the prefix difference is 2 characters.
    EXPECT_DOUBLE_EQ(*SearchScorer::textScore(QString::fromUtf8("ab"), QString::fromUtf8("ab🇯🇵🇯🇵")),
                     760 - 0.2 * 2);
    // The occurrence starts after one character (the flag), not after four code units.
    EXPECT_DOUBLE_EQ(*SearchScorer::textScore(QString::fromUtf8("x"), QString::fromUtf8("🇯🇵x")), 469);
    // Half a cluster never matches: the query's flag is not the start of a family emoji.
    EXPECT_FALSE(
        SearchScorer::textScore(QString::fromUtf8("👩"), QString::fromUtf8("👩‍👩‍👧")).has_value());
}

TEST(SearchScorerTest, LongCandidatesLetTiersOverlap)
{
    const QString longName = QStringLiteral("ab") + QString(800, u'x');
    EXPECT_DOUBLE_EQ(*SearchScorer::textScore(QStringLiteral("ab"), longName), 760 - 0.2 * 800);
    const QString deep = QString(500, u'y') + QStringLiteral(" zq");
    // "zq" starts a word, so the word tier decides; a bare late occurrence goes below zero.
    EXPECT_DOUBLE_EQ(*SearchScorer::textScore(QStringLiteral("zq"), deep), 620);
    EXPECT_DOUBLE_EQ(*SearchScorer::textScore(QStringLiteral("q"), deep), 470 - 502);
}

TEST(SearchScorerTest, KeptKeysScoreLikeFreshOnes)
{
    const SearchKey name(QStringLiteral("Visual Studio Code"));
    for (const char* query : {"vsc", "ual", "studio", "visual", "xyz"}) {
        EXPECT_EQ(SearchScorer::textScore(SearchKey(QString::fromUtf8(query)), name),
                  SearchScorer::textScore(QString::fromUtf8(query), QStringLiteral("Visual Studio Code")))
            << query;
    }
}

TEST(SearchScorerTest, ContainedAliasScore)
{
    struct Case {
        const char* query;
        QStringList aliases;
        std::optional<double> score;
    };
    const Case cases[] = {
        {"ps draw", {"ps", "p"}, 888},
        {"open gmail", {"mail", "gmail"}, 900},
        {"open gmail", {"gmail", "mail"}, 900},
        {"use averyveryverylongaliasname now", {"averyveryverylongaliasname"}, 960},
        {"use abcdefghijklmnopqrst now", {"abcdefghijklmnopqrst"}, 960},
        {"ＰＳ ｄｒａｗ", {"ps"}, 888},
        {"ps draw", {}, std::nullopt},
        {"", {"ps"}, std::nullopt},
        {"p draw", {"p", "x"}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchScorer::containedAliasScore(QString::fromUtf8(c.query), c.aliases), c.score)
            << c.query;
    }
}

} // namespace

// In a long text (a paste) the aliases that cannot occur are told by the pairs of neighbouring
// characters the text holds: every alias that does occur still counts, at its start, inside, at
// the end, across the repeats, beside a character of two units, and only between characters.
TEST(SearchScorerTest, ContainedAliasScoreInALongText)
{
    const QString piece = QString::fromUtf8("貼り付けた文章と明日の予定 todo 東京 \U0001F44D\U0001F3FD ");
    const QString text = piece.repeated(40) + QStringLiteral("ps draw");
    struct Case {
        const char* alias;
        std::optional<double> score;
    };
    const Case cases[] = {
        {"貼り", 888},
        {"ps", 888},
        {"draw", 896},
        {"東京 \U0001F44D\U0001F3FD", 896},
        {"予定 todo", 908},
        {"ps draw", 908},
        {"京 貼", std::nullopt},           // every pair of units occurs, the whole does not
        {"todo 東京 貼", std::nullopt},    // nor here
        {"東京 \U0001F44D", std::nullopt}, // ends between the thumb and its tone
        {"todx", std::nullopt},
        {"mail", std::nullopt},
    };
    for (const Case& c : cases) {
        const QStringList aliases{QString::fromUtf8(c.alias)};
        EXPECT_EQ(SearchScorer::containedAliasScore(text, aliases), c.score) << asciiText(c.alias);
        // The same text cut below the length that prepares pairs scores the same for what it holds.
        EXPECT_EQ(SearchScorer::containedAliasScore(piece + QStringLiteral("ps draw"), aliases), c.score)
            << asciiText(c.alias);
    }
}
