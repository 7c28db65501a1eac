#include "Core/LauncherTagPolicy.h"
#include "Core/SearchQuery.h"

#include "Support/TextLiterals.h"

#include <gtest/gtest.h>

namespace {

TEST(LauncherTagPolicyTest, CleansLeadingMarksOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"#", ""},        {"＃", ""},       {"   ", ""},         {"##tag", "tag"},
        {"tag#", "tag#"}, {"# tag", "tag"}, {" ＃#SNS ", "SNS"}, {"仕事", "仕事"},
    };
    for (const auto& [text, cleaned] : cases) {
        EXPECT_EQ(LauncherTagPolicy::clean(u8(text)), u8(cleaned)) << text;
    }
    EXPECT_EQ(LauncherTagPolicy::tagKey(u8("#ＳＮＳ")), u8("sns"));
    EXPECT_NE(LauncherTagPolicy::tagKey(u8("タグ")), LauncherTagPolicy::tagKey(u8("たぐ")));
}

TEST(LauncherTagPolicyTest, NormalizesInFirstSeenOrder)
{
    EXPECT_EQ(LauncherTagPolicy::normalized(u8List({"SNS", "sns", "#SNS", "ＳＮＳ", "仕事"})),
              u8List({"SNS", "仕事"}));
    EXPECT_EQ(LauncherTagPolicy::normalized(u8List({"zeta", " #alpha", "Zeta"})), u8List({"zeta", "alpha"}));
    EXPECT_EQ(LauncherTagPolicy::normalized({}), QStringList());
    EXPECT_EQ(LauncherTagPolicy::normalized(u8List({" ", "#", "＃ "})), QStringList());
}

TEST(LauncherTagPolicyTest, ScoresQueriesAgainstTags)
{
    const QStringList tags = u8List({"", "SNS", "仕事"});
    struct Case {
        const char* query;
        std::optional<double> score;
    };
    const Case cases[] = {
        {"#", std::nullopt}, {"s", std::nullopt}, {"sn", 1100},   {"sns", 2000},
        {"#sns", 2000},      {"ｓｎｓ", 2000},    {"仕事", 2000}, {"snsx", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LauncherTagPolicy::score(u8(c.query), tags), c.score) << c.query;
    }
    EXPECT_EQ(LauncherTagPolicy::score(u8("sns"), {}), std::nullopt);
}

// The prepared query scores as the text does, where its length in characters decides: one
// character never matches a tag's start, however many code units it takes, and a start must end
// between two characters of the tag.
TEST(LauncherTagPolicyTest, PreparedQueryScoresKeysByCharacters)
{
    struct Case {
        const char* key;
        std::optional<double> score;
    };
    // Keys as `tagKey` leaves them: "b" with a combining acute, a thumb with a skin tone, a flag.
    const QStringList tags = u8List({"ab\u0301c", "\U0001F44D\U0001F3FDok", "k\U0001F44D\U0001F3FD",
                                     "\U0001F1EF\U0001F1F5jp", "jp\U0001F1EF\U0001F1F5", "東京都"});
    const Case cases[] = {
        {"", std::nullopt},
        {"東京都", 2000},
        {"東京", 1100},
        {"東", std::nullopt},
        {"a", std::nullopt},
        {"ab", std::nullopt}, // ends inside "b" and its mark
        {"ab\u0301", 1100},
        {"ab\u0301c", 2000},
        {"\U0001F44D", std::nullopt},
        {"\U0001F44D\U0001F3FD", std::nullopt}, // one character in four units
        {"\U0001F44D\U0001F3FDo", 1100},
        {"k\U0001F44D", std::nullopt}, // ends between the thumb and its tone
        {"k\U0001F44D\U0001F3FD", 2000},
        {"\U0001F1EF\U0001F1F5", std::nullopt}, // one flag
        {"\U0001F1EF\U0001F1F5j", 1100},
        {"jp\U0001F1EF", std::nullopt}, // ends inside the flag
        {"jp\U0001F1EF\U0001F1F5", 2000},
        {"東京都庁", std::nullopt},
    };
    for (const Case& c : cases) {
        const LauncherTagPolicy::TagQuery query(u8(c.key));
        EXPECT_EQ(query.key(), u8(c.key));
        EXPECT_EQ(LauncherTagPolicy::scoreForKeys(query, tags), c.score) << c.key;
    }
    EXPECT_EQ(LauncherTagPolicy::scoreForKeys(LauncherTagPolicy::TagQuery(u8("東京")), {}), std::nullopt);
}

