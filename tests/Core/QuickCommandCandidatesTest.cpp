/*
 * Checks how quick command rules turn a typed query into search rows. The tests build rules with
 * quickRule and target and pass them to rows, which adds the fixture's context and calls
 * QuickCommandCandidates::candidates. A rule whose keyword applies gives its own row and silences
 * the fallbacks; without one, the enabled fallbacks are listed in rule order. Settings, learned
 * scores, the clock and the zone belong to the fixture and must be changed before the call that
 * should see them.
 */
#include "Core/QuickCommandCandidates.h"

#include "SearchSourceFixture.h"

namespace {

using Action = QuickCommandRule::ActionKind;
using Placement = QuickCommandRule::Placement;

// The new UUID gives a rule its own row id, so learned scores never mix between rules. The switch,
// address template, workflow and application target keep their defaults, and tests set them
// afterwards where an action needs them.
QuickCommandRule quickRule(const QString& name, const QString& keyword, Placement placement, Action action)
{
    QuickCommandRule r;
    r.id = QUuid::createUuid();
    r.name = name;
    r.keyword = keyword;
    r.placement = placement;
    r.action = action;
    return r;
}

// With no path given, the application comes from the preset: chatGPT leads to
// /Applications/ChatGPT.app, while custom leads to none.
AppPromptTarget target(AppPromptTarget::Preset preset, const QString& path = {})
{
    AppPromptTarget t;
    t.preset = preset;
    t.applicationPath = path;
    return t;
}

class QuickCommandCandidatesTest : public SearchSourceTest {
protected:
    // The context is read when this is called, so one test can change a setting or the clock
    // between two calls and compare the rows.
    QList<SearchCandidate> rows(const QString& query, const QList<QuickCommandRule>& rules,
                                const QList<WorkflowDefinition>& workflows = {})
    {
        return QuickCommandCandidates::candidates(query, rules, workflows, context);
    }
};

TEST_F(QuickCommandCandidatesTest, KeywordRulesScore1140PlusLearning)
{
    const QuickCommandRule g = quickRule("Google", "g", Placement::prefix, Action::google);
    // The row id is "quick:" plus the UUID in capitals without braces. QUuid writes lower case, so
    // toUpper is needed for the learned key to equal the id.
    const QString id = "quick:" + g.id.toString(QUuid::WithoutBraces).toUpper();
    learned = {{id, 12}};
    const auto found = rows("g 天気", {g});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, id);
    EXPECT_EQ(found[0].title, "Googleで「天気」を検索");
    EXPECT_EQ(found[0].subtitle, "ブラウザで開く");
    EXPECT_EQ(found[0].kind, CandidateKind::webSearch);
    EXPECT_EQ(found[0].searchableText, "Google g");
    // A keyword row starts at 1140 and adds what was learned for its id: 1140 + 12 = 1152.
    EXPECT_EQ(found[0].score, 1152);
    EXPECT_EQ(actionAs<CandidateActions::Google>(found[0].action).text, "天気");
    // A prefix keyword at the end of the query does not count, and with no fallback in the list
    // nothing is left to show.
    EXPECT_TRUE(rows("天気 g", {g}).isEmpty());

    // The engine is looked up when the row is built, so the same rule changes its title with the
    // setting.
    settings.setSearchEngine(SearchEngine::yahooJapan);
    EXPECT_EQ(rows("g 天気", {g}).value(0).title, "Yahoo! JAPANで「天気」を検索");

    // Switching off the built-in workflow with this id also removes the google row, although the
    // rule itself stays enabled. The calls above pass no workflow and still get the row, so only a
    // disabled one blocks it, not an absent one.
    WorkflowDefinition builtIn;
    builtIn.id = "quorlin.default.google-search";
    builtIn.isEnabled = false;
    EXPECT_TRUE(rows("g 天気", {g}, {builtIn}).isEmpty());
}

