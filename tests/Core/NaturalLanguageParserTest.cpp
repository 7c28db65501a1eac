#include "Core/NaturalLanguageParser.h"
#include "Core/QuickCommandMatcher.h"

#include "Support/FixedClock.h"

#include <gtest/gtest.h>

namespace {

using namespace NaturalLanguageParser;

const QTimeZone kParserZone("Asia/Tokyo");

QDateTime expectedAt(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), kParserZone);
}

TEST(NaturalLanguageParserTest, ReadsDatesAndTimesAgainstThursdayElevenJune)
{
    const QDateTime now = FixedClock().now();
    struct Case {
        QString text;
        std::optional<ParsedTemporal> expected;
    } cases[] = {
        {"明日 15時 会議", ParsedTemporal{expectedAt(2026, 6, 12, 15), true}},
        {"会議", std::nullopt},
        {"15時", ParsedTemporal{expectedAt(2026, 6, 11, 15), true}},
        {"9時", ParsedTemporal{expectedAt(2026, 6, 11, 9), true}}, // already past: still today
        {"午後3時", ParsedTemporal{expectedAt(2026, 6, 11, 15), true}},
        {"午前12時", ParsedTemporal{expectedAt(2026, 6, 11, 0), true}},
        {"午後12時", ParsedTemporal{expectedAt(2026, 6, 11, 12), true}},
        {"午後13時", ParsedTemporal{expectedAt(2026, 6, 11, 13), true}},
        {"午前13時", ParsedTemporal{expectedAt(2026, 6, 11, 13), true}}, // an hour past noon stays
        {"9時半", ParsedTemporal{expectedAt(2026, 6, 11, 9), true}},
        {"9時30分", ParsedTemporal{expectedAt(2026, 6, 11, 9, 30), true}},
        {"25時", ParsedTemporal{expectedAt(2026, 6, 11, 5), true}},
        {"10:30", ParsedTemporal{expectedAt(2026, 6, 11, 10, 30), true}},
        {"10.30", std::nullopt},
        {"3/5", ParsedTemporal{expectedAt(2027, 3, 5), false}},
        {"2025年3月5日", ParsedTemporal{expectedAt(2025, 3, 5), false}},
        {"6月11日", ParsedTemporal{expectedAt(2026, 6, 11), false}},
        {"2026年3月5日 午後3時", ParsedTemporal{expectedAt(2026, 3, 5, 15), true}},
        {"明日 3/5", ParsedTemporal{expectedAt(2027, 3, 5), false}},
        {"12/31 23:59", ParsedTemporal{expectedAt(2026, 12, 31, 23, 59), true}},
        {"1/0", ParsedTemporal{expectedAt(2026, 12, 31), false}},
        {"2月30日", ParsedTemporal{expectedAt(2027, 3, 2), false}},
        {"明後日", ParsedTemporal{expectedAt(2026, 6, 13), false}},
        {"今日", ParsedTemporal{expectedAt(2026, 6, 11), false}},
        {"１５時 会議", std::nullopt}, // full-width digits match but do not read
        {"2時間", std::nullopt},       // a duration, not 02:00
        {"会議 2時間 明日", ParsedTemporal{expectedAt(2026, 6, 12), false}},
        {"12時間30分", std::nullopt},
        // A number that a duration unit follows is the duration, never the minutes of the time.
        {"明日 10時 2時間", ParsedTemporal{expectedAt(2026, 6, 12, 10), true}},
        {"23時 3時間", ParsedTemporal{expectedAt(2026, 6, 11, 23), true}},
        {"10時2時間", ParsedTemporal{expectedAt(2026, 6, 11, 10), true}},
        {"10時 2 時間", ParsedTemporal{expectedAt(2026, 6, 11, 10), true}},
        {"10時 45分間", ParsedTemporal{expectedAt(2026, 6, 11, 10), true}},
        {"10時 45分", ParsedTemporal{expectedAt(2026, 6, 11, 10, 45), true}},
        {"10時 45 会議", ParsedTemporal{expectedAt(2026, 6, 11, 10, 45), true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsedTemporal(c.text, now, kParserZone), c.expected) << c.text.toStdString();
    }
}

// Clocks put forward skip an hour and clocks put back repeat one: a skipped time moves to the
// moment the clock jumps, a repeated time is its first occurrence.
TEST(NaturalLanguageParserTest, DaylightSavingGapsAndRepeatsResolveToOneTime)
{
    const QTimeZone newYork("America/New_York");
    const auto atUtc = [&](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC);
    };
    struct Case {
        QDateTime now;
        QString text;
        QDateTime expected;
    } cases[] = {
        // 8 March 2026: 02:00 EST becomes 03:00 EDT.
        {QDateTime(QDate(2026, 3, 7), QTime(12, 0), newYork), "明日 2:30", atUtc(3, 8, 7, 0)},
        {QDateTime(QDate(2026, 3, 7), QTime(12, 0), newYork), "明日 3:30", atUtc(3, 8, 7, 30)},
        {QDateTime(QDate(2026, 3, 7), QTime(12, 0), newYork), "明日 1:59", atUtc(3, 8, 6, 59)},
        // 1 November 2026: 02:00 EDT becomes 01:00 EST; 01:30 happens twice.
        {QDateTime(QDate(2026, 10, 31), QTime(12, 0), newYork), "明日 1:30", atUtc(11, 1, 5, 30)},
        {QDateTime(QDate(2026, 10, 31), QTime(12, 0), newYork), "明日 2:30", atUtc(11, 1, 7, 30)},
    };
    for (const Case& c : cases) {
        const auto parsed = parsedTemporal(c.text, c.now, newYork);
        ASSERT_TRUE(parsed.has_value()) << c.text.toStdString();
        EXPECT_TRUE(parsed->hasExplicitTime) << c.text.toStdString();
        EXPECT_EQ(parsed->date.toUTC(), c.expected)
            << c.text.toStdString() << " " << parsed->date.toString(Qt::ISODate).toStdString();
    }
    // Santiago puts its clocks forward at midnight: the day itself begins at 01:00.
    const QTimeZone santiago("America/Santiago");
    const auto inSantiago =
        parsedTemporal("9/6 0:30", QDateTime(QDate(2026, 9, 1), QTime(12, 0), santiago), santiago);
    ASSERT_TRUE(inSantiago.has_value());
    EXPECT_EQ(inSantiago->date.toUTC(), atUtc(9, 6, 4, 0));
    // The next full hour after 01:30 on the day the clock jumps is the jump itself.
    const QDateTime beforeJump = QDateTime(QDate(2026, 3, 8), QTime(1, 30), newYork);
    EXPECT_EQ(nextAvailableTime(beforeJump, beforeJump, newYork).toUTC(), atUtc(3, 8, 7, 0));
}