// A keystroke's query carries the tag query made from its text: marks gone, folded, measured.
TEST(LauncherTagPolicyTest, SearchQueryPreparesTheTagQuery)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::pair<const char*, const char*> cases[] = {
        {"#ＳＮ", "sn"}, {"＃ s", "s"}, {"Tokyo", "tokyo"}, {"#", ""}, {"", ""},
    };
    for (const auto& [text, key] : cases) {
        const LauncherTagPolicy::TagQuery tag = SearchQuery::make(u8(text), true, now).tag;
        EXPECT_EQ(tag.key(), u8(key)) << text;
        EXPECT_EQ(tag.matchesTagStarts(), u8(key).size() >= 2) << text;
        EXPECT_EQ(LauncherTagPolicy::scoreForKeys(tag, u8List({"sns", "tokyo"})),
                  LauncherTagPolicy::score(u8(text), u8List({"SNS", "Tokyo"})))
            << text;
    }
}

TEST(LauncherTagPolicyTest, CatalogKeepsEarlierSpellingsInNameOrder)
{
    EXPECT_EQ(LauncherTagPolicy::catalog({u8List({"work", "SNS"}), u8List({"sns", "Design"})}),
              u8List({"Design", "SNS", "work"}));
    EXPECT_EQ(LauncherTagPolicy::catalog({u8List({"Item 10", "item 2", "#Item 1"})}),
              u8List({"Item 1", "item 2", "Item 10"}));
}

// A catalog of counted items is the catalog of the same lists gone through in order, where the
// order of first uses decides too: two spellings of one tag, tags that sort alike (hiragana and
// katakana, "01" and "1"), marks, and items removed again. The items are walked only then.
TEST(LauncherTagPolicyTest, ACountedCatalogIsTheCatalogOfTheListsInOrder)
{
    struct Case {
        QList<QStringList> before;
        QList<QStringList> items;
        QList<QStringList> after;
        QList<QStringList> removedItems;
        bool walks;
    };
    const Case cases[] = {
        {{}, {u8List({"work", "SNS"}), u8List({"Design"})}, {}, {}, false},
        {{u8List({"Zeta"})}, {u8List({"work"}), u8List({"#work", "zeta"})}, {u8List({"alpha"})}, {}, false},
        {{}, {u8List({"Work"}), u8List({"work"}), u8List({"WORK"})}, {}, {}, true},
        {{}, {u8List({"SNS"})}, {}, {u8List({"sns"})}, false},
        {{}, {u8List({"x", "sns"}), u8List({"SNS"})}, {}, {u8List({"SNS"})}, true},
        {{u8List({"Work"})}, {u8List({"work"})}, {}, {}, false},
        {{}, {u8List({"work"})}, {u8List({"Work"})}, {}, false},
        {{}, {u8List({"タグ"}), u8List({"たぐ", "tag01"}), u8List({"tag1"})}, {}, {}, true},
        {{}, {u8List({"たぐ"}), u8List({"タグ"})}, {u8List({"tag1", "tag01"})}, {}, true},
        {{}, {u8List({"#", " ", "＃ta"}), u8List({"ta"})}, {}, {}, false},
        {{}, {}, {u8List({"b", "a"})}, {}, false},
    };
    for (const Case& c : cases) {
        LauncherTagPolicy::Tally tally;
        QList<QStringList> items = c.removedItems + c.items;
        for (const QStringList& tags : std::as_const(items)) {
            tally.add(tags);
        }
        for (const QStringList& tags : c.removedItems) {
            tally.remove(tags);
            items.removeOne(tags);
        }
        int walks = 0;
        const auto walk = [&](const std::function<bool(const QStringList&)>& visit) {
            ++walks;
            for (const QStringList& tags : std::as_const(items)) {
                if (!visit(tags)) {
                    return;
                }
            }
        };
        EXPECT_EQ(LauncherTagPolicy::catalog(c.before, tally, walk, c.after),
                  LauncherTagPolicy::catalog(c.before + items + c.after))
            << c.items.size();
        EXPECT_EQ(walks > 0, c.walks) << c.items.size();
    }
}

} // namespace