// Fallback scores go down by 5 from 140 in rule order. The disabled rule uses up no place: B
// follows A directly with 135, C gets 130 and the relay 125.
TEST_F(QuickCommandCandidatesTest, FallbacksTakeTheirPlacesWhenNoKeywordApplies)
{
    QuickCommandRule a = quickRule("A", "", Placement::fallback, Action::copy);
    QuickCommandRule off = quickRule("Off", "", Placement::fallback, Action::copy);
    off.isEnabled = false;
    QuickCommandRule b = quickRule("B", "", Placement::fallback, Action::aiSearch);
    QuickCommandRule c = quickRule("C", "", Placement::fallback, Action::memo);
    QuickCommandRule relay = quickRule("ChatGPT（末尾）", "", Placement::fallback, Action::sendToApplication);
    relay.appTarget = target(AppPromptTarget::Preset::chatGPT);
    const QuickCommandRule g = quickRule("Google", "g", Placement::prefix, Action::google);
    const QList<QuickCommandRule> rules{a, off, b, c, relay, g};
    // All the rules get the same 40 learned points, so a row that ignores learning shows it: A
    // stays at 140 instead of rising to 180.
    for (const auto& r : rules) {
        learned.insert("quick:" + r.id.toString(QUuid::WithoutBraces).toUpper(), 40);
    }

    // Six rules give four rows: one is disabled, and the google rule finds no "g" in the text.
    const auto found = rows("天気", rules);
    ASSERT_EQ(found.size(), 4);
    EXPECT_EQ(found[0].score, 140);
    EXPECT_EQ(found[1].score, 135);
    EXPECT_EQ(found[1].title, "ChatGPTで「天気」を検索");
    EXPECT_EQ(found[2].score, 130);
    EXPECT_EQ(found[3].score, 125 + 40); // the assistant row alone learns
    EXPECT_EQ(found[3].title, "ChatGPTへ渡す");
    // The searchable text joins the rule's own name with the name of the target application, so
    // either one can be found.
    EXPECT_EQ(found[3].searchableText, "ChatGPT（末尾） ChatGPTアプリ");

    // "g" alone is not longer than the keyword: the fallbacks get it as their payload.
    EXPECT_EQ(rows("g", rules).value(0).subtitle, "g");
    // A matching keyword rule shuts out every fallback, even when its own row is dropped.
    QuickCommandRule broken = quickRule("Broken", "w", Placement::prefix, Action::web);
    // The keyword matches and leaves a payload, but an ftp template gives no web address, so this
    // rule has no row of its own. Fallback A must stay hidden all the same.
    broken.urlTemplate = "ftp://example.com/{query}";
    EXPECT_TRUE(rows("w 天気", {a, broken}).isEmpty());
}

// The payload left after the keyword is shaped by the action: an address, a text to copy, a note
// or an event. The title comes from the action, and for web from the rule's name too.
TEST_F(QuickCommandCandidatesTest, RowsByAction)
{
    // A suffix rule takes the text before its keyword, so "東京 d" leaves 東京 as the query.
    QuickCommandRule web = quickRule("辞書", "d", Placement::suffix, Action::web);
    web.urlTemplate = "https://dict.example.com/?q={query}";
    const auto found = rows("東京 d", {web});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].title, "辞書で「東京」を検索");
    // The address is compared in its encoded form, where the two characters of 東京 become three
    // UTF-8 bytes apiece.
    EXPECT_EQ(actionAs<CandidateActions::OpenWeb>(found[0].action).url.toString(QUrl::FullyEncoded),
              "https://dict.example.com/?q=%E6%9D%B1%E4%BA%AC");

    // A localAI rule gives no row here, even though its keyword matches and a payload remains.
    EXPECT_TRUE(rows("l 天気", {quickRule("Local", "l", Placement::prefix, Action::localAI)}).isEmpty());

    const auto copy = rows("c 天気", {quickRule("Copy", "c", Placement::prefix, Action::copy)});
    EXPECT_EQ(copy.value(0).title, "クリップボードへコピー");
    EXPECT_EQ(actionAs<CandidateActions::CopyText>(copy.value(0).action).text, "天気");

    const auto memo = rows("m 牛乳", {quickRule("Memo", "m", Placement::prefix, Action::memo)});
    EXPECT_EQ(memo.value(0).title, "Appleメモに保存");
    EXPECT_EQ(memo.value(0).kind, CandidateKind::note);

    // The time is taken out of the payload and the rest goes into the title: 15時 becomes 15:00. No
    // day is typed, so the row shows 11 June, the day the fixture's clock stands on.
    const auto event = rows("e 会議 15時", {quickRule("Event", "e", Placement::prefix, Action::calendar)});
    ASSERT_EQ(event.size(), 1);
    EXPECT_EQ(event[0].title, "予定「予定 会議」を作成");
    EXPECT_EQ(event[0].subtitle, "6月11日 木 15:00");
}

// The payload is not searched for a date: 明日 stays in the title and does not move the due date,
// which depends on the two settings alone.
TEST_F(QuickCommandCandidatesTest, RemindersUseTheTextAsTitleAndTheDefaults)
{
    const QuickCommandRule r = quickRule("Reminder", "r", Placement::prefix, Action::reminder);
    // The all-day setting counts only together with a due date: in the first case it is on, yet
    // the draft is not all-day. With a due date the subtitle reads the same either way, and only
    // the flag in the draft differs.
    struct Case {
        bool dueToday;
        bool allDay;
        QString subtitle;
        std::optional<QDateTime> due;
        bool draftAllDay;
    } cases[] = {
        {false, true, "期限なし", std::nullopt, false},
        {true, false, "今日（終日）", at(2026, 6, 11), false},
        {true, true, "今日（終日）", at(2026, 6, 11), true},
    };
    for (const Case& c : cases) {
        settings.setDefaultReminderDueToday(c.dueToday);
        settings.setDefaultReminderAllDay(c.allDay);
        const auto found = rows("r 明日 牛乳", {r});
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].title, "「明日 牛乳」をリマインダーに登録");
        EXPECT_EQ(found[0].subtitle, c.subtitle);
        const auto& draft = actionAs<CandidateActions::CreateReminder>(found[0].action).draft;
        EXPECT_EQ(draft.title, "明日 牛乳");
        EXPECT_EQ(draft.dueDate, c.due);
        EXPECT_EQ(draft.isAllDay, c.draftAllDay);
    }
}

