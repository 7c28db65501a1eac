/*
 * Types queries as a user would and checks which intent rows come back, with their ids, texts,
 * scores and the action each one carries. A row needs both a recognised word or phrase and
 * something left to act on. Reminder and event rows pass through ScheduleDrafting, which reads
 * dates against the fixture's clock and refuses overlong text; the last test also takes the
 * call-word route to the same drafts. The shared context comes from SearchSourceTest, so the
 * expected dates depend on its fixed day, 11 June 2026.
 */
#include "Core/IntentCandidates.h"
#include "Core/CallWordCandidates.h"
#include "Core/CallWordPolicy.h"
#include "Core/ScheduleDraftLimits.h"
#include "Core/ScheduleDrafting.h"

#include "SearchSourceFixture.h"

namespace {

class IntentCandidatesTest : public SearchSourceTest {
protected:
    QList<SearchCandidate> rows(const QString& query) { return IntentCandidates::candidates(query, context); }
    // Keeps the order in which the rows were returned, so comparisons check order as well as
    // content.
    QStringList ids(const QString& query)
    {
        QStringList out;
        for (const SearchCandidate& row : rows(query)) {
            out.append(row.id);
        }
        return out;
    }
};

TEST_F(IntentCandidatesTest, InlineNotesOnlyWithoutAKeyword)
{
    const auto note = rows("メモ 牛乳");
    ASSERT_EQ(note.size(), 1);
    EXPECT_EQ(note[0].id, "intent:create-apple-note");
    EXPECT_EQ(note[0].title, "Appleメモに保存");
    EXPECT_EQ(note[0].subtitle, "牛乳");
    EXPECT_EQ(note[0].kind, CandidateKind::note);
    EXPECT_EQ(actionAs<CandidateActions::CreateAppleNote>(note[0].action).text, "牛乳");
    EXPECT_EQ(note[0].score, 1180);
    EXPECT_TRUE(rows("snip sig 本文").isEmpty());
}

TEST_F(IntentCandidatesTest, RemindersAndEventsFromTheirWords)
{
    const auto reminder = rows("todo 牛乳を買う");
    ASSERT_EQ(reminder.size(), 1);
    EXPECT_EQ(reminder[0].id, "intent:create-reminder");
    EXPECT_EQ(reminder[0].title, "「牛乳を買う」をリマインダーに登録");
    EXPECT_EQ(reminder[0].searchableText, reminder[0].title);
    EXPECT_EQ(reminder[0].subtitle, "6月11日 木（終日）");
    EXPECT_EQ(reminder[0].score, 1170);
    const auto& due = actionAs<CandidateActions::CreateReminder>(reminder[0].action).draft;
    EXPECT_EQ(due.dueDate, at(2026, 6, 11));
    EXPECT_TRUE(due.isAllDay);

    // Tomorrow is 12 June, and an event with a start but no end gets one hour. The word for
    // meeting both triggers the event and stays as its title, whereas the leading Calendar below
    // is removed.
    const auto event = rows("明日15時 会議");
    ASSERT_EQ(event.size(), 1);
    EXPECT_EQ(event[0].id, "intent:create-event");
    EXPECT_EQ(event[0].title, "「会議」をカレンダーに登録");
    EXPECT_EQ(event[0].subtitle, "6月12日 金 15:00 – 16:00");
    EXPECT_EQ(event[0].score, 1175);
    EXPECT_FALSE(actionAs<CandidateActions::CreateCalendarEvent>(event[0].action).draft.isAllDay);

    EXPECT_EQ(rows("Calendar 打ち合わせ").value(0).title, "「打ち合わせ」をカレンダーに登録");
}

TEST_F(IntentCandidatesTest, WhichWordsCount)
{
    // Each case pairs a query with its ids in order. A keyword alone gives no row because no
    // subject is left, and a text holding words of both sorts gives the reminder before the event,
    // although the event scores higher.
    struct Case {
        QString query;
        QStringList ids;
    } cases[] = {
        {"リマインド", {}},
        {"cal", {}},
        {"会議のリマインド", {"intent:create-reminder", "intent:create-event"}},
        // Latin words count only as whole words.
        {"mastodon", {}},
        {"local x", {}},
        {"calendars", {}},
        {"Todo 書類", {"intent:create-reminder"}},
        {"reminder 書類", {"intent:create-reminder"}},
        {"remind 書類", {"intent:create-reminder"}},
        {"書類をtodoにして", {"intent:create-reminder"}},
        {"cal 打ち合わせ", {"intent:create-event"}},
        {"x cal 打ち合わせ", {"intent:create-event"}},
        // Japanese words count anywhere in the text.
        {"週次タスク整理", {"intent:create-reminder"}},
        {"定例会議室", {"intent:create-event"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids(c.query), c.ids) << c.query.toStdString();
    }
}

TEST_F(IntentCandidatesTest, InlineCommandsAndRelays)
{
    // Full-width bars separate the name, the keyword and the URL template.
    const auto command = rows("ワークフロー 辞書｜dict｜https://dict.example.com/?q={query}");
    ASSERT_EQ(command.size(), 1);
    EXPECT_EQ(command[0].id, "intent:create-workflow");
    EXPECT_EQ(command[0].title, "コマンド「辞書」を作成");
    EXPECT_EQ(command[0].subtitle, "dict に続く文字をURLへ渡して開く");
    EXPECT_EQ(command[0].kind, CandidateKind::workflow);
    EXPECT_EQ(command[0].score, 1190);

    const auto relay = rows("ChatGPTにこの文章を要約してと聞いて");
    ASSERT_EQ(relay.size(), 1);
    EXPECT_EQ(relay[0].id, "intent:relay:chatGPT");
    EXPECT_EQ(relay[0].title, "ChatGPTアプリへ渡す");
    // The wording that names the application and asks it is cut off, so just the request itself is
    // passed on.
    EXPECT_EQ(relay[0].subtitle, "この文章を要約して");
    EXPECT_EQ(relay[0].searchableText, "ChatGPTアプリ ChatGPTアプリ");
    EXPECT_EQ(relay[0].kind, CandidateKind::integration);
    // The relay ranks above the command (1190), the note (1180), the event (1175) and the reminder
    // (1170).
    EXPECT_EQ(relay[0].score, 1205);
    const auto& request = actionAs<CandidateActions::RelayToApplication>(relay[0].action).request;
    EXPECT_EQ(request.target.applicationPath, "/Applications/ChatGPT.app");
    EXPECT_EQ(request.target.submissionPolicy, AppPromptTarget::SubmissionPolicy::askEveryTime);
}

TEST_F(IntentCandidatesTest, ScoresNeverLearn)
{
    // A learned bonus of 300 is on offer for both ids, yet the scores stay at their fixed values.
    learned = {{"intent:create-reminder", 300}, {"intent:create-apple-note", 300}};
    EXPECT_EQ(rows("todo 牛乳").value(0).score, 1170);
    EXPECT_EQ(rows("メモ 牛乳").value(0).score, 1180);
}

// A reminder or an event is a phrase: a text past the longest one read (a pasted letter) gives no
// draft and no row, whatever words it holds, and is not read for dates on every keystroke. Up to
// that length the whole text is read, a date at its end included.
TEST_F(IntentCandidatesTest, TextsPastTheLongestDraftTextGiveNoScheduleRows)
{
    const qsizetype limit = ScheduleDrafting::kLongestDraftText;
    // Builds a text of exactly the given length. The filler is cut 9 short because the suffix is 9
    // UTF-16 units long: a space, five for tomorrow at 15, a space and two for the last word. The
    // start holds a reminder word and an event word, and the sole date stands at the very end.
    const auto pasted = [](qsizetype length) {
        QString text = QStringLiteral("todo 会議 ");
        while (text.size() < length) {
            text += QStringLiteral("資料の確認 ");
        }
        text.truncate(length - 9);
        return text + QStringLiteral(" 明日15時 予定");
    };
    // One-letter call words send the same text through the other route to a draft.
    CallWordSettings words;
    words.reminder = {"r"};
    words.calendar = {"c"};
    // An empty result means either that no call word matched or that the match gave no candidate.
    const auto callWordRow = [this, &words](const QString& query) {
        const auto match = CallWordPolicy::match(query, words);
        return match ? CallWordCandidates::candidate(*match, false, context) : std::nullopt;
    };
    const ScheduleDefaults defaults = context.scheduleDefaults();

    const QString atLimit = pasted(limit);
    ASSERT_EQ(atLimit.size(), limit);
    const auto reminder = ScheduleDrafting::reminderDraft(atLimit, context.clock(), context.zone, defaults);
    ASSERT_TRUE(reminder);
    // The time comes from the last few characters, which proves that the text was read to its end.
    EXPECT_EQ(reminder->dueDate, at(2026, 6, 12, 15));
    const auto event = ScheduleDrafting::eventDraft(atLimit, context.clock(), context.zone, defaults);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->startDate, at(2026, 6, 12, 15));
    EXPECT_EQ(ids(atLimit), QStringList({"intent:create-reminder", "intent:create-event"}));
    // With the call word and its space the query is two units past the limit and still gives a
    // row, so the limit applies to the text after the call word.
    EXPECT_TRUE(callWordRow("r " + atLimit));
    EXPECT_TRUE(callWordRow("c " + atLimit));

    // The first length is the nearest one refused; the second stands for a long paste.
    for (const qsizetype length : {limit + 1, qsizetype(100'000)}) {
        const QString text = pasted(length);
        EXPECT_FALSE(ScheduleDrafting::reminderDraft(text, context.clock(), context.zone, defaults))
            << length;
        EXPECT_FALSE(ScheduleDrafting::eventDraft(text, context.clock(), context.zone, defaults)) << length;
        EXPECT_TRUE(ids(text).isEmpty()) << length;
        EXPECT_FALSE(callWordRow("r " + text)) << length;
        EXPECT_FALSE(callWordRow("c " + text)) << length;
    }
}

} // namespace
