/*
 * Checks the rows offered when a query opens with a call word for a reminder, a calendar event or
 * a note. row() has CallWordPolicy split the query into word and rest, then hands the match to
 * CallWordCandidates, and the tests read the row's text and the draft inside its action. The
 * settings, clock and learned scores are fixture state, so a test sets them before it asks for a
 * row. Expected dates count from 11 June 2026. The last test needs no call word and asks for the
 * settings command directly.
 */
#include "Core/CallWordCandidates.h"
#include "Core/CallWordPolicy.h"
#include "Core/SearchScorer.h"

#include "SearchSourceFixture.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

class CallWordCandidatesTest : public SearchSourceTest {
protected:
    // One word for each target, so the first letter of a test query decides which kind of row
    // comes back.
    CallWordSettings words = [] {
        CallWordSettings s;
        s.reminder = {"r"};
        s.calendar = {"c"};
        s.note = {"n"};
        return s;
    }();

    // An empty result without a recorded failure means that the call word matched and candidate()
    // itself offered no row. Without ADD_FAILURE a mistyped query would satisfy
    // EXPECT_FALSE(row(...)) too.
    std::optional<SearchCandidate> row(const QString& query, bool noteHandledByCommand = false)
    {
        const auto match = CallWordPolicy::match(query, words);
        if (!match) {
            ADD_FAILURE() << "no call word in " << query.toStdString();
            return std::nullopt;
        }
        return CallWordCandidates::candidate(*match, noteHandledByCommand, context);
    }
};

// A written date beats the default: 明日 gives 12 June although dueToday is on. With no date the
// setting decides between an all-day reminder today and no due date at all. 3/5 has already passed
// in June 2026, so it means 5 March 2027, though the subtitle shows no year.
TEST_F(CallWordCandidatesTest, RemindersTakeTheWrittenDateOrTheDefaults)
{
    struct Case {
        QString query;
        bool dueToday;
        QString title;
        std::optional<QDateTime> due;
        bool allDay;
        QString subtitle;
    } cases[] = {
        {"r 明日 15時 歯医者", true, "リマインダー「歯医者」を作成", at(2026, 6, 12, 15), false,
         "6月12日 金 15:00"},
        {"r 買い物", true, "リマインダー「買い物」を作成", at(2026, 6, 11), true, "6月11日 木（終日）"},
        {"r 買い物", false, "リマインダー「買い物」を作成", std::nullopt, false, "期限なし"},
        {"r 3/5 書類", false, "リマインダー「書類」を作成", at(2027, 3, 5), true, "3月5日 金（終日）"},
    };
    for (const Case& c : cases) {
        settings.setDefaultReminderDueToday(c.dueToday);
        const auto candidate = row(c.query);
        ASSERT_TRUE(candidate) << c.query.toStdString();
        EXPECT_EQ(candidate->id, "callword:reminder");
        EXPECT_EQ(candidate->title, c.title);
        EXPECT_EQ(candidate->subtitle, c.subtitle) << c.query.toStdString();
        EXPECT_EQ(candidate->kind, CandidateKind::command);
        const auto& draft = actionAs<CandidateActions::CreateReminder>(candidate->action).draft;
        EXPECT_EQ(draft.dueDate, c.due) << c.query.toStdString();
        EXPECT_EQ(draft.isAllDay, c.allDay) << c.query.toStdString();
    }
    // The rest is nothing but a date, which leaves no title, so no row is offered.
    EXPECT_FALSE(row("r 明日"));
}

