#include "Models/AppSettings.h"
#include "Services/CallWordStore.h"
#include "Services/CommandCandidateSources.h"
#include "Services/QuickCommandStore.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"
#include "Services/WorkflowStore.h"
#include "Support/FakeUserDefaults.h"
#include "Support/FixedClock.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The whole local search over real stores with their default contents (call words r, t, todo, c,
// m, n; the built-in quick commands), a few installed applications and one running application.
class SearchPipelineTest : public TemporaryHomeTest {
protected:
    FakeUserDefaults defaults;
    AppSettings settings{defaults};
    FixedClock clock;
    UsageStore usage{m_home.dataFolder(), clock.clock()};
    WorkflowStore workflows{m_home.dataFolder(), nullptr, clock.clock()};
    QuickCommandStore quickCommands{m_home.dataFolder(), clock.clock()};
    CallWordStore callWords{m_home.dataFolder(), &workflows, [] { return QList<ReservedCallWord>(); },
                            clock.clock()};
    SearchCoordinator coordinator{
        settings,
        usage,
        &workflows,
        &quickCommands,
        nullptr,
        nullptr,
        &callWords,
        {IndexedApplication("Mastodon", "org.joinmastodon.desktop",
                            QUrl::fromLocalFile("/usr/share/applications/mastodon.desktop")),
         IndexedApplication("Firefox", "firefox.desktop",
                            QUrl::fromLocalFile("/usr/share/applications/firefox.desktop"))},
        clock.clock()};
    int runningAsked = 0;

    void SetUp() override
    {
        coordinator.setSources(CommandCandidateSources::make(
            coordinator, {settings, &workflows, &quickCommands, &callWords,
                          [this] {
                              ++runningAsked;
                              RunningApplication firefox;
                              firefox.processId = 4242;
                              firefox.name = "Firefox";
                              firefox.desktopFileId = QString("firefox.desktop");
                              RunningApplication self = firefox;
                              self.processId = 1;
                              self.name = "Quorlin";
                              self.desktopFileId = QString("quorlin.desktop");
                              return QList<RunningApplication>{firefox, self};
                          },
                          QString("quorlin.desktop"), clock.clock()}));
    }

    QList<SearchCandidate> search(const QString& query) { return coordinator.localCandidates(query); }

    static const SearchCandidate* find(const QList<SearchCandidate>& rows, const QString& id)
    {
        const auto it =
            std::find_if(rows.cbegin(), rows.cend(), [&id](const SearchCandidate& c) { return c.id == id; });
        return it == rows.cend() ? nullptr : &*it;
    }
    static bool hasQuickReminder(const QList<SearchCandidate>& rows)
    {
        return std::any_of(rows.cbegin(), rows.cend(), [](const SearchCandidate& c) {
            return c.id.startsWith("quick:") &&
                   std::holds_alternative<CandidateActions::CreateReminder>(c.action);
        });
    }
};

TEST_F(SearchPipelineTest, ReminderCallWordLeadsAndDropsTheRepeatedRows)
{
    const auto rows = search("r 明日 15時 会議");
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().id, "callword:reminder");
    EXPECT_EQ(rows.first().score, 1340);
    EXPECT_EQ(rows.first().subtitle, "6月12日 金 15:00");
    EXPECT_FALSE(find(rows, "intent:create-reminder"));
    EXPECT_FALSE(find(rows, "intent:create-event")); // "会議" is a calendar word
    EXPECT_FALSE(hasQuickReminder(rows));
}

TEST_F(SearchPipelineTest, ReminderIntentAloneDropsOnlyTheQuickReminderRows)
{
    const auto plain = search("牛乳");
    EXPECT_TRUE(hasQuickReminder(plain));

    const auto rows = search("牛乳のリマインド");
    ASSERT_TRUE(find(rows, "intent:create-reminder"));
    EXPECT_EQ(find(rows, "intent:create-reminder")->score, 1170);
    EXPECT_FALSE(hasQuickReminder(rows));
    EXPECT_TRUE(std::any_of(rows.cbegin(), rows.cend(),
                            [](const SearchCandidate& c) { return c.id.startsWith("quick:"); }));
}

