#include "Core/CallWordCandidates.h"
#include "Core/CallWordPolicy.h"
#include "Core/IntentCandidates.h"
#include "Core/QuickCommandCandidates.h"
#include "Models/LauncherRowText.h"

#include "SearchSourceFixture.h"

namespace {

using Action = QuickCommandRule::ActionKind;
using Placement = QuickCommandRule::Placement;

QuickCommandRule rule(const QString& name, const QString& keyword, Action action)
{
    QuickCommandRule r;
    r.id = QUuid::createUuid();
    r.name = name;
    r.keyword = keyword;
    r.placement = Placement::prefix;
    r.action = action;
    return r;
}

// The rows the launcher makes up from what was typed read in the interface language; what the user
// typed stays as typed, and the activity history keeps their Japanese names.
class LauncherRowLanguageTest : public SearchSourceTest {
protected:
    enum class Source { quickCommand, intent, callWord, settings };
    struct Case {
        Source source;
        QString query;
        Action action; // quick commands only
        QString japaneseTitle, japaneseSubtitle;
        QString englishTitle, englishSubtitle;
    };

    std::optional<SearchCandidate> first(const Case& c)
    {
        QList<SearchCandidate> found;
        switch (c.source) {
        case Source::quickCommand:
            found = QuickCommandCandidates::candidates(c.query, {rule("Google", "k", c.action)}, {}, context);
            break;
        case Source::intent:
            found = IntentCandidates::candidates(c.query, context);
            break;
        case Source::callWord: {
            CallWordSettings words;
            words.reminder = {"r"};
            words.calendar = {"c"};
            words.note = {"n"};
            if (const auto match = CallWordPolicy::match(c.query, words)) {
                if (auto row = CallWordCandidates::candidate(*match, false, context)) {
                    found << *row;
                }
            }
            break;
        }
        case Source::settings:
            found = CallWordCandidates::settingsCommandCandidates(c.query, context);
            break;
        }
        if (found.isEmpty()) {
            return std::nullopt;
        }
        return found.first();
    }
};

TEST_F(LauncherRowLanguageTest, GeneratedRowsReadInTheInterfaceLanguage)
{
    settings.setDefaultReminderDueToday(true);
    const Case cases[] = {
        {Source::quickCommand, "k kare", Action::google, "Googleで「kare」を検索", "ブラウザで開く",
         "Search Google for “kare”", "Open in browser"},
        {Source::quickCommand, "k 牛乳", Action::memo, "Appleメモに保存", "牛乳", "Save to Notes", "牛乳"},
        {Source::quickCommand, "k 牛乳", Action::copy, "クリップボードへコピー", "牛乳", "Copy to Clipboard",
         "牛乳"},
        {Source::quickCommand, "k 牛乳", Action::reminder, "「牛乳」をリマインダーに登録", "今日（終日）",
         "Add “牛乳” to Reminders", "Today (all day)"},
        {Source::quickCommand, "k 会議 15時", Action::calendar, "予定「予定 会議」を作成", "6月11日 木 15:00",
         "Create Event “予定 会議”", "Thu, Jun 11 15:00"},
        {Source::intent, "メモ 牛乳", {}, "Appleメモに保存", "牛乳", "Save to Notes", "牛乳"},
        {Source::intent,
         "todo 牛乳を買う",
         {},
         "「牛乳を買う」をリマインダーに登録",
         "6月11日 木（終日）",
         "Add “牛乳を買う” to Reminders",
         "Thu, Jun 11 (all day)"},
        {Source::intent,
         "明日15時 会議",
         {},
         "「会議」をカレンダーに登録",
         "6月12日 金 15:00 – 16:00",
         "Add “会議” to Calendar",
         "Fri, Jun 12 15:00 – 16:00"},
        {Source::intent,
         "ChatGPTにこの文章を要約してと聞いて",
         {},
         "ChatGPTアプリへ渡す",
         "この文章を要約して",
         "Send to ChatGPT app",
         "この文章を要約して"},
        {Source::callWord,
         "r 明日 15時 歯医者",
         {},
         "リマインダー「歯医者」を作成",
         "6月12日 金 15:00",
         "Create Reminder “歯医者”",
         "Fri, Jun 12 15:00"},
        {Source::callWord,
         "c 明日 10時 歯医者",
         {},
         "予定「歯医者」を作成",
         "6月12日(金) 10:00 → 11:00",
         "Create Event “歯医者”",
         "Fri, Jun 12 10:00 → 11:00"},
        {Source::callWord, "n 牛乳", {}, "Appleメモに保存", "牛乳", "Save to Notes", "牛乳"},
        {Source::settings,
         "設定",
         {},
         "Quorlinの設定",
         "ホットキー、検索範囲",
         "Quorlin Settings",
         "Hot key, search scope"},
    };
    for (const Case& c : cases) {
        for (const AppLanguage language : AppLanguage::allCases()) {
            settings.setAppLanguage(language);
            const auto row = first(c);
            ASSERT_TRUE(row) << c.query.toStdString() << " " << language.rawValue().toStdString();
            const bool english = language == AppLanguage::english;
            EXPECT_EQ(row->title, english ? c.englishTitle : c.japaneseTitle) << c.query.toStdString();
            EXPECT_EQ(row->subtitle, english ? c.englishSubtitle : c.japaneseSubtitle)
                << c.query.toStdString();
            // The activity history keeps the Japanese name in both interfaces.
            EXPECT_EQ(row->recordedTitle(), c.japaneseTitle) << c.query.toStdString();
        }
    }
}

TEST_F(LauncherRowLanguageTest, RowsAreFoundAndLearnedTheSameWayInBothLanguages)
{
    // The settings row answers English words only in the English interface, and Japanese ones in both.
    settings.setAppLanguage(AppLanguage::japanese);
    EXPECT_TRUE(CallWordCandidates::settingsCommandCandidates("settings", context).isEmpty());
    settings.setAppLanguage(AppLanguage::english);
    EXPECT_EQ(CallWordCandidates::settingsCommandCandidates("settings", context).size(), 1);
    EXPECT_EQ(CallWordCandidates::settingsCommandCandidates("設定", context).size(), 1);
    EXPECT_TRUE(CallWordCandidates::settingsCommandCandidates("kare", context).isEmpty());

    // An intent row keeps its Japanese searchable text, so what it learned carries over.
    const auto english = IntentCandidates::candidates("todo 牛乳を買う", context);
    settings.setAppLanguage(AppLanguage::japanese);
    const auto japanese = IntentCandidates::candidates("todo 牛乳を買う", context);
    ASSERT_EQ(english.size(), 1);
    ASSERT_EQ(japanese.size(), 1);
    EXPECT_EQ(english[0].id, japanese[0].id);
    EXPECT_EQ(english[0].searchableText, japanese[0].searchableText);
}

TEST(LauncherRowTextTest, TableIsInKeyOrder)
{
    EXPECT_TRUE(LauncherRowTexts::isInKeyOrder());
}

} // namespace