// A written duration beats the default length: 23時 with 2時間 ends at 1:00 the next day, and the
// subtitle then shows both dates. An hour count too large to use is passed over, whether or not it
// fits in 64 bits, so the 15時 event ends at 16:00 by the default of 60 minutes; its text still
// stays out of the title.
TEST_F(CallWordCandidatesTest, EventsTakeTheWrittenTimeAndDuration)
{
    struct Case {
        QString query;
        // Lengths under five minutes are raised to five: 3, 0 and -30 each end the 15:00 event at
        // 15:05.
        int defaultMinutes;
        QString title;
        QDateTime start;
        QDateTime end;
        // True when the query names no time of day, even if it gives a duration. The draft still
        // carries a timed start and end then: from the next full hour for today, from 9:00 for 明日.
        bool allDay;
        QString subtitle;
    } cases[] = {
        // "2時間" is a duration: the event starts at the next full hour and lasts two hours.
        {"c 会議 2時間", 60, "予定「会議」を作成", at(2026, 6, 11, 11), at(2026, 6, 11, 13), true,
         "6月11日(木) 終日"},
        {"c 15時 会議", 60, "予定「会議」を作成", at(2026, 6, 11, 15), at(2026, 6, 11, 16), false,
         "6月11日(木) 15:00 → 16:00"},
        {"c 9時30分 定例", 60, "予定「定例」を作成", at(2026, 6, 11, 9, 30), at(2026, 6, 11, 10), false,
         "6月11日(木) 9:30 → 10:00"},
        {"c 23時 飲み会 2時間", 60, "予定「飲み会」を作成", at(2026, 6, 11, 23), at(2026, 6, 12, 1), false,
         "6月11日(木) 23:00 → 6月12日(金) 1:00"},
        {"c 15時 打合せ", 3, "予定「打合せ」を作成", at(2026, 6, 11, 15), at(2026, 6, 11, 15, 5), false,
         "6月11日(木) 15:00 → 15:05"},
        {"c 15時 打合せ", 0, "予定「打合せ」を作成", at(2026, 6, 11, 15), at(2026, 6, 11, 15, 5), false,
         "6月11日(木) 15:00 → 15:05"},
        {"c 15時 打合せ", -30, "予定「打合せ」を作成", at(2026, 6, 11, 15), at(2026, 6, 11, 15, 5), false,
         "6月11日(木) 15:00 → 15:05"},
        {"c 明日 研修", 60, "予定「研修」を作成", at(2026, 6, 12, 9), at(2026, 6, 12, 10), true,
         "6月12日(金) 終日"},
        // The hours of a duration never become the minutes of the start.
        {"c 打合せ 明日 10時 2時間", 60, "予定「打合せ」を作成", at(2026, 6, 12, 10), at(2026, 6, 12, 12),
         false, "6月12日(金) 10:00 → 12:00"},
        {"c 打合せ 23時 3時間", 60, "予定「打合せ」を作成", at(2026, 6, 11, 23), at(2026, 6, 12, 2), false,
         "6月11日(木) 23:00 → 6月12日(金) 2:00"},
        {"c 15時 会議 99999999999999999999時間", 60, "予定「会議」を作成", at(2026, 6, 11, 15),
         at(2026, 6, 11, 16), false, "6月11日(木) 15:00 → 16:00"},
        {"c 15時 会議 9999999999999時間", 60, "予定「会議」を作成", at(2026, 6, 11, 15), at(2026, 6, 11, 16),
         false, "6月11日(木) 15:00 → 16:00"},
    };
    for (const Case& c : cases) {
        settings.setDefaultCalendarDurationMinutes(c.defaultMinutes);
        const auto candidate = row(c.query);
        ASSERT_TRUE(candidate) << c.query.toStdString();
        EXPECT_EQ(candidate->id, "callword:calendar");
        EXPECT_EQ(candidate->title, c.title) << c.query.toStdString();
        EXPECT_EQ(candidate->subtitle, c.subtitle) << c.query.toStdString();
        const auto& draft = actionAs<CandidateActions::CreateCalendarEvent>(candidate->action).draft;
        EXPECT_EQ(draft.startDate, c.start) << c.query.toStdString();
        EXPECT_EQ(draft.endDate, c.end) << c.query.toStdString();
        EXPECT_EQ(draft.isAllDay, c.allDay) << c.query.toStdString();
    }
}