// Today's start is worked out once a day: keystrokes on either side of midnight, in the hour a
// clock change skips and after a change of zone each get their own day.
TEST_F(QuickCommandCandidatesTest, RemindersDueTodayFollowTheClockAcrossDaysAndZones)
{
    const QuickCommandRule r = quickRule("Reminder", "r", Placement::prefix, Action::reminder);
    settings.setDefaultReminderDueToday(true);
    const QTimeZone tokyo("Asia/Tokyo");
    const QTimeZone newYork("America/New_York");
    // The clock and zone set here stay in the fixture for the next call, so a day start remembered
    // from one case meets the moment of the next. Anything but exactly one row gives no date,
    // which then fails the comparison.
    const auto dueAt = [&](const QDateTime& now, const QTimeZone& zone) {
        clock.set(now);
        context.zone = zone;
        const auto found = rows("r 牛乳", {r});
        return found.size() == 1 ? actionAs<CandidateActions::CreateReminder>(found[0].action).draft.dueDate
                                 : std::nullopt;
    };
    // The order matters, because neighbouring cases cross a midnight, step back over it or change
    // only the zone. In the fourth, 10:00 on 12 June in Tokyo is 21:00 on 11 June in New York, so
    // the due day is the 11th. On 8 March New York jumps from 2:00 to 3:00, so 1:59 and 3:01 are
    // two minutes apart and share one midnight.
    const struct {
        QDateTime now;
        QTimeZone zone;
        QDateTime due;
    } cases[] = {
        {QDateTime(QDate(2026, 6, 11), QTime(23, 59), tokyo), tokyo, at(2026, 6, 11)},
        {QDateTime(QDate(2026, 6, 12), QTime(0, 0), tokyo), tokyo, at(2026, 6, 12)},
        {QDateTime(QDate(2026, 6, 11), QTime(23, 59, 59), tokyo), tokyo, at(2026, 6, 11)},
        {QDateTime(QDate(2026, 6, 12), QTime(10, 0), tokyo), newYork,
         QDateTime(QDate(2026, 6, 11), QTime(0, 0), newYork)},
        {QDateTime(QDate(2026, 3, 8), QTime(1, 59), newYork), newYork,
         QDateTime(QDate(2026, 3, 8), QTime(0, 0), newYork)},
        {QDateTime(QDate(2026, 3, 8), QTime(3, 1), newYork), newYork,
         QDateTime(QDate(2026, 3, 8), QTime(0, 0), newYork)},
        {QDateTime(QDate(2026, 3, 9), QTime(0, 1), newYork), newYork,
         QDateTime(QDate(2026, 3, 9), QTime(0, 0), newYork)},
        {QDateTime(QDate(2026, 3, 9), QTime(0, 1), newYork), tokyo, at(2026, 3, 9)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dueAt(c.now, c.zone), c.due) << c.now.toString(Qt::ISODate).toStdString();
    }
}

// A workflow rule needs its workflow both present in the list and enabled. The row is titled with
// the rule's name, 翻訳する, not the workflow's 翻訳, and the payload serves as subtitle and as input.
TEST_F(QuickCommandCandidatesTest, CommandAndApplicationRules)
{
    WorkflowDefinition translate;
    translate.id = "user.translate";
    translate.name = "翻訳";
    QuickCommandRule run = quickRule("翻訳する", "t", Placement::prefix, Action::workflow);
    run.workflowID = "user.translate";
    const auto found = rows("t hello", {run}, {translate});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].title, "翻訳する");
    EXPECT_EQ(found[0].subtitle, "hello");
    EXPECT_EQ(actionAs<CandidateActions::RunWorkflow>(found[0].action).input, "hello");
    translate.isEnabled = false;
    EXPECT_TRUE(rows("t hello", {run}, {translate}).isEmpty());
    EXPECT_TRUE(rows("t hello", {run}, {}).isEmpty());

    // Opening an application ignores the payload: "anything" is needed for the keyword to match,
    // but title, subtitle and address come from the target.
    QuickCommandRule open = quickRule("ChatGPT", "o", Placement::prefix, Action::openApplication);
    open.appTarget = target(AppPromptTarget::Preset::chatGPT);
    const auto opened = rows("o anything", {open});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].title, "ChatGPTを開く");
    EXPECT_EQ(opened[0].subtitle, "/Applications/ChatGPT.app");
    EXPECT_EQ(opened[0].kind, CandidateKind::application);
    EXPECT_EQ(actionAs<CandidateActions::OpenApplication>(opened[0].action).url,
              QUrl::fromLocalFile("/Applications/ChatGPT.app"));

    // A target without an application would open an empty address: no row.
    open.appTarget = target(AppPromptTarget::Preset::custom);
    EXPECT_TRUE(rows("o anything", {open}).isEmpty());
    // A rule with no target at all must end the same way as one whose target names no application.
    open.appTarget.reset();
    EXPECT_TRUE(rows("o anything", {open}).isEmpty());
}

} // namespace