TEST_F(SearchPipelineTest, CalendarCallWordReadsTheDurationAndKeepsNoteIntentsApart)
{
    const auto rows = search("c 会議 2時間");
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().id, "callword:calendar");
    const auto& draft = std::get<CandidateActions::CreateCalendarEvent>(rows.first().action).draft;
    EXPECT_EQ(draft.startDate, QDateTime(QDate(2026, 6, 11), QTime(11, 0), QTimeZone("Asia/Tokyo")));
    EXPECT_EQ(draft.endDate, QDateTime(QDate(2026, 6, 11), QTime(13, 0), QTimeZone("Asia/Tokyo")));
    EXPECT_FALSE(find(rows, "intent:create-event"));

    // A note call word does not hold back the scheduling intents.
    const auto note = search("n 会議のリマインド");
    EXPECT_TRUE(find(note, "callword:note"));
    EXPECT_TRUE(find(note, "intent:create-reminder"));
    EXPECT_TRUE(find(note, "intent:create-event"));
}

TEST_F(SearchPipelineTest, QuitRowsLeadAndSkipThisProgram)
{
    EXPECT_FALSE(find(search("fire"), "quit:firefox.desktop"));
    EXPECT_EQ(runningAsked, 0);

    const auto rows = search("quit fire");
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().id, "quit:firefox.desktop");
    EXPECT_EQ(rows.first().score, 10000);
    EXPECT_EQ(rows.first().title, "Firefoxを終了");
    EXPECT_FALSE(find(search("終了"), "quit:quorlin.desktop"));
}

TEST_F(SearchPipelineTest, LatinIntentWordsInsideNamesLeaveTheApplicationFirst)
{
    for (const QString query : {"mastodon", "Mastodon"}) {
        const auto rows = search(query);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first().id, "app:org.joinmastodon.desktop") << query.toStdString();
        EXPECT_FALSE(find(rows, "intent:create-reminder")) << query.toStdString();
    }
}

TEST_F(SearchPipelineTest, SettingsCommandAndCommandsJoinTheList)
{
    EXPECT_TRUE(find(search("設定"), "command:settings"));
    WorkflowDefinition translate;
    translate.id = "user.translate";
    translate.name = "Translate";
    translate.description = "翻訳する";
    translate.keywords = {"translate"};
    translate.steps = {WorkflowStep{WorkflowStep::Kind::openURL, "https://example.com/?q={query}"}};
    ASSERT_FALSE(workflows.add(translate).has_value());
    const auto rows = search("translate hello");
    ASSERT_TRUE(find(rows, "workflow:user.translate"));
    EXPECT_EQ(find(rows, "workflow:user.translate")->score, 1320);
    EXPECT_EQ(find(rows, "workflow:user.translate")->subtitle, "hello");
}

// The commands are keyed once per change of the store; each change shows at the next keystroke.
TEST_F(SearchPipelineTest, CommandRowsFollowEveryChangeOfTheStore)
{
    const QString id = "workflow:user.translate";
    EXPECT_FALSE(find(search("translate hello"), id));
    WorkflowDefinition translate;
    translate.id = "user.translate";
    translate.name = "Translate";
    translate.keywords = {"translate"};
    translate.triggerPhrases = {"訳して"};
    translate.steps = {WorkflowStep{WorkflowStep::Kind::openURL, "https://example.com/?q={query}"}};
    ASSERT_FALSE(workflows.add(translate).has_value());
    ASSERT_TRUE(find(search("translate hello"), id));
    EXPECT_EQ(find(search("translate hello"), id)->score, 1320);
    EXPECT_EQ(find(search("hello を訳して"), id)->score, 1260 + 12);

    translate.name = "Honyaku";
    translate.keywords = {"honyaku"};
    translate.triggerPhrases = {"翻訳して"};
    ASSERT_FALSE(workflows.add(translate).has_value());
    EXPECT_FALSE(find(search("translate hello"), id));
    ASSERT_TRUE(find(search("honyaku hello"), id));
    EXPECT_EQ(find(search("honyaku hello"), id)->subtitle, "hello");
    EXPECT_EQ(find(search("hello を翻訳して"), id)->score, 1260 + 12);

    translate.isEnabled = false;
    ASSERT_FALSE(workflows.add(translate).has_value());
    EXPECT_FALSE(find(search("honyaku hello"), id));
    translate.isEnabled = true;
    ASSERT_FALSE(workflows.add(translate).has_value());
    EXPECT_TRUE(find(search("honyaku hello"), id));
    ASSERT_FALSE(workflows.remove("user.translate").has_value());
    EXPECT_FALSE(find(search("honyaku hello"), id));
}

} // namespace