TEST(NaturalLanguageParserTest, NextAvailableTimeIsNineElsewhereAndTheNextFullHourToday)
{
    struct Case {
        QDateTime day;
        QDateTime now;
        QDateTime expected;
    } cases[] = {
        {expectedAt(2026, 6, 15), expectedAt(2026, 6, 11, 10, 20), expectedAt(2026, 6, 15, 9)},
        {expectedAt(2026, 6, 11), expectedAt(2026, 6, 11, 10, 20), expectedAt(2026, 6, 11, 11)},
        {expectedAt(2026, 6, 11, 10), expectedAt(2026, 6, 11, 10), expectedAt(2026, 6, 11, 11)},
        // Late in the evening the next hour is tomorrow's midnight, not this morning's.
        {expectedAt(2026, 6, 11), expectedAt(2026, 6, 11, 23, 30), expectedAt(2026, 6, 12, 0)},
        {expectedAt(2026, 12, 31), expectedAt(2026, 12, 31, 23, 5), expectedAt(2027, 1, 1, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextAvailableTime(c.day, c.now, kParserZone), c.expected)
            << c.now.toString(Qt::ISODate).toStdString();
    }
}

TEST(NaturalLanguageParserTest, FirstIntegerReadsOnlyAsciiDigitsThatFit)
{
    EXPECT_EQ(firstInteger("(\\d+)\\s*分", "9時30分"), 30);
    EXPECT_EQ(firstInteger("(\\d+)\\s*時間", "会議 2 時間"), 2);
    EXPECT_EQ(firstInteger("(\\d+)\\s*時間", "２時間"), std::nullopt);
    EXPECT_EQ(firstInteger("(\\d+)\\s*時間", "99999999999999999999時間"), std::nullopt);
    EXPECT_EQ(firstInteger("(\\d+)\\s*時間", "会議"), std::nullopt);
    EXPECT_EQ(firstInteger("(\\d+", "12"), std::nullopt);
}

TEST(NaturalLanguageParserTest, TitlesLoseDatesTimesAndCommandWords)
{
    struct Case {
        QString text;
        QString title;
    } cases[] = {
        {"todo 牛乳を買う", "牛乳を買う"},
        {"明日15時に歯医者を予約", "歯医者を予約"},
        {"会議を予定に入れてください", "会議"},
        {"「企画書」を作成して", "企画書"},
        {"明日", ""},
        {"１５時 会議", "１ 会議"},
        {"会議 \u0969分", "会議"}, // a digit of any script writes a duration
        {"会議 2時間", "会議"},
        {"Remind 明日の資料提出！", "資料提出"},
        {"予定 会議 15時", "予定 会議"},
        {"会議\u3000 \n を登録して", "会議"},
        {"明日明日明日 会議 明日を追加", "会議"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cleanedTitle(c.text), c.title) << c.text.toStdString();
    }
}

// Long blank runs, pasted or left behind by removed words, read as one blank (their speed is
// measured in the request-sources benchmark).
TEST(NaturalLanguageParserTest, LongBlankRunsAreCleanedInOnePass)
{
    const QString blanks(100'000, QLatin1Char(' '));
    EXPECT_EQ(cleanedTitle("会議" + blanks + "x"), "会議 x");
    EXPECT_EQ(cleanedTitle("会議" + blanks + "を登録して"), "会議");
    EXPECT_EQ(cleanedTitle(QString("明日").repeated(50'000) + "会議を登録して"), "会議");
}

TEST(NaturalLanguageParserTest, InlineNotesAndSnippets)
{
    struct Case {
        QString text;
        std::optional<std::pair<QString, QString>> draft; // keyword, body
    } cases[] = {
        {"メモ 牛乳", std::pair<QString, QString>{"", "牛乳"}},
        {"Note hello", std::pair<QString, QString>{"", "hello"}},
        {"MEMO hello", std::pair<QString, QString>{"", "hello"}},
        {"memo", std::nullopt},
        {"snip sig よろしくお願いします", std::pair<QString, QString>{"sig", "よろしくお願いします"}},
        {"snip sig", std::pair<QString, QString>{"", "sig"}},
        {"snippet a  b", std::pair<QString, QString>{"a", " b"}},
        {"牛乳", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto draft = snippet(c.text);
        ASSERT_EQ(draft.has_value(), c.draft.has_value()) << c.text.toStdString();
        if (draft) {
            EXPECT_EQ(draft->keyword, c.draft->first) << c.text.toStdString();
            EXPECT_EQ(draft->body, c.draft->second) << c.text.toStdString();
        }
    }
}

TEST(NaturalLanguageParserTest, InlineCommandsOpenAnAddressTemplate)
{
    const QString address = "https://dict.example.com/search?q={query}";
    const auto command = workflow("workflow 辞書|dict|" + address);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->name, "辞書");
    EXPECT_EQ(command->keywords, QStringList{"dict"});
    EXPECT_EQ(command->description, "dict に続く文字をURLへ渡して開く");
    EXPECT_EQ(command->schemaVersion, 1);
    EXPECT_TRUE(command->id.startsWith("user."));
    EXPECT_EQ(command->id, command->id.toLower());
    ASSERT_EQ(command->steps.size(), 1);
    EXPECT_EQ(command->steps.first(), (WorkflowStep{WorkflowStep::Kind::openURL, address}));
    EXPECT_TRUE(command->isEnabled);
    EXPECT_FALSE(command->acceptsAnyInput);
    EXPECT_TRUE(command->triggerPhrases.isEmpty());

    EXPECT_TRUE(workflow("ワークフロー 辞書｜dict｜" + address));
    EXPECT_TRUE(workflow("  WORKFLOW  辞書 || dict | " + address + " "));
    EXPECT_FALSE(workflow("workflow 辞書|dict|https://dict.example.com/"));
    EXPECT_FALSE(workflow("workflow 辞書|辞 書|" + address));
    EXPECT_FALSE(workflow("workflow 辞書|dict"));
    EXPECT_FALSE(workflow("workflow 辞書|dict|file:///tmp/{query}"));
    EXPECT_FALSE(workflow("workflow  |dict|" + address));
    // The host a browser opens: one after "https:" without slashes counts, none at all does not.
    EXPECT_TRUE(workflow("workflow 辞書|dict|https:dict.example.com/?q={query}"));
    EXPECT_FALSE(workflow("workflow 辞書|dict|https:?q={query}"));
    EXPECT_FALSE(workflow("workflow 辞書|dict|https:///?q={query}"));
}

TEST(NaturalLanguageParserTest, RelayRequestsNameTheAssistantAndTheText)
{
    using Preset = AppPromptTarget::Preset;
    struct Case {
        QString text;
        std::optional<Preset> preset;
        QString payload;
    } cases[] = {
        {"ChatGPTにこの文章を要約してと聞いて", Preset::chatGPT, "この文章を要約して"},
        {"ノーションで議事録を検索して", Preset::notionSearch, "議事録"},
        {"Notion AIに要約をお願いして", Preset::notionAI, "要約"},
        {"ChatGPT Webで天気を検索して", Preset::chatGPTWeb, "天気"},
        {"ChatGPT Webで調べて", std::nullopt, ""},
        {"ChatGPT", std::nullopt, ""},
        {"ChatGPTについて教えて", Preset::chatGPT, "ついて教えて"},
        {"codexにテストを書いてと依頼して", Preset::codexNewTask, "テストを書いて"},
        {"翻訳をChatGPTに送って", Preset::chatGPT, "翻訳"},
    };
    for (const Case& c : cases) {
        const auto request = applicationRelay(c.text);
        ASSERT_EQ(request.has_value(), c.preset.has_value()) << c.text.toStdString();
        if (!request) {
            continue;
        }
        EXPECT_EQ(request->target.preset, *c.preset) << c.text.toStdString();
        EXPECT_EQ(request->text, c.payload) << c.text.toStdString();
        EXPECT_EQ(request->target.submissionPolicy, AppPromptTarget::SubmissionPolicy::askEveryTime);
        EXPECT_FALSE(request->shouldSubmit);
        EXPECT_FALSE(request->target.destinationURL);
    }
    EXPECT_EQ(applicationRelay("ChatGPTにこの文章を要約してと聞いて")->target.applicationPath,
              "/Applications/ChatGPT.app");
    EXPECT_EQ(applicationRelay("ChatGPT Webで天気を検索して")->target.applicationPath, "");
}

} // namespace
