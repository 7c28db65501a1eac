#include "Core/SearchSourceContext.h"
#include "Core/WorkflowCandidates.h"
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
                              // This program's own window: no desktop-file id of its own.
                              self.desktopFileId.reset();
                              return QList<RunningApplication>{firefox, self};
                          },
                          1, clock.clock()}));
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
    EXPECT_FALSE(find(search("終了"), "quit:1"));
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

// Many commands match a short query and the list keeps a few dozen rows: the command rows it keeps
// are the best of the commands' own rows, field by field, learned scores included.
TEST_F(SearchPipelineTest, TheCommandRowsKeptAreTheBestOfAllTheCommandsRows)
{
    for (int n = 0; n < 120; ++n) {
        WorkflowDefinition command;
        command.id = QStringLiteral("user.report-%1").arg(n);
        command.name = QStringLiteral("Report %1").arg(n % 40); // names shared by three commands
        command.description = QStringLiteral("週報 %1").arg(n);
        command.keywords = {QStringLiteral("rep%1").arg(n)};
        command.triggerPhrases = {QStringLiteral("報告%1").arg(n % 7)};
        command.isEnabled = n % 11 != 0;
        command.steps = {WorkflowStep{WorkflowStep::Kind::openURL, "https://example.com/?q={query}"}};
        ASSERT_FALSE(workflows.add(command).has_value());
    }
    for (int n = 0; n < 5; ++n) {
        usage.record("workflow:user.report-77", "rep", clock.now());
    }
    ASSERT_GT(coordinator.learningScore("workflow:user.report-77", "rep"), 0);
    const SearchSourceContext context{
        settings, clock.clock(),
        [this](const QString& id, const QString& query) { return coordinator.learningScore(id, query); }};
    for (const QString query : {"rep", "Report 3", "rep12 東京", "報告3 です"}) {
        QList<SearchCandidate> expected =
            WorkflowCandidates::candidates(query, workflows.workflows(), context);
        SearchCoordinator::sortByRank(expected);
        QList<SearchCandidate> kept;
        for (const SearchCandidate& row : search(query)) {
            if (row.id.startsWith("workflow:")) {
                kept << row;
            }
        }
        ASSERT_FALSE(kept.isEmpty()) << query.toStdString();
        ASSERT_LE(kept.size(), expected.size());
        for (qsizetype i = 0; i < kept.size(); ++i) {
            const std::string where = query.toStdString() + " / " + expected[i].id.toStdString();
            EXPECT_EQ(kept[i].id, expected[i].id) << where;
            EXPECT_EQ(kept[i].title, expected[i].title) << where;
            EXPECT_EQ(kept[i].subtitle, expected[i].subtitle) << where;
            EXPECT_EQ(kept[i].score, expected[i].score) << where;
            EXPECT_EQ(kept[i].searchableText, expected[i].searchableText) << where;
            EXPECT_EQ(kept[i].kind, CandidateKind::workflow) << where;
            const auto* run = std::get_if<CandidateActions::RunWorkflow>(&kept[i].action);
            const auto* wanted = std::get_if<CandidateActions::RunWorkflow>(&expected[i].action);
            ASSERT_TRUE(run && wanted) << where;
            EXPECT_EQ(run->input, wanted->input) << where;
            EXPECT_EQ(run->workflow, wanted->workflow) << where;
        }
    }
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
