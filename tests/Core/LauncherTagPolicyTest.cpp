#include "Core/LauncherTagPolicy.h"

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

TEST(LauncherTagPolicyTest, CatalogKeepsEarlierSpellingsInNameOrder)
{
    EXPECT_EQ(LauncherTagPolicy::catalog({u8List({"work", "SNS"}), u8List({"sns", "Design"})}),
              u8List({"Design", "SNS", "work"}));
    EXPECT_EQ(LauncherTagPolicy::catalog({u8List({"Item 10", "item 2", "#Item 1"})}),
              u8List({"Item 1", "item 2", "Item 10"}));
}

} // namespace
