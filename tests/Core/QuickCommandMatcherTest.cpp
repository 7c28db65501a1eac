/*
 * Checks the matching beneath the quick command rows, along with the stored form of the rules.
 * payloadByRemovingKeyword cuts a keyword off one end of a text, payload applies a whole rule with
 * its placement and switch, and webURL puts the result into an address template. No match is an
 * empty optional, not an error, whereas decoding a malformed rule throws. The application path of
 * a target is checked here too.
 */
#include "Core/QuickCommandMatcher.h"
#include "Core/JsonRead.h"
#include "Core/QuickCommandJson.h"

#include <gtest/gtest.h>

namespace {

using Placement = QuickCommandRule::Placement;

// The query is percent-escaped before it replaces {query}, so "a b&c=d" becomes a%20b%26c%3Dd and
// cannot start a second parameter. A slash is left as it is, and a template without {query}
// ignores the query. The scheme must be http or https in either case; a template without a scheme
// gives no address.
TEST(QuickCommandMatcherTest, WebAddressesCarryTheQueryAsOneEscapedValue)
{
    const QString youtube = "https://www.youtube.com/results?search_query={query}";
    struct Case {
        QString urlTemplate;
        QString query;
        std::optional<QString> address;
    } cases[] = {
        {youtube, "a b&c=d", "https://www.youtube.com/results?search_query=a%20b%26c%3Dd"},
        {youtube, "1+1?#", "https://www.youtube.com/results?search_query=1%2B1%3F%23"},
        {youtube, "東京", "https://www.youtube.com/results?search_query=%E6%9D%B1%E4%BA%AC"},
        {"https://www.google.com/maps/search/{query}", "a/b", "https://www.google.com/maps/search/a/b"},
        {"https://example.com/fixed", "ignored", "https://example.com/fixed"},
        {"HTTPS://example.com/?q={query}", "x", "https://example.com/?q=x"},
        {"file:///tmp/{query}", "x", std::nullopt},
        {"mailto:{query}@example.com", "x", std::nullopt},
        {"example.com/{query}", "x", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto url = QuickCommandMatcher::webURL(c.urlTemplate, c.query);
        // Presence is compared first and stops the test on a difference, so the expected address
        // can be dereferenced below whenever there is a url.
        ASSERT_EQ(url.has_value(), c.address.has_value()) << c.urlTemplate.toStdString();
        if (url) {
            EXPECT_EQ(url->toString(QUrl::FullyEncoded), *c.address);
        }
    }
}

// White space must stand between keyword and payload: "g天気" and "abc" do not match, while the
// ideographic space U+3000 separates as well as a plain one. Case is ignored. A keyword with
// nothing after it is no match, which is what lets a lone "g" reach the fallbacks, and an empty
// keyword never matches.
TEST(QuickCommandMatcherTest, KeywordsStandAtTheStartOrEndSeparatedByWhiteSpace)
{
    struct Case {
        QString keyword;
        QString input;
        bool atStart;
        std::optional<QString> payload;
    } cases[] = {
        {"g", "g 天気", true, "天気"},
        {"g", "G 天気", true, "天気"},
        {"g", "g天気", true, std::nullopt},
        {"g", "g", true, std::nullopt},
        {"g", "g   ", true, std::nullopt},
        {"g", u"g\u3000天気"_qs, true, "天気"},
        {"c", "要約して c", false, "要約して"},
        {"c", "abc", false, std::nullopt},
        {"", "x y", true, std::nullopt},
        {"ｇ", "ｇ 天気", true, "天気"},
        {u"e\u0301"_qs, u"e\u0301 x"_qs, true, "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuickCommandMatcher::payloadByRemovingKeyword(c.keyword, c.input, c.atStart), c.payload)
            << c.input.toStdString();
    }
}

// A text prepared once answers every keyword, in any order, as the text itself does.
TEST(QuickCommandMatcherTest, PreparedInputAnswersEveryKeyword)
{
    // The text holds characters made of several code points: an e with a combining accent, and a
    // thumb with a skin tone. A keyword may only begin or end where a whole character does.
    const QString text = u"g e\u0301 天気 \U0001F44D\U0001F3FD c"_qs;
    const QuickCommandMatcher::KeywordInput input(text);
    // 天気 is refused because it stands in the middle, not at the end. The thumb with its tone and
    // "c" matches as a suffix, but the tone alone with "c" would split the thumb. The last keyword
    // is the whole text and leaves no payload.
    const struct {
        QString keyword;
        bool atStart;
        std::optional<QString> payload;
    } cases[] = {
        {"g", true, u"e\u0301 天気 \U0001F44D\U0001F3FD c"_qs},
        {"c", false, u"g e\u0301 天気 \U0001F44D\U0001F3FD"_qs},
        {"G", true, u"e\u0301 天気 \U0001F44D\U0001F3FD c"_qs},
        {"天気", false, std::nullopt},
        {u"\U0001F44D\U0001F3FD c"_qs, false, u"g e\u0301 天気"_qs},
        {u"\U0001F3FD c"_qs, false, std::nullopt}, // starts inside a character
        {"x", true, std::nullopt},
        {text, true, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuickCommandMatcher::payloadByRemovingKeyword(c.keyword, input, c.atStart), c.payload)
            << c.keyword.toStdString();
        // The overload taking the plain text must agree with the prepared one, so callers can use
        // either.
        EXPECT_EQ(QuickCommandMatcher::payloadByRemovingKeyword(c.keyword, text, c.atStart), c.payload)
            << c.keyword.toStdString();
    }
}

// White space around the input is dropped before the keyword is looked for, so "  g 天気  " gives
// 天気. A fallback receives the whole trimmed text, including a "g" at its start. Blank input gives
// it nothing, and a disabled rule gives nothing whatever the text.
TEST(QuickCommandMatcherTest, PayloadFollowsPlacementAndSwitch)
{
    QuickCommandRule prefix;
    prefix.keyword = "g";
    prefix.placement = Placement::prefix;
    EXPECT_EQ(QuickCommandMatcher::payload(prefix, "  g 天気  "), "天気");
    QuickCommandRule fallback;
    fallback.placement = Placement::fallback;
    EXPECT_EQ(QuickCommandMatcher::payload(fallback, " g 天気 "), "g 天気");
    EXPECT_EQ(QuickCommandMatcher::payload(fallback, "   "), std::nullopt);
    fallback.isEnabled = false;
    EXPECT_EQ(QuickCommandMatcher::payload(fallback, "text"), std::nullopt);
}

// The preset's path is used only while applicationPath is empty. A path of blanks is not empty and
// comes back untrimmed, and custom has no path to fall back on. The codex preset leads to the same
// application as chatGPT.
TEST(QuickCommandMatcherTest, ResolvedApplicationPathFallsBackToThePreset)
{
    AppPromptTarget target;
    target.preset = AppPromptTarget::Preset::custom;
    EXPECT_EQ(target.resolvedApplicationPath(), "");
    target.preset = AppPromptTarget::Preset::codex;
    EXPECT_EQ(target.resolvedApplicationPath(), "/Applications/ChatGPT.app");
    target.preset = AppPromptTarget::Preset::notionSearch;
    EXPECT_EQ(target.resolvedApplicationPath(), "/Applications/Notion.app");
    target.applicationPath = "   ";
    EXPECT_EQ(target.resolvedApplicationPath(), "   ");
}

// A valid stored rule from which the test breaks one key at a time. It leaves out workflowID and
// submissionPolicy, which are optional, and carries an unknown key that decoding has to ignore.
QJsonObject ruleObject()
{
    return QJsonObject{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                       {"name", "ChatGPT"},
                       {"keyword", "c"},
                       {"placement", "suffix"},
                       {"action", "sendToApplication"},
                       {"urlTemplate", ""},
                       {"isEnabled", true},
                       {"order", 3},
                       {"appTarget", QJsonObject{{"preset", "chatGPT"},
                                                 {"applicationPath", ""},
                                                 {"submitAfterPaste", false},
                                                 {"unknownKey", 1}}}};
}

TEST(QuickCommandMatcherTest, RulesRoundTripAndDecodeStrictly)
{
    const QuickCommandRule rule = QuickCommandJson::decodeRule(ruleObject());
    EXPECT_EQ(rule.appTarget->submissionPolicy, std::nullopt);
    EXPECT_EQ(rule.workflowID, std::nullopt);
    const QJsonObject encoded = QuickCommandJson::encode(rule);
    // Unset options are left out of the object, not written as null, and must still decode to an
    // equal rule.
    EXPECT_FALSE(encoded.contains("workflowID"));
    EXPECT_FALSE(encoded["appTarget"].toObject().contains("submissionPolicy"));
    EXPECT_EQ(QuickCommandJson::decodeRule(encoded), rule);

    // Undefined stands for a key to be removed. The other values have a wrong type or a name that
    // is not known; the names of actions are matched by exact case, so "LocalAI" is refused.
    const std::pair<QString, QJsonValue> broken[] = {
        {"order", QJsonValue::Undefined},
        {"placement", "middle"},
        {"action", "LocalAI"},
        {"isEnabled", "yes"},
        {"id", "x"},
    };
    for (const auto& [key, value] : broken) {
        // A fresh object for each case makes sure that the error comes from this one key.
        QJsonObject object = ruleObject();
        if (value.isUndefined()) {
            object.remove(key);
        } else {
            object[key] = value;
        }
        EXPECT_THROW(QuickCommandJson::decodeRule(object), JsonReadError) << key.toStdString();
    }
}

} // namespace
