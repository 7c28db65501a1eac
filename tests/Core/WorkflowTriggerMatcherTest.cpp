#include "Core/Workflow/WorkflowTriggerMatcher.h"
#include "Core/Workflow/WorkflowTextMatcher.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <ostream>

void PrintTo(const WorkflowMatch& match, std::ostream* out)
{
    *out << "{\"" << match.input.toStdString() << "\", keyword " << match.matchedKeyword << ", hits "
         << match.triggerHitCount << "}";
}

namespace {

WorkflowDefinition triggerCommand(QStringList keywords, QStringList triggers = {}, QStringList removable = {},
                                  const QString& name = "Translate")
{
    WorkflowDefinition definition;
    definition.id = "user.t";
    definition.name = name;
    definition.keywords = std::move(keywords);
    definition.triggerPhrases = std::move(triggers);
    definition.removablePhrases = std::move(removable);
    definition.steps = {{WorkflowStep::Kind::copyText, "{query}"}};
    return definition;
}

WorkflowMatch keyword(const QString& input)
{
    return {input, true, 0};
}

TEST(WorkflowTriggerMatcherTest, NormalisationFoldsCaseWidthMarksKanaAndDropsBlanksAndPunctuation)
{
    using WorkflowTextMatcher::normalized;
    EXPECT_EQ(normalized("Ｇｏｏｇｌｅ で 検索!"), normalized("googleで検索"));
    EXPECT_TRUE(normalized("Ｇｏｏｇｌｅ で 検索!").startsWith("google"));
    EXPECT_EQ(normalized("カタカナ"), normalized("かたかな"));
    EXPECT_EQ(normalized("ｶﾀｶﾅ"), normalized("かたかな"));
    EXPECT_EQ(normalized("Café, “déjà vu”"), "cafedejavu");
    EXPECT_EQ(normalized("「メモ」。"), "めも");
    EXPECT_EQ(normalized("...!?"), "");
}

TEST(WorkflowTriggerMatcherTest, KeywordsAndNameAsFirstOrLastWord)
{
    const auto tr = triggerCommand({"tr", "てすと"});
    struct Case {
        const char* query;
        std::optional<WorkflowMatch> expected;
    };
    const Case cases[] = {
        {"tr good   morning", keyword("good morning")},
        {"good\nmorning  tr", keyword("good morning")},
        {"tr", keyword("")},
        {"TR, hello", keyword("hello")},
        {"ｔｒ hello", keyword("hello")},
        {"テスト hello", keyword("hello")},
        {"tr hello tr", keyword("hello tr")},
        {"translate hello", keyword("hello")},
        {"hello Translate", keyword("hello")},
        {"Translate", keyword("")},
        {"trx hello", std::nullopt},
        {"hello tr world", std::nullopt},
        {"   \n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WorkflowTriggerMatcher::match(tr, QString::fromUtf8(c.query)), c.expected) << c.query;
    }
    // Keywords come before the name: the last word is a keyword, the first the name.
    EXPECT_EQ(WorkflowTriggerMatcher::match(triggerCommand({"go"}, {}, {}, "Run"), "run this go"),
              keyword("run this"));
}

// Words are split at the blanks of Unicode; texts of ASCII, kana, ideographs and width forms are
// split without the regular expression, and must split where it would.
TEST(WorkflowTriggerMatcherTest, WordsSplitAtExactlyTheUnicodeBlanks)
{
    static const QRegularExpression blank(QStringLiteral("^\\s$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const auto tr = triggerCommand({"tr"});
    for (const auto& [first, last] : {std::pair{0x01, 0x7F}, {0x3000, 0x9FFF}, {0xFF01, 0xFFEF}}) {
        for (int unit = first; unit <= last; ++unit) {
            const QString separator{QChar(char16_t(unit))};
            const auto expected =
                blank.match(separator).hasMatch() ? std::optional(keyword("hello")) : std::nullopt;
            EXPECT_EQ(WorkflowTriggerMatcher::match(tr, "tr" + separator + "hello"), expected) << unit;
        }
    }
    // Other blanks still split.
    EXPECT_EQ(WorkflowTriggerMatcher::match(tr, QString::fromUtf8("tr\u2003hello")), keyword("hello"));
    EXPECT_EQ(WorkflowTriggerMatcher::match(tr, QString::fromUtf8("tr\u00A0é")), keyword("é"));
}

TEST(WorkflowTriggerMatcherTest, TriggerPhrasesCutRemovablePhrases)
{
    const auto translate = triggerCommand({}, {"translate"}, {"translate", "please"}, "Translator");
    EXPECT_EQ(WorkflowTriggerMatcher::match(translate, "please translate good morning"),
              (WorkflowMatch{"good morning", false, 1}));
    // Cut from the middle, the blanks on both sides stay.
    EXPECT_EQ(WorkflowTriggerMatcher::match(translate, "good translate  morning"),
              (WorkflowMatch{"good   morning", false, 1}));
    // Two edits allowed from eight characters on.
    EXPECT_EQ(WorkflowTriggerMatcher::match(translate, "trnslat hello"), (WorkflowMatch{"hello", false, 1}));
    EXPECT_EQ(WorkflowTriggerMatcher::match(translate, "trnslt hello"), std::nullopt);
    // Only phrases: nothing left, so no match at all.
    EXPECT_EQ(WorkflowTriggerMatcher::match(translate, "please translate please"), std::nullopt);

    const auto note =
        triggerCommand({}, {"メモに保存", "メモして"}, {"メモに", "保存して", "メモして"}, "Appleメモへ保存");
    EXPECT_EQ(WorkflowTriggerMatcher::match(note, "「牛乳を買う」をメモして"),
              (WorkflowMatch{"牛乳を買う」を", false, 1}));
    EXPECT_EQ(WorkflowTriggerMatcher::match(note, "牛乳を買うとメモに保存して"),
              (WorkflowMatch{"牛乳を買うと", false, 1}));
    EXPECT_EQ(WorkflowTriggerMatcher::match(note, "ﾒﾓして 明日の予定"),
              (WorkflowMatch{"明日の予定", false, 1}));
}

TEST(WorkflowTriggerMatcherTest, PhraseLengthDecidesTheEditAllowance)
{
    using WorkflowTextMatcher::approximateRange;
    using Range = WorkflowTextMatcher::Range;
    EXPECT_EQ(approximateRange("ab", "xx ab"), (Range{3, 5}));
    EXPECT_EQ(approximateRange("ab", "xx ac"), std::nullopt) << "two characters must be exact";
    EXPECT_EQ(approximateRange("abcd", "xx abxd"), (Range{3, 7}));
    EXPECT_EQ(approximateRange("abcd", "xx axxd"), std::nullopt);
    EXPECT_EQ(approximateRange("abcdefgh", "abxdefxh"), (Range{0, 8}));
    // Across blanks and punctuation, which are part of the cut span.
    EXPECT_EQ(approximateRange("goodmorning", "say good, morning!"), (Range{4, 17}));
    // The first exact occurrence wins over an earlier approximate one.
    EXPECT_EQ(approximateRange("hello", "hallo hello"), (Range{6, 11}));
    EXPECT_EQ(approximateRange("!!", "a!!b"), std::nullopt);
    EXPECT_EQ(approximateRange("abc", "  "), std::nullopt);
    EXPECT_EQ(approximateRange("が", "ガ"), (Range{0, 1}));
}

TEST(WorkflowTriggerMatcherTest, RemovablePhrasesAreCutRepeatedlyLongestFirst)
{
    const auto definition = triggerCommand({}, {"go"}, {"go", "go now", "!!"}, "Goer");
    // "!!" normalises to nothing and cuts nothing; "!" is not trimmed from the ends.
    EXPECT_EQ(WorkflowTriggerMatcher::match(definition, "go now there go!!"),
              (WorkflowMatch{"there !!", false, 1}));
    EXPECT_EQ(WorkflowTriggerMatcher::match(definition, "go now 'there' go"),
              (WorkflowMatch{"there", false, 1}));
    // A phrase listed twice counts twice.
    const auto twice = triggerCommand({}, {"hello", "hello", "absent"}, {}, "Greeter");
    EXPECT_EQ(WorkflowTriggerMatcher::match(twice, "hello world"), (WorkflowMatch{"hello world", false, 2}));
}

// Approximate matching forgives a typo in the phrase itself; it never takes the ending of the
// user's own words ("について" and "書いて" end like "聞いて").
TEST(WorkflowTriggerMatcherTest, ApproximateCutsNeverTakeTheEndsOfOtherWords)
{
    const auto relay =
        triggerCommand({}, {"ChatGPTに聞いて"}, {"ChatGPTに", "チャットGPTに", "聞いて", "送って"}, "Relay");
    struct Case {
        QString query;
        QString input;
    } cases[] = {
        {"この文章について詳しく書いてください。ChatGPTに聞いて", "この文章について詳しく書いてください"},
        {"ChatGPTに聞いて この文章について書いて", "この文章について書いて"},
        // Typos in the phrases: the same letters at both ends, or an end at a blank.
        {"会議の要約をChatGPTに聞て", "会議の要約を"},
        {"会議の要約をChatGTPに聞いて", "会議の要約を"},
        {"要約して ChatGPTに 聞いた", "要約して"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WorkflowTriggerMatcher::match(relay, c.query), (WorkflowMatch{c.input, false, 1}))
            << c.query.toStdString();
    }
}

TEST(WorkflowTriggerMatcherTest, CutsJoinTheTextAroundThemForTheNextSearch)
{
    using WorkflowTextMatcher::withoutPhrases;
    // Cutting the inner "ab" brings the outer one together, which is cut too.
    EXPECT_EQ(withoutPhrases("xaabby", {"ab"}), "xy");
    EXPECT_EQ(withoutPhrases("go go now now!", {"go now"}), "!");
    // An approximate occurrence gives way to the exact one it overlaps.
    EXPECT_EQ(withoutPhrases("translatee", {"translate"}), "e");
    EXPECT_EQ(withoutPhrases("abc", {"", "!!"}), "abc");
}

TEST(WorkflowTriggerMatcherTest, AnyInputAndDisabledCommands)
{
    auto any = triggerCommand({"tr"}, {"translate"}, {}, "Anything");
    any.acceptsAnyInput = true;
    EXPECT_EQ(WorkflowTriggerMatcher::match(any, "  what is this  "),
              (WorkflowMatch{"what is this", false, 0}));
    EXPECT_EQ(WorkflowTriggerMatcher::match(any, " \n "), std::nullopt);
    any.isEnabled = false;
    EXPECT_EQ(WorkflowTriggerMatcher::match(any, "tr hello"), std::nullopt);
    EXPECT_EQ(WorkflowTriggerMatcher::match(any, "what is this"), std::nullopt);
    // A trigger hit that leaves nothing does not fall back to any-input.
    auto onlyTrigger = triggerCommand({}, {"translate"}, {"translate"}, "T");
    onlyTrigger.acceptsAnyInput = true;
    EXPECT_EQ(WorkflowTriggerMatcher::match(onlyTrigger, "translate"), std::nullopt);
}

} // namespace