// The README's examples of reminders and events, read as a new install reads them: each has the
// time it was written with, and an event the length it was written with.
TEST_F(CallWordCandidatesTest, TheReadmesScheduleExamplesKeepTheirTimeAndLength)
{
    QFile readme(QStringLiteral(QUORLIN_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    QStringList examples;
    // Picks code spans that open with r or c and a space, and captures them without the
    // backquotes. A README span of that shape is tested as an example even if it was not meant as
    // one.
    auto spans = QRegularExpression(QStringLiteral("`([rc] [^`]+)`")).globalMatch(text);
    while (spans.hasNext()) {
        examples.append(spans.next().captured(1));
    }
    const auto written = [&examples](QChar word) {
        return std::any_of(examples.cbegin(), examples.cend(),
                           [word](const QString& example) { return example.startsWith(word); });
    };
    // Without an example of each kind, the loop below would pass having checked nothing of that
    // kind.
    ASSERT_TRUE(written(QLatin1Char('r')) && written(QLatin1Char('c'))) << examples.join(", ").toStdString();
    for (const QString& example : examples) {
        const auto candidate = row(example);
        ASSERT_TRUE(candidate) << example.toStdString();
        if (example.startsWith(QLatin1Char('c'))) {
            const auto& draft = actionAs<CandidateActions::CreateCalendarEvent>(candidate->action).draft;
            EXPECT_FALSE(draft.isAllDay) << example.toStdString();
            // The digits must stand right before 時間, so in "10時 2時間" the 10 is skipped and the 2
            // gives 7200 seconds.
            const auto hours = QRegularExpression(QStringLiteral("(\\d+)時間")).match(example);
            if (hours.hasMatch()) {
                EXPECT_EQ(draft.startDate.secsTo(draft.endDate), hours.captured(1).toInt() * 3600)
                    << example.toStdString();
            }
        } else {
            const auto& draft = actionAs<CandidateActions::CreateReminder>(candidate->action).draft;
            EXPECT_TRUE(draft.dueDate) << example.toStdString();
            EXPECT_FALSE(draft.isAllDay) << example.toStdString();
        }
    }
}

TEST_F(CallWordCandidatesTest, LateEveningEventsStartAtTomorrowsMidnight)
{
    // From 23:30 the next full hour is 0:00 on 12 June, so the date has to move on with the hour.
    // The one-hour length comes from the default duration, which this test leaves as the fixture
    // has it.
    clock.set(at(2026, 6, 11, 23, 30));
    const auto candidate = row("c 作業");
    ASSERT_TRUE(candidate);
    const auto& draft = actionAs<CandidateActions::CreateCalendarEvent>(candidate->action).draft;
    EXPECT_EQ(draft.startDate, at(2026, 6, 12, 0));
    EXPECT_EQ(draft.endDate, at(2026, 6, 12, 1));
}

TEST_F(CallWordCandidatesTest, NoteWordsYieldToTheBuiltInNoteCommand)
{
    const auto note = row("n 牛乳を買う");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->id, "callword:note");
    EXPECT_EQ(note->title, "Appleメモに保存");
    EXPECT_EQ(note->subtitle, "牛乳を買う");
    EXPECT_EQ(note->kind, CandidateKind::note);
    EXPECT_EQ(actionAs<CandidateActions::CreateAppleNote>(note->action).text, "牛乳を買う");
    // The call word still matches here; the flag alone takes the row away.
    EXPECT_FALSE(row("n 牛乳を買う", true));
}

TEST_F(CallWordCandidatesTest, EveryRowScoresExactly1340WhateverTheUsage)
{
    // Had usage been added, these rows would score 1840 instead of 1340.
    learned = {{"callword:reminder", 500}, {"callword:calendar", 500}, {"callword:note", 500}};
    for (const QString query : {"r 買い物", "c 会議", "n メモ"}) {
        const auto candidate = row(query);
        ASSERT_TRUE(candidate);
        EXPECT_EQ(candidate->score, 1340) << query.toStdString();
        EXPECT_EQ(candidate->searchableText, query.left(1));
        EXPECT_TRUE(candidate->tags.isEmpty());
        EXPECT_FALSE(candidate->iconURL);
    }
}

TEST_F(CallWordCandidatesTest, SettingsCommandMatchesByTextAndLearns)
{
    learned = {{"command:settings", 25}};
    const auto rows = CallWordCandidates::settingsCommandCandidates("設定", context);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, "command:settings");
    EXPECT_EQ(rows[0].title, "Quorlinの設定");
    EXPECT_EQ(rows[0].subtitle, "ホットキー、検索範囲");
    EXPECT_EQ(rows[0].searchableText, "Quorlinの設定 ホットキー、検索範囲");
    EXPECT_TRUE(std::holds_alternative<CandidateActions::ShowSettings>(rows[0].action));
    // Unlike the call word rows, this one adds the learned 25 to its text score.
    EXPECT_EQ(rows[0].score, *SearchScorer::textScore("設定", rows[0].searchableText) + 25);
    EXPECT_TRUE(CallWordCandidates::settingsCommandCandidates("xyz", context).isEmpty());
}

} // namespace
