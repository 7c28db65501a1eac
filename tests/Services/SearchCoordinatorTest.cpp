/*
 * Drives a search coordinator over real stores in a temporary data folder and checks which rows a
 * query gives, in which order and with which scores. A test calls build() first, which writes the
 * websites and creates the stores and then the coordinator on top of them; after that it sets
 * sources, settings or applications and searches. The results follow one path: sources give rows
 * or scored hits, rows of one identifier become one, ties are ordered by title, and the result
 * limit cuts the list. Expected answers are fixed lists, direct calls to the scorers, or a second
 * coordinator without earlier searches.
 */
#include "Services/SearchCoordinator.h"

#include "Core/CandidateIdentifier.h"
#include "Core/EmptyLauncherSectionPolicy.h"
#include "Core/FileSearchQuery.h"
#include "Core/LauncherQueryVariants.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/QuorlinJson.h"
#include "Core/SearchQueryReading.h"
#include "Core/SearchScorer.h"
#include "Core/WebsiteJson.h"
#include "Models/AppSettings.h"
#include "Platform/Linux/DesktopEntryApplications.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/CallWordStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/FixedClock.h"
#include "Support/HeldWork.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace {

// Without a title the identifier serves as one, so rows of equal score are then ordered by
// identifier. An empty title cannot be asked for here; it has to be set on the returned row.
SearchCandidate scoredRow(const QString& id, double score, const QString& title = {})
{
    SearchCandidate candidate;
    candidate.id = id;
    candidate.title = title.isEmpty() ? id : title;
    candidate.score = score;
    return candidate;
}

// Keeps the order of the rows, so comparing the lists checks the ranking as well as the set.
QStringList candidateIdsOf(const QList<SearchCandidate>& candidates)
{
    QStringList ids;
    for (const SearchCandidate& candidate : candidates) {
        ids.append(candidate.id);
    }
    return ids;
}

// Points into the list it is given. With a temporary list the pointer may be used within the same
// expression, as in find(...)->score; to keep it longer, the caller must first keep the list in a
// variable.
const SearchCandidate* find(const QList<SearchCandidate>& candidates, const QString& id)
{
    for (const SearchCandidate& candidate : candidates) {
        if (candidate.id == id) {
            return &candidate;
        }
    }
    return nullptr;
}

// A source answering whatever its function gives.
class TestSource : public CandidateSource {
public:
    using Rows = std::function<QList<SearchCandidate>(const SearchQuery&)>;
    explicit TestSource(Rows rows) : m_rows(std::move(rows)) {}
    QList<SearchCandidate> candidates(const SearchQuery& query) override { return m_rows(query); }
    bool appliesLearning() const override { return false; }

private:
    Rows m_rows;
};

// The function holds its own copy of the rows and ignores the query, so each search gets the same
// answer.
std::shared_ptr<CandidateSource> fixedSource(QList<SearchCandidate> rows)
{
    return std::make_shared<TestSource>([rows](const SearchQuery&) { return rows; });
}

// Each call makes a new random identifier, so a test that needs it reads it from the returned site
// or from the store.
RegisteredWebsite coordinatorSite(const QString& name, const QString& address,
                                  const QStringList& aliases = {}, const QStringList& tags = {})
{
    RegisteredWebsite website;
    website.id = QUuid::createUuid();
    website.name = name;
    website.urlString = address;
    website.aliases = aliases;
    website.tags = tags;
    return website;
}

class SearchCoordinatorTest : public TemporaryHomeTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(m_home.dataFolder());
        // Scores then depend on the match alone, and tests can state exact values; the tests that
        // need the usage bonus turn it on themselves.
        m_settings.setLearningEnabled(false);
    }

    // Builds the stores over the data folder; websites are written to the file first, so that
    // addresses the editor would refuse can be tested too.
    void build(const QList<RegisteredWebsite>& websites = {},
               const QList<IndexedApplication>& applications = {})
    {
        QFile file(m_home.dataFolder() + "/websites.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QuorlinJson::encode(WebsiteJson::encodeWebsites(websites)));
        // Flushes the file before WebsiteStore is given the same path below.
        file.close();
        // Meant to run once per test: each assignment destroys the store it replaces, and an
        // earlier coordinator would still refer to it.
        m_usage = std::make_unique<UsageStore>(m_home.dataFolder(), m_clock.clock());
        m_websites = std::make_unique<WebsiteStore>(m_home.dataFolder() + "/websites.json");
        m_aliases = std::make_unique<ApplicationAliasStore>(m_home.dataFolder());
        m_workflows = std::make_unique<WorkflowStore>(m_home.dataFolder());
        m_callWords = std::make_unique<CallWordStore>(m_home.dataFolder(), m_workflows.get(),
                                                      [] { return QList<ReservedCallWord>(); });
        m_coordinator = std::make_unique<SearchCoordinator>(m_settings, *m_usage, m_workflows.get(), nullptr,
                                                            m_websites.get(), m_aliases.get(),
                                                            m_callWords.get(), applications, m_clock.clock());
    }

    // The folder lets two entries share one identifier while their locations differ. The path is
    // just put together; no desktop entry is written there.
    IndexedApplication app(const QString& name, const QString& id, const QString& folder = "applications")
    {
        return {name, id, QUrl::fromLocalFile(m_home.dataHome() + "/" + folder + "/" + id)};
    }

    // The order of these members matters. They are destroyed in reverse, so the coordinator goes
    // before the stores and settings it was given, the call words before the workflow store they
    // point to, and the settings before the defaults.
    FakeUserDefaults m_defaults;
    AppSettings m_settings{m_defaults};
    FixedClock m_clock;
    std::unique_ptr<UsageStore> m_usage;
    std::unique_ptr<WebsiteStore> m_websites;
    std::unique_ptr<ApplicationAliasStore> m_aliases;
    std::unique_ptr<WorkflowStore> m_workflows;
    std::unique_ptr<CallWordStore> m_callWords;
    std::unique_ptr<SearchCoordinator> m_coordinator;
};

// The pages name applications by the index's lookup: the first of an identifier, and after a new
// scan the new list's, never the table of the list before.
TEST_F(SearchCoordinatorTest, ApplicationsAreLookedUpInTheLatestList)
{
    build({}, {app("Editor", "editor.desktop"), app("Other editor", "editor.desktop", "other")});
    ASSERT_TRUE(m_coordinator->application("editor.desktop"));
    EXPECT_EQ(m_coordinator->application("editor.desktop")->name, "Editor");
    EXPECT_FALSE(m_coordinator->application("player.desktop"));
    // Replaces the list as a whole: the earlier identifier must be gone and the new one known, and
    // an empty list must leave nothing behind.
    m_coordinator->setApplications({app("Player", "player.desktop")});
    EXPECT_FALSE(m_coordinator->application("editor.desktop"));
    ASSERT_TRUE(m_coordinator->application("player.desktop"));
    EXPECT_EQ(m_coordinator->application("player.desktop")->name, "Player");
    m_coordinator->setApplications({});
    EXPECT_FALSE(m_coordinator->application("player.desktop"));
}

TEST_F(SearchCoordinatorTest, SourcesAreAskedInOrderAndDuplicateReminderRowsGo)
{
    build({coordinatorSite("Docs", "https://docs.example.com")});
    QStringList asked;
    // Each source notes its name when asked, so the list shows the order of the calls apart from
    // the order of the rows.
    const auto source = [&asked](const QString& name, QList<SearchCandidate> rows) {
        return std::make_shared<TestSource>([&asked, name, rows](const SearchQuery&) {
            asked.append(name);
            return rows;
        });
    };
    // The two quick rows have the same score and differ in their action, so a row that goes must
    // go for being a reminder.
    SearchCandidate quickReminder = scoredRow("quick:A", 1140);
    quickReminder.action = CandidateActions::CreateReminder{};
    SearchCandidate quickSearch = scoredRow("quick:B", 1140);
    quickSearch.action = CandidateActions::Google{"x"};
    // Answers just when the query carries a call word, and takes the kind of row from the target.
    // At 1340 its row leads the list.
    const auto callWord = std::make_shared<TestSource>([&asked](const SearchQuery& query) {
        if (!query.callWord) {
            return QList<SearchCandidate>();
        }
        asked.append("callword:" + query.callWord->word);
        return QList<SearchCandidate>{scoredRow(query.callWord->target == CallWordTarget::note
                                                    ? CandidateIdentifier::callWordNote
                                                    : CandidateIdentifier::callWordReminder,
                                                1340)};
    });
    const auto command = source("command", {scoredRow("command:settings", 5)});
    const auto quit = source("quit", {});
    const auto workflow = source("workflow", {scoredRow("workflow:a", 1300)});
    const auto quick = source("quick", {quickReminder, quickSearch});
    m_coordinator->setSources(
        {callWord, command, quit, workflow,
         source("intent", {scoredRow("intent:create-reminder", 1200), scoredRow("intent:create-event", 1190),
                           scoredRow("intent:search", 1180)}),
         quick});

    // "todo" is a reminder word: the intents for reminders and events and the reminder quick
    // command give way to the call word.
    QList<SearchCandidate> result = m_coordinator->localCandidates("todo buy milk");
    // Sources are asked in the order they were set, even "quit", which answers nothing. The rows
    // come out by score: 1340, 1300, 1180, 1140 and 5.
    EXPECT_EQ(asked, QStringList({"callword:todo", "command", "quit", "workflow", "intent", "quick"}));
    EXPECT_EQ(candidateIdsOf(result), QStringList({"callword:reminder", "workflow:a", "intent:search",
                                                   "quick:B", "command:settings"}));

    // A note word suppresses neither intent; the reminder intent alone still removes the quick row.
    result = m_coordinator->localCandidates("m buy milk");
    EXPECT_EQ(candidateIdsOf(result),
              QStringList({"callword:note", "workflow:a", "intent:create-reminder", "intent:create-event",
                           "intent:search", "quick:B", "command:settings"}));

    // Without the call word source and the reminder intent nothing else offers a reminder, so the
    // quick reminder has to stay this time.
    m_coordinator->setSources(
        {command, quit, workflow, source("intent", {scoredRow("intent:search", 1180)}), quick});
    result = m_coordinator->localCandidates("docs");
    EXPECT_TRUE(find(result, "quick:A")) << "without a reminder row the quick command stays";
    EXPECT_TRUE(find(result, "website:" + m_websites->websites().first().id.toString(QUuid::WithoutBraces)));
}

TEST_F(SearchCoordinatorTest, MergeKeepsTheFirstOfEqualScoresAndOrderIsStable)
{
    build();
    // Covers each way two rows can meet: one identifier with equal scores ("x:dup"), one
    // identifier with a higher score later ("x:up", from 1 to 70), equal scores with different
    // titles, and equal scores with equal titles from different sources.
    m_coordinator->setSources({fixedSource({scoredRow("x:1", 50, "Same"), scoredRow("x:dup", 40, "first"),
                                            scoredRow("x:2", 50, "Same"), scoredRow("x:10", 60, "Item 10"),
                                            scoredRow("x:9", 60, "Item 2")}),
                               fixedSource({scoredRow("x:dup", 40, "second"), scoredRow("x:up", 1, "low"),
                                            scoredRow("x:3", 50, "Same")}),
                               fixedSource({scoredRow("x:up", 70, "raised")})});

    // Repeated because a search may reuse what the one before it left. Each run must put "Item 2"
    // before "Item 10", as numbers and not as characters, and keep the three rows titled "Same" in
    // the order they were merged.
    for (int run = 0; run < 3; ++run) {
        const auto result = m_coordinator->localCandidates("zz");
        EXPECT_EQ(candidateIdsOf(result), QStringList({"x:up", "x:9", "x:10", "x:1", "x:2", "x:3", "x:dup"}));
        EXPECT_EQ(find(result, "x:dup")->title, "first");
        EXPECT_EQ(find(result, "x:up")->title, "raised");
    }

    m_settings.setResultLimit(2);
    EXPECT_EQ(candidateIdsOf(m_coordinator->localCandidates("zz")), QStringList({"x:up", "x:9"}));
    // A limit of zero gives no rows here; it does not mean that there is no limit.
    m_settings.setResultLimit(0);
    EXPECT_TRUE(m_coordinator->localCandidates("zz").isEmpty());
}

// Equal scores are ordered by title in the current locale; the order kept from earlier keys
// follows a change of the locale.
TEST_F(SearchCoordinatorTest, EqualScoresFollowTheLocalesOrderOfTitlesAfterALocaleChange)
{
    // The default locale belongs to the whole process, so it is put back at the end for the tests
    // that run after this one.
    const QLocale sessionLocale;
    // Both names have the same length and the same second word, so "tool" scores them alike and
    // the title has to decide.
    build({}, {app("Zeta Tool", "zeta"), app("Äpple Tool", "apple")});
    const QStringList byEnglish{"app:apple", "app:zeta"};
    const QStringList bySwedish{"app:zeta", "app:apple"}; // Swedish puts "Ä" after "Z"
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The same text is searched each time: nothing but the locale changes, so an order kept from
    // the previous search would show up as a wrong result.
    EXPECT_EQ(candidateIdsOf(m_coordinator->localCandidates("tool")), byEnglish);
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_EQ(candidateIdsOf(m_coordinator->localCandidates("tool")), bySwedish);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(candidateIdsOf(m_coordinator->localCandidates("tool")), byEnglish);
    QLocale::setDefault(sessionLocale);
}

TEST_F(SearchCoordinatorTest, ApplicationsScoreByNameAliasSameNameWebsiteTagAndReading)
{
    IndexedApplication editor = app("Editor", "org.example.Editor.desktop");
    editor.comment = "Edit text files";
    const IndexedApplication copy = app("Editor", "org.example.Editor.desktop", "other");
    const IndexedApplication slack = app("スラック", "com.example.Chat.desktop");
    build({coordinatorSite("editor", "https://editor.example.com", {"ed"}),
           coordinatorSite("Files", "ftp://files.example.com"), coordinatorSite("NoHost", "https:///path"),
           coordinatorSite("Board", "https://board.example.com", {"jot"})},
          {editor, copy, slack});
    // The call gives back an error if there is one, so false means that the aliases and the tag
    // were saved.
    ASSERT_FALSE(m_aliases->save(editor, {"code"}, std::nullopt, QStringList{"work"}));

    // Two copies of one application give one row, the first one on equal scores.
    auto result = m_coordinator->localCandidates("editor");
    // Counts the rows instead of looking for one, since a second row with the same identifier
    // would go unnoticed by find().
    EXPECT_EQ(
        std::count_if(result.cbegin(), result.cend(),
                      [](const SearchCandidate& c) { return c.id == "app:org.example.Editor.desktop"; }),
        1);
    const SearchCandidate* editorRow = find(result, "app:org.example.Editor.desktop");
    ASSERT_TRUE(editorRow);
    // The row says what the application is for, never where its desktop entry lies.
    EXPECT_EQ(editorRow->subtitle, "Edit text files");
    EXPECT_EQ(editorRow->searchableText, "Editor code");
    EXPECT_EQ(editorRow->tags, QStringList({"work"}));

    // Alias, the alias of a same-name website, and a tag each make the application match.
    for (const char* query : {"code", "open ed now", "work"}) {
        // The three queries reach the application by different ways: "code" is its own alias, "ed"
        // belongs to the website whose name differs from it just in case, and "work" is its tag.
        EXPECT_TRUE(find(m_coordinator->localCandidates(query), "app:org.example.Editor.desktop")) << query;
    }
    EXPECT_EQ(find(m_coordinator->localCandidates("work"), "app:org.example.Editor.desktop")->score, 2000.0);
    // An application installed after the first search is found by a same-name site's alias too.
    m_coordinator->setApplications({editor, copy, slack, app("Board", "org.example.Board.desktop")});
    const QList<SearchCandidate> jotRows = m_coordinator->localCandidates("open jot");
    const SearchCandidate* boardRow = find(jotRows, "app:org.example.Board.desktop");
    ASSERT_TRUE(boardRow) << "the alias of the site named like a new application does not find it";
    EXPECT_EQ(boardRow->score, 892.0);

    // A Japanese name answers to its romaji only while reading matching is on.
    EXPECT_TRUE(find(m_coordinator->localCandidates("surakku"), "app:com.example.Chat.desktop"));
    m_settings.setQuorlinPlusOneEnabled(false);
    EXPECT_FALSE(find(m_coordinator->localCandidates("surakku"), "app:com.example.Chat.desktop"));

    // A source row with an application's identifier replaces it only with a higher score.
    double sourceScore = 5000;
    // The score is captured by reference, so the test can change the source's answer between two
    // searches without adding another source.
    m_coordinator->addSource(std::make_shared<TestSource>([&sourceScore](const SearchQuery&) {
        return QList<SearchCandidate>{
            scoredRow("app:org.example.Editor.desktop", sourceScore, "From a source")};
    }));
    result = m_coordinator->localCandidates("editor");
    EXPECT_EQ(find(result, "app:org.example.Editor.desktop")->title, "From a source");
    EXPECT_EQ(
        std::count_if(result.cbegin(), result.cend(),
                      [](const SearchCandidate& c) { return c.id == "app:org.example.Editor.desktop"; }),
        1);
    // Below the application's own score the source's row loses, and the title from the index is
    // back.
    sourceScore = 1;
    EXPECT_EQ(find(m_coordinator->localCandidates("editor"), "app:org.example.Editor.desktop")->title,
              "Editor");

    // Websites without a usable address never match, whatever their name.
    EXPECT_TRUE(m_coordinator->websiteCandidates("files").isEmpty());
    EXPECT_TRUE(m_coordinator->websiteCandidates("nohost").isEmpty());
}

TEST_F(SearchCoordinatorTest, LearningAddsTheUsageBonusOnlyWhenOn)
{
    const IndexedApplication first = app("Alpha Tool", "alpha.desktop");
    const IndexedApplication second = app("Alpha Tools", "alphas.desktop");
    build({}, {first, second});
    // Read while learning is off and used as the base below: the recorded use must not change it
    // until the setting is on.
    const double plain = find(m_coordinator->localCandidates("alpha"), "app:alphas.desktop")->score;
    m_usage->record("app:alphas.desktop", "alpha", m_clock.now());
    EXPECT_EQ(find(m_coordinator->localCandidates("alpha"), "app:alphas.desktop")->score, plain);

    m_settings.setLearningEnabled(true);
    const auto result = m_coordinator->localCandidates("alpha");
    // The result must be exactly the plain score plus the bonus from the usage store. The time
    // comes from the test's clock in both calls, so the bonus is worked out for the same moment.
    EXPECT_DOUBLE_EQ(result.first().score,
                     plain + m_usage->score("app:alphas.desktop", "alpha", m_clock.now()));
    EXPECT_EQ(result.first().id, "app:alphas.desktop") << "a used candidate overtakes a better text match";
    // The capitals must make no difference: the bonus of "ALPHA" is the one recorded for "alpha".
    EXPECT_DOUBLE_EQ(m_coordinator->learningScore("app:alphas.desktop", "ALPHA"),
                     m_usage->score("app:alphas.desktop", "alpha", m_clock.now()));
}

TEST_F(SearchCoordinatorTest, EmptyQueryListsRecentThenPinnedThenRecommendations)
{
    const QString pinnedFile = m_home.writeFile("notes/plan.txt", "x");
    QDir().mkpath(m_home.home() + "/gone");
    const QList<IndexedApplication> apps = {app("Alpha", "a.desktop"), app("Beta", "b.desktop"),
                                            app("Gamma", "g.desktop"), app("Delta", "d.desktop")};
    const RegisteredWebsite web = coordinatorSite("Web", "https://web.example.com");
    const RegisteredWebsite hidden = coordinatorSite("Hidden", "https://hidden.example.com");
    build({web, hidden}, apps);
    const QString webID = CandidateIdentifier::website(web.id);
    const QString hiddenID = CandidateIdentifier::website(hidden.id);
    // With a recent limit of 2, the website used now and Beta used a minute ago count as recent.
    // Gamma, used an hour ago, falls back among the recommendations.
    m_usage->record("app:b.desktop", "", m_clock.now().addSecs(-60));
    m_usage->record(webID, "", m_clock.now());
    m_usage->record("app:g.desktop", "", m_clock.now().addSecs(-3600));
    // Forgetting takes both out of the suggestions. The site is pinned below and still shows;
    // Delta is not pinned and disappears.
    m_usage->forget(hiddenID);
    m_usage->forget("app:d.desktop");
    for (const QString& id :
         {QString("app:b.desktop"), "file:" + pinnedFile, "file:" + m_home.home() + "/gone", hiddenID}) {
        m_usage->togglePinned(id);
    }
    // The folder is deleted after it was pinned, so its pin remains in the store while nothing
    // exists at the path any more.
    QDir(m_home.home() + "/gone").removeRecursively();
    m_settings.setRecentItemLimit(2);

    // Recent (newest first), pinned that are not recent (a deleted folder and the application
    // removed from the recommendations drop out; the removed website stays), then the rest by usage.
    auto result = m_coordinator->localCandidates("   ");
    EXPECT_EQ(candidateIdsOf(result), QStringList({webID, "app:b.desktop", "file:" + pinnedFile, hiddenID,
                                                   "app:a.desktop", "app:g.desktop"}));
    EXPECT_EQ(find(result, "file:" + pinnedFile)->kind, CandidateKind::file);
    // A folder inside the home folder reads from "~".
    EXPECT_EQ(find(result, "file:" + pinnedFile)->subtitle, "~/notes");

    // Without recent rows, Beta is no longer listed as recent and appears as the first pinned
    // item. The result limit of 2 then cuts across the pinned rows.
    m_settings.setRecentItemLimit(0);
    m_settings.setResultLimit(2);
    EXPECT_EQ(candidateIdsOf(m_coordinator->localCandidates("")),
              QStringList({"app:b.desktop", "file:" + pinnedFile}));

    // Items that are already recent are left out before the limit counts: without "b", the first
    // two are "a" and "c". In the next call a limit of 0 lets every pinned item through, unlike a
    // result limit of 0.
    EXPECT_EQ(EmptyLauncherSectionPolicy::pinnedIDs({"a", "b", "c", "d"}, {"b"}, 2), QStringList({"a", "c"}));
    EXPECT_EQ(EmptyLauncherSectionPolicy::pinnedIDs({"a", "b", "c"}, {}, 0), QStringList({"a", "b", "c"}));
}

TEST_F(SearchCoordinatorTest, TagsFindApplicationsAndWebsitesByTheirKeys)
{
    const IndexedApplication installed = app("Editor", "e.desktop");
    const IndexedApplication absent = app("Gone", "gone.desktop");
    // The tag "dev" is written in full-width capitals on one site and in plain letters on the
    // other, whose address cannot be used.
    build({coordinatorSite("Board", "https://board.example.com", {}, {"ＤＥＶ", "Team"}),
           coordinatorSite("Broken", "not an address", {}, {"dev"})},
          {installed});
    ASSERT_FALSE(m_aliases->save(installed, {}, std::nullopt, QStringList{"dev"}));
    // Tags are saved for an application that is not in the index; they must give neither a row nor
    // an entry in the catalog.
    ASSERT_FALSE(m_aliases->save(absent, {}, std::nullopt, QStringList{"orphan"}));

    // A full-width number sign, capitals and a trailing space all lead to the key "dev". The two
    // rows are the installed application and the site with a usable address.
    const auto tagged = m_coordinator->taggedCandidates("＃DEV ");
    EXPECT_EQ(tagged.size(), 2);
    EXPECT_TRUE(find(tagged, "app:e.desktop"));
    EXPECT_TRUE(m_coordinator->taggedCandidates("#").isEmpty());
    EXPECT_TRUE(m_coordinator->taggedCandidates("orphan").isEmpty());
    const QStringList catalog = m_coordinator->tagCatalog();
    // The spellings of "dev" count as one tag, and "Team" is the second.
    EXPECT_EQ(catalog.size(), 2) << catalog.join(",").toStdString();
    EXPECT_FALSE(catalog.contains("orphan"));
}

TEST_F(SearchCoordinatorTest, DockIdentifiersResolveToRows)
{
    build({coordinatorSite("Board", "https://board.example.com")}, {app("Editor", "e.desktop")});
    WorkflowDefinition command;
    command.id = "user.one";
    command.name = "Search docs";
    command.description = "Opens the docs";
    command.steps = {WorkflowStep{WorkflowStep::Kind::openURL, "https://docs.example.com/?q={query}"}};
    ASSERT_FALSE(m_workflows->add(command));
    // A copy of the first command under another identifier, so being switched off is the one
    // reason it gives no row below.
    WorkflowDefinition disabled = command;
    disabled.id = "user.off";
    disabled.isEnabled = false;
    ASSERT_FALSE(m_workflows->add(disabled));

    EXPECT_EQ(m_coordinator->dockCandidate("app:e.desktop", "")->title, "Editor");
    // The upper-case form of the identifier has to resolve as well, although the store's own form
    // is lower case.
    const QString websiteID =
        "website:" + m_websites->websites().first().id.toString(QUuid::WithoutBraces).toUpper();
    EXPECT_EQ(m_coordinator->dockCandidate(websiteID, "")->title, "Board");
    // The text around the input is trimmed before it goes into the action: "  rust  " becomes
    // "rust".
    const auto run = m_coordinator->dockCandidate("workflow:user.one", "  rust  ");
    ASSERT_TRUE(run);
    EXPECT_EQ(std::get<CandidateActions::RunWorkflow>(run->action).input, "rust");
    // An unknown application, a disabled workflow, a call word and a built-in command give no row;
    // an identifier of a known form is not enough.
    for (const char* none :
         {"app:missing.desktop", "workflow:user.off", "callword:reminder", "command:settings"}) {
        EXPECT_FALSE(m_coordinator->dockCandidate(none, "")) << none;
    }
}

TEST_F(SearchCoordinatorTest, FileRowsFromSearchResults)
{
    build();
    const QString file = m_home.writeFile("docs/report_2024.pdf", "x");
    const QString other = m_home.writeFile("docs/plan.txt", "x");
    const QString folder = m_home.home() + "/docs/report folder";
    QDir().mkpath(folder);
    const QList<QUrl> found = {QUrl::fromLocalFile(folder), QUrl::fromLocalFile(file),
                               QUrl::fromLocalFile(other)};

    // The folder is left out of the recent files, so two of the three results remain. Their scores
    // fall by one from 1000 to keep the given order.
    auto recent = m_coordinator->recentFileCandidates(found);
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent[0].score, 1000);
    EXPECT_EQ(recent[1].score, 999);

    auto rows = m_coordinator->fileCandidates(found, "report");
    EXPECT_EQ(candidateIdsOf(rows).size(), 2);
    EXPECT_EQ(find(rows, "file:" + folder)->kind, CandidateKind::folder);
    // A file row scores 20 less than the file query's own score for the path, so a change to that
    // distance shows up here.
    EXPECT_DOUBLE_EQ(find(rows, "file:" + file)->score, *FileSearchQuery::parse("report")->score(file) - 20);
    m_settings.setIncludeFoldersInSearch(false);
    EXPECT_EQ(candidateIdsOf(m_coordinator->fileCandidates(found, "report")), QStringList({"file:" + file}));
    // Found only when separators are ignored.
    EXPECT_EQ(candidateIdsOf(m_coordinator->fileCandidates(found, "report2024")),
              QStringList({"file:" + file}));
    // A single letter finds nothing, although two of the three names start with it.
    EXPECT_TRUE(m_coordinator->fileCandidates(found, "r").isEmpty());
}

TEST_F(SearchCoordinatorTest, RefreshReplacesTheApplicationsOnTheMainThread)
{
    build({}, {app("Old", "old.desktop")});
    m_coordinator->setApplicationScanner(
        [this] { return QList<IndexedApplication>{app("New", "new.desktop")}; });
    // Connected before the refresh starts, so the signal cannot be missed. Waiting runs the event
    // loop, which the result needs in order to arrive on this thread.
    QSignalSpy refreshed(m_coordinator.get(), &SearchCoordinator::applicationsRefreshed);
    m_coordinator->refreshApplications();
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(candidateIdsOf(m_coordinator->localCandidates("new")), QStringList({"app:new.desktop"}));
    EXPECT_TRUE(m_coordinator->localCandidates("old").isEmpty());
}

TEST_F(SearchCoordinatorTest, TheApplicationScanRunsOnTheCoordinatorsOwnThreadAndIsWaitedFor)
{
    build({}, {app("Old", "old.desktop")});
    // Holds the scan until the test lets it go, so the checks below run while it is certainly
    // under way and do not depend on timing.
    HeldWork scan;
    // Raised on the scan's thread and read on the test's, hence atomic.
    std::atomic_int scansBack = 0;
    const QList<IndexedApplication> scanned{app("New", "new.desktop")};
    m_coordinator->setApplicationScanner([&scan, &scansBack, scanned] {
        scan.hold();
        ++scansBack;
        return scanned;
    });
    bool refreshed = false;
    QObject::connect(m_coordinator.get(), &SearchCoordinator::applicationsRefreshed,
                     [&refreshed] { refreshed = true; });
    m_coordinator->refreshApplications();
    ASSERT_TRUE(scan.waitUntilStarted());
    // A scan can take long: the toolkit's pool, which its painting waits for, stays free.
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    // Going, the coordinator waits for its scan, held until then; what the scan found is dropped.
    {
        // Lets the scan go when the coordinator starts to wait for it. Releasing it earlier would
        // not show that the coordinator waits, and holding it longer would block the reset for
        // good.
        const HeldWork::LetGoWhenWaitedFor letGo(scan);
        m_coordinator.reset();
        // The count is already 1 when the reset returns, so the scan's function had finished
        // before the coordinator was gone.
        EXPECT_EQ(scansBack.load(), 1);
    }
    // Gives the event loop a turn: a result that was still queued would be delivered now and set
    // the flag.
    ASSERT_TRUE(afterTimersDueWithin(0));
    EXPECT_FALSE(refreshed);
}

TEST_F(SearchCoordinatorTest, InstalledDesktopEntriesBecomeRankedRows)
{
    const QByteArray savedDirs = qgetenv("XDG_DATA_DIRS");
    // Points the system folders into the temporary home, so the scan does not pick up the desktop
    // entries installed on the machine running the test.
    qputenv("XDG_DATA_DIRS", (m_home.home() + "/system").toUtf8());
    m_home.writeFile(".local/share/applications/org.example.Notes.desktop",
                     "[Desktop Entry]\nType=Application\nName=Notes\nExec=/bin/true\n");
    m_home.writeFile("system/applications/org.example.Notebook.desktop",
                     "[Desktop Entry]\nType=Application\nName=Notebook\nExec=/bin/true\n");
    build();
    m_coordinator->setApplicationScanner([] { return DesktopEntryApplications().scan(); });
    QSignalSpy refreshed(m_coordinator.get(), &SearchCoordinator::applicationsRefreshed);
    m_coordinator->refreshApplications();
    // The variable is put back after the wait, because the scan reads it on another thread, and
    // before the assertion, because a failed one leaves the test at once.
    const bool arrived = refreshed.wait(5000);
    qputenv("XDG_DATA_DIRS", savedDirs);
    ASSERT_TRUE(arrived);

    const auto result = m_coordinator->localCandidates("note");
    // Both names start with the query, and "Notebook" would come first by title. The expected
    // order therefore shows that the score decides, with the shorter name ahead.
    ASSERT_EQ(candidateIdsOf(result),
              QStringList({"app:org.example.Notes.desktop", "app:org.example.Notebook.desktop"}));
    EXPECT_EQ(std::get<CandidateActions::OpenApplication>(result[0].action).url,
              QUrl::fromLocalFile(m_home.dataHome() + "/applications/org.example.Notes.desktop"));
}

// The coordinator skips names that cannot match before scoring them; every name the scorers
// would match must still come back, with the score they give.
TEST_F(SearchCoordinatorTest, EveryNameTheScorersMatchIsFound)
{
    // Mixes scripts, full-width and accented letters, separators and one-letter names, where a
    // quick check of the characters could most easily rule out a name that the scorers accept.
    const char* const names[] = {"Visual Studio Code",
                                 "スラック",
                                 "ファイル管理",
                                 "Ｆｉｒｅｆｏｘ",
                                 "Café Noir",
                                 "report_2024.pdf",
                                 "会議資料",
                                 "tokyo-kaigi",
                                 "Safari",
                                 "さふぁり",
                                 "Sfr Tool",
                                 "カレンダー",
                                 "x",
                                 "Über Editor",
                                 "ターミナル Pro",
                                 "S"};
    const char* const typed[] = {"s",    "sa",         "saf",     "safari", "sura",  "surakku",
                                 "ふぁ", "ふぁいる",   "vsc",     "cafe",   "kaigi", "tok",
                                 "会議", "かれんだー", "karenda", "x",      "ue",    "pro"};
    QList<IndexedApplication> applications;
    for (const char* name : names) {
        applications.append(app(QString::fromUtf8(name), QString::fromUtf8(name) + ".desktop"));
    }
    build({}, applications);
    // Far more than the 16 names, so a missing row cannot be put down to the limit.
    m_settings.setResultLimit(1000);
    for (const char* text : typed) {
        const QString query = QString::fromUtf8(text);
        const SearchQueryReading reading(query);
        const auto romanized = LauncherQueryVariants::romanizedKanaQuery(query);
        QMap<QString, double> expected;
        for (const IndexedApplication& application : applications) {
            // The expected score is the best of up to three: the text as typed, the text written
            // in romaji if it is kana, and the reading. A way that does not apply gives no value
            // and is skipped.
            std::optional<double> best = SearchScorer::textScore(query, application.name);
            for (const auto& other :
                 {romanized ? SearchScorer::textScore(*romanized, application.name) : std::nullopt,
                  reading.isEmpty() ? std::nullopt : reading.score(application.searchKeys)}) {
                if (other && (!best || *other > *best)) {
                    best = other;
                }
            }
            // Names without any score are left out of the map, so a row that the scorers would not
            // give makes the comparison fail too.
            if (best) {
                expected.insert("app:" + application.bundleIdentifier, *best);
            }
        }
        // Keyed by identifier, so the comparison finds missing rows, extra rows and wrong scores
        // while the order of the rows plays no part.
        QMap<QString, double> found;
        for (const SearchCandidate& row : m_coordinator->localCandidates(query)) {
            found.insert(row.id, row.score);
        }
        EXPECT_EQ(found, expected) << text;
    }
}

// A keystroke that lengthens the last query searches only the names that query could not rule
// out; typing on, deleting, switching scripts and changing aliases, websites or the list between
// keystrokes must answer exactly as a search made afresh.
TEST_F(SearchCoordinatorTest, TypingOnAnswersAsAFreshSearch)
{
    QList<IndexedApplication> applications;
    for (const char* name :
         {"Safari", "さふぁり", "Sfr Tool", "スラック", "Slack", "ファイル管理", "report_2024.pdf",
          "Repo Viewer", "tokyo-kaigi", "東京", "Kaigi Notes", "x", "Visual Studio Code"}) {
        applications.append(app(QString::fromUtf8(name), QString::fromUtf8(name) + ".desktop"));
    }
    build({coordinatorSite("Slack", "https://slack.example.com", {"chat"})}, applications);
    m_settings.setResultLimit(1000);
    // Puts the identifier and the score of each row on a line of its own, in order, so a failure
    // prints both answers in a readable form.
    const auto answer = [](const QList<SearchCandidate>& rows) {
        QStringList lines;
        for (const SearchCandidate& row : rows) {
            lines.append(row.id + ' ' + QString::number(row.score));
        }
        return lines.join('\n').toStdString();
    };
    const auto freshAnswer = [&](const QString& query) {
        // Uses the same stores, settings and current application list but has seen no query
        // before, so it cannot profit or suffer from anything kept between keystrokes.
        SearchCoordinator fresh(m_settings, *m_usage, m_workflows.get(), nullptr, m_websites.get(),
                                m_aliases.get(), m_callWords.get(), m_coordinator->applications(),
                                m_clock.clock());
        return answer(fresh.localCandidates(query));
    };
    // Each step: what happens before the keystroke, then the text in the field.
    const struct {
        // Left empty when nothing but the text changes.
        std::function<void()> before;
        const char* text;
    } steps[] = {
        {{}, "s"},
        {{}, "sa"},
        {{}, "saf"},
        {[&] {
             // Gives the application named "x" the alias "safe". The query "saf" had ruled that
             // name out, so a search that looks just at what was left would miss it.
             ASSERT_FALSE(m_aliases->save(applications[11], {"safe"}, std::nullopt, QStringList{"work"}));
         },
         "safe"},
        {{}, "saf"},
        {{}, "safari"},
        {{}, "ふ"},
        {{}, "ふぁ"},
        {{}, "ふぁい"},
        {{}, "sura"},
        {{}, "surakku"},
        {[&] { m_settings.setQuorlinPlusOneEnabled(false); }, "surakkux"},
        {[&] { m_settings.setQuorlinPlusOneEnabled(true); }, "surakkuxy"},
        {{}, "c"},
        {[&] {
             // The new site has the same name as the application "Repo Viewer", so its alias makes
             // the application match "ch" although "c" was answered before the site existed.
             ASSERT_FALSE(
                 m_websites->upsert(coordinatorSite("Repo Viewer", "https://repo.example.com", {"cha"})));
         },
         "ch"},
        {{}, "cha"},
        {{}, "chat"},
        // The panel opened before and after the list shrinks (below): the empty launcher's kept
        // buffers hold nothing of the longer list.
        {{}, ""},
        {{}, "t"},
        {{}, "to"},
        {{}, "tok"},
        {[&] { m_coordinator->setApplications(applications.mid(0, 9)); }, "toky"},
        {{}, "tokyo"},
        {{}, "kaigi"},
        {{}, "kaigin"},
        {{}, ""},
        {{}, "v s"},
        {{}, "v sc"},
    };
    // One coordinator goes through every step, so what it keeps from one query is there for the
    // next; the change belonging to a step is made before its text is searched.
    for (const auto& step : steps) {
        if (step.before) {
            step.before();
        }
        const QString query = QString::fromUtf8(step.text);
        EXPECT_EQ(answer(m_coordinator->localCandidates(query)), freshAnswer(query)) << step.text;
    }
}

TEST_F(SearchCoordinatorTest, SourcesAddRowsToTheEmptyLauncherUnderTheirSection)
{
    build({}, {app("Alpha", "a.desktop")});
    class EmptyAnswers : public CandidateSource {
    public:
        // Answers typed queries with nothing, so the rows below can come from the empty launcher
        // alone.
        QList<SearchCandidate> candidates(const SearchQuery&) override { return {}; }
        EmptyQueryAnswer emptyQueryCandidates(const SearchQuery&) override
        {
            ++asked;
            // The second row copies the application's identifier with a score of 99. It must not
            // replace the application, unlike a higher score in a typed search.
            return {section, {scoredRow(id, 20, "Extra row"), scoredRow("app:a.desktop", 99, "Copy")}};
        }
        bool appliesLearning() const override { return false; }
        QString id = "extra:1";
        EmptyQuerySection section = EmptyQuerySection::recommended;
        int asked = 0;
    };
    const auto source = std::make_shared<EmptyAnswers>();
    m_coordinator->addSource(source);

    // Recommended rows rank with the applications; an identifier already listed stays as it was.
    auto result = m_coordinator->localCandidates("");
    EXPECT_EQ(candidateIdsOf(result), QStringList({"extra:1", "app:a.desktop"}));
    EXPECT_EQ(find(result, "app:a.desktop")->title, "Alpha");

    // Rows of the pinned section show only while pinned, ahead of the recommendations.
    source->id = "website:00000000-0000-0000-0000-000000000001";
    // The same source now answers for another section, under a website identifier that nobody has
    // pinned yet, so its row must be missing.
    source->section = EmptyQuerySection::pinned;
    EXPECT_EQ(candidateIdsOf(m_coordinator->localCandidates("")), QStringList({"app:a.desktop"}));
    // The toggle gives back the new state, so true means that the row is now pinned.
    ASSERT_TRUE(m_usage->togglePinned(source->id));
    EXPECT_EQ(candidateIdsOf(m_coordinator->localCandidates("")), QStringList({source->id, "app:a.desktop"}));
    m_coordinator->localCandidates("alpha");
    // Three of the four searches were for the empty launcher; "alpha" must not add to the count.
    EXPECT_EQ(source->asked, 3) << "asked for the empty launcher only";
}

TEST_F(SearchCoordinatorTest, AKeyedSourceHandsOverScoresAndBuildsOnlyTheKeptRows)
{
    build({}, {app("Alpha", "a.desktop")});
    // Rows "k:0" .. "k:199" scoring their number; row 7 is a copy of the application's identifier.
    class Keyed : public ScoredCandidateSource {
    public:
        Keyed()
        {
            for (int i = 0; i < 200; ++i) {
                ids.append(i == 7 ? QStringLiteral("app:a.desktop") : QStringLiteral("k:%1").arg(i));
                titles.append(QStringLiteral("Keyed %1").arg(i));
            }
        }
        void hits(const SearchQuery& query, std::vector<Hit>& out) override
        {
            if (!query.isEmpty()) {
                for (std::size_t i = 0; i < 200; ++i) {
                    // The score of row 7 is far above the others. It shares the application's
                    // identifier, so it has to replace that application's row rather than stand
                    // beside it.
                    out.push_back({i == 7 ? 5000.0 : double(i), i});
                }
            }
        }
        // Stays the same because the rows do not change after construction; a source whose rows
        // change has to give a new number.
        quint64 revision() const override { return 1; }
        std::size_t rowCount() const override { return 200; }
        const QString& identifier(std::size_t row) const override { return ids[qsizetype(row)]; }
        const QString& title(std::size_t row) const override { return titles[qsizetype(row)]; }
        SearchCandidate candidate(const Hit& hit) const override
        {
            // Counts the rows that are really built. The method is const, which is why the counter
            // is mutable.
            ++built;
            return scoredRow(ids[qsizetype(hit.row)], hit.score, titles[qsizetype(hit.row)]);
        }
        QList<SearchCandidate> taggedCandidates(const QString& tagKey) override
        {
            return tagKey == "blue" ? QList<SearchCandidate>{scoredRow("k:1", 0)} : QList<SearchCandidate>();
        }
        std::optional<SearchCandidate> rowWithIdentifier(const QString& id, const QString&) override
        {
            return id == "k:3" ? std::optional<SearchCandidate>(scoredRow(id, 0, "Docked")) : std::nullopt;
        }
        QStringList ids;
        QStringList titles;
        mutable int built = 0;
    };
    const auto keyed = std::make_shared<Keyed>();
    m_coordinator->addSource(keyed);
    m_settings.setResultLimit(3);

    // The application's copy with the higher score replaces it in its place; of 200 hits only
    // the three kept are built.
    const auto result = m_coordinator->localCandidates("alpha");
    // With a limit of 3, the copy leads with 5000, followed by the rows scoring 199 and 198. The
    // other hits must be dropped by score and identifier without ever becoming rows.
    EXPECT_EQ(candidateIdsOf(result), QStringList({"app:a.desktop", "k:199", "k:198"}));
    EXPECT_EQ(result.first().title, "Keyed 7");
    EXPECT_EQ(keyed->built, 3);

    // The source compares with "blue", so the capital typed here must have been folded before the
    // tag reaches it.
    EXPECT_EQ(candidateIdsOf(m_coordinator->taggedCandidates("Blue")), QStringList({"k:1"}));
    ASSERT_TRUE(m_coordinator->dockCandidate("k:3", {}));
    EXPECT_EQ(m_coordinator->dockCandidate("k:3", {})->title, "Docked");
}

// Only the best applications reach the merge, but every hit a listed row shares its identifier
// with is kept: the listed row takes that application's place, ahead of equal rows after it.
TEST_F(SearchCoordinatorTest, HitsBelowTheCutGoButThoseListedRowsShareStay)
{
    build({}, {app("Alpha", "a1.desktop"), app("Alpha x", "a2.desktop"), app("Alpha yy", "a3.desktop"),
               app("Alpha x", "a4.desktop"), app("Alpha zzz", "a5.desktop")});
    // As high as "Alpha x" scores, under the same title.
    m_coordinator->setSources({fixedSource({scoredRow("app:a3.desktop", 760.0 - 0.2 * 2.0, "Alpha x")})});
    m_settings.setResultLimit(3);
    const auto result = m_coordinator->localCandidates("alpha");
    // The listed row takes the third place from the application "a3" and so comes before "a4",
    // which has the same score and title. Were that hit thrown away at the cut, the row would
    // merge as a new one behind "a4".
    EXPECT_EQ(candidateIdsOf(result), QStringList({"app:a1.desktop", "app:a2.desktop", "app:a3.desktop"}));

    // Without the listed row, the applications rank by score alone, ties in their order.
    m_coordinator->setSources({});
    // Now "a3" counts with its own lower score, and "a4" takes the third place after its equal
    // "a2".
    EXPECT_EQ(candidateIdsOf(m_coordinator->localCandidates("alpha")),
              QStringList({"app:a1.desktop", "app:a2.desktop", "app:a4.desktop"}));
    m_settings.setResultLimit(5);
    EXPECT_EQ(candidateIdsOf(m_coordinator->localCandidates("alpha")),
              QStringList({"app:a1.desktop", "app:a2.desktop", "app:a4.desktop", "app:a3.desktop",
                           "app:a5.desktop"}));
}

// Ties among the many rows of a keyed source are settled by the order of its titles made off the
// main thread, and must come out as the localized order of the titles does: before that order is
// made, once it is, against a listed row or another source's row, and after a locale change.
TEST_F(SearchCoordinatorTest, TiesAmongManyKeyedRowsFollowTheLocalizedOrderOfTitles)
{
    // 600 rows: the named ones tie at score 50, scattered among fillers that tie at score 10.
    class ManyRows : public ScoredCandidateSource {
    public:
        ManyRows(const QString& prefix, const QStringList& named)
        {
            for (int row = 0; row < 600; ++row) {
                ids.append(QStringLiteral("%1:%2").arg(prefix).arg(row));
                // Puts the named titles at rows 7, 57, 107 and so on, for as many names as there
                // are. The others repeat 13 filler titles, so many rows tie in both score and
                // title and just their merge order can part them.
                const bool isNamed = row % 50 == 7 && row / 50 < named.size();
                titles.append(isNamed ? named[row / 50] : QStringLiteral("Filler %1").arg(row % 13));
                scores.push_back(isNamed ? 50 : 10);
            }
        }
        void hits(const SearchQuery&, std::vector<Hit>& out) override
        {
            for (std::size_t row = 0; row < 600; ++row) {
                out.push_back({scores[row], row});
            }
        }
        quint64 revision() const override { return 1; }
        std::size_t rowCount() const override { return 600; }
        const QString& identifier(std::size_t row) const override { return ids[qsizetype(row)]; }
        const QString& title(std::size_t row) const override { return titles[qsizetype(row)]; }
        SearchCandidate candidate(const Hit& hit) const override
        {
            SearchCandidate row = scoredRow(ids[qsizetype(hit.row)], hit.score);
            // Set afterwards because scoredRow() would put the identifier in place of an empty
            // title, and one of the named titles is empty on purpose.
            row.title = titles[qsizetype(hit.row)];
            return row;
        }
        QStringList ids;
        QStringList titles;
        std::vector<double> scores;
    };
    build();
    // The names bring together numbers, case, an accent, an empty title and a repeated one, the
    // cases in which a localized order differs from a plain comparison of characters.
    const auto first =
        std::make_shared<ManyRows>("m", QStringList{"Item 10", "Same", "Zeta", "item 2", "", "Äpple", "Same",
                                                    "Item 2", "apple", "ITEM 10"});
    const auto second = std::make_shared<ManyRows>("n", QStringList{"Item 3", "Same", "Äpple", ""});
    // An ordinary row with the same score and title as a keyed one, so ties between the two kinds
    // of source are covered too.
    SearchCandidate listed = scoredRow("listed", 50);
    listed.title = "Item 2";
    m_coordinator->setSources({first, fixedSource({listed}), second});
    // Above the 1201 rows of the three sources, so the whole order can be compared.
    m_settings.setResultLimit(2000);

    // The expected order: stable by score, then by the localized order of titles (an empty one
    // first), then in merge order.
    const auto expected = [&](qsizetype limit) {
        // Listed rows (the files come before the added sources) merge before keyed rows after them.
        QList<SearchCandidate> rows{listed};
        for (const auto* source : {first.get(), second.get()}) {
            for (std::size_t row = 0; row < source->rowCount(); ++row) {
                rows.append(source->candidate({source->scores[row], row}));
            }
        }
        // A stable sort leaves rows of equal score and title as they were added, which is the
        // merge order the coordinator has to keep.
        std::stable_sort(rows.begin(), rows.end(), [](const SearchCandidate& a, const SearchCandidate& b) {
            if (a.score != b.score) {
                return a.score > b.score;
            }
            if (a.title.isEmpty() != b.title.isEmpty()) {
                return a.title.isEmpty();
            }
            return LocalizedStandardOrder::compare(a.title, b.title) < 0;
        });
        return candidateIdsOf(rows.mid(0, limit)).join(' ');
    };
    const auto expectSearches = [&](const char* stage) {
        SCOPED_TRACE(stage);
        m_settings.setResultLimit(2000);
        EXPECT_EQ(candidateIdsOf(m_coordinator->localCandidates("it")).join(' '), expected(2000));
        // Fifteen rows score 50: ten from the first source, four from the second and the listed
        // one. A limit of 9 therefore has to pick the right ones among equals, not just sort them.
        m_settings.setResultLimit(9); // a cut inside the tie at 50
        EXPECT_EQ(candidateIdsOf(m_coordinator->localCandidates("ite")).join(' '), expected(9));
    };
    // The empty launcher lists every row, tied with the others: the same before the order of
    // titles is made as once it is.
    QString emptyBefore;
    // Works in pairs: the call with false remembers the answer and the later one with true
    // compares against it, so both must be made under the same locale and in that order.
    const auto expectEmptyLauncher = [&](bool orderMade) {
        m_settings.setResultLimit(9);
        const QString empty = candidateIdsOf(m_coordinator->localCandidates(QString())).join(' ');
        if (orderMade) {
            EXPECT_EQ(empty, emptyBefore);
        } else {
            emptyBefore = empty;
        }
    };

    const QLocale sessionLocale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    expectEmptyLauncher(false);
    expectSearches("English, before the order is made");
    // The order of titles is made on another thread. Waiting here makes sure that the searches
    // after it use the finished order, where those before had to do without it.
    ASSERT_TRUE(m_coordinator->waitForTitleOrder());
    expectSearches("English, with the order made");
    expectEmptyLauncher(true);
    // Makes the finished English order out of date. The searches right after it must follow
    // Swedish although its order does not exist yet.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    expectEmptyLauncher(false);
    expectSearches("Swedish, before its order is made");
    ASSERT_TRUE(m_coordinator->waitForTitleOrder());
    expectSearches("Swedish, with its order made");
    expectEmptyLauncher(true);
    QLocale::setDefault(sessionLocale);
}

// A paste of 100,000 characters is searched as a text: readings and a kana transcription match
// only names longer than the text, so a text past the reading limit is not transcribed (close to
// a second per keystroke), and its rows are the rows of the text alone. Up to the limit, reading
// matching still finds a kana spelling of a Latin name.
TEST_F(SearchCoordinatorTest, APastedTextIsSearchedWithoutReadingsAndALaterKeyWins)
{
    build({coordinatorSite("Safari Docs", "https://docs.example.com/?q={query}")},
          {app("Safari", "safari.desktop"), app("さふぁり", "kana.desktop")});
    m_settings.setResultLimit(1000);
    // Adds whole pieces until the text is long enough and then cuts it to the exact length, which
    // the checks at the limit depend on.
    const auto repeated = [](const QString& piece, qsizetype length) {
        QString text;
        while (text.size() < length) {
            text += piece;
        }
        return text.left(length);
    };
    const qsizetype limit = SearchQueryReading::kLongestReadQuery;
    // The longest text that is still read. It has two keys, while a text one character longer has
    // one and no reading.
    const QString atLimit = repeated(QStringLiteral("さふぁり"), limit);
    const SearchQuery read = m_coordinator->makeQuery(atLimit);
    EXPECT_TRUE(read.reading);
    EXPECT_EQ(read.variantKeys.size(), 2);
    EXPECT_TRUE(find(m_coordinator->localCandidates(QStringLiteral("さふぁり")), "app:safari.desktop"));

    for (const QString& piece : {QStringLiteral("さふぁり"), QStringLiteral("safari 貼り付け さふぁり ")}) {
        // Tests the first length past the limit as well as a very long one, so a limit that is off
        // by one shows.
        for (const qsizetype length : {limit + 1, qsizetype(100'000)}) {
            const QString pasted = repeated(piece, length);
            const SearchQuery query = m_coordinator->makeQuery(pasted);
            EXPECT_FALSE(query.reading) << length;
            EXPECT_EQ(query.variantKeys.size(), 1) << length;
            // The same rows as a search that reads nothing.
            const QStringList rows = candidateIdsOf(m_coordinator->localCandidates(pasted));
            // With reading matching off the coordinator cannot use readings at all. Equal rows
            // therefore show that they added nothing to the search of the pasted text; the setting
            // is turned on again for the next round.
            m_settings.setQuorlinPlusOneEnabled(false);
            EXPECT_EQ(candidateIdsOf(m_coordinator->localCandidates(pasted)), rows) << length;
            m_settings.setQuorlinPlusOneEnabled(true);
            // The key typed after the paste is the newer query; an answer for the paste is stale.
            const SearchQuery next = m_coordinator->makeQuery(pasted + u'a');
            EXPECT_FALSE(m_coordinator->isCurrent(query));
            EXPECT_TRUE(m_coordinator->isCurrent(next));
        }
    }
}

TEST_F(SearchCoordinatorTest, EachQueryIsANewerGenerationAndLateAnswersAreStale)
{
    build({}, {app("Alpha", "a.desktop")});
    const SearchQuery first = m_coordinator->makeQuery("al");
    EXPECT_TRUE(m_coordinator->isCurrent(first));
    const SearchQuery second = m_coordinator->makeQuery("alp");
    // Generations grow with each query, so an answer can be told from a newer one even when both
    // were made for similar text.
    EXPECT_GT(second.generation, first.generation);
    EXPECT_FALSE(m_coordinator->isCurrent(first));
    EXPECT_TRUE(m_coordinator->isCurrent(second));
    // A file search answering the query before is dropped; one answering the latest is shown.
    const QString file = m_home.writeFile("docs/alpha.txt", "x");
    // The query itself is passed and not its text, since the generation it carries is what marks
    // the answer as late. The same file is accepted for the latest query.
    EXPECT_TRUE(m_coordinator->fileCandidates({QUrl::fromLocalFile(file)}, first).isEmpty());
    EXPECT_EQ(candidateIdsOf(m_coordinator->fileCandidates({QUrl::fromLocalFile(file)}, second)),
              QStringList({"file:" + file}));
    // A typed keystroke is a query of its own.
    m_coordinator->localCandidates("alph");
    EXPECT_FALSE(m_coordinator->isCurrent(second));

    // The call word is found with the query, once, for every source to read.
    EXPECT_EQ(m_coordinator->makeQuery("todo buy milk").callWord->target, CallWordTarget::reminder);
    EXPECT_FALSE(m_coordinator->makeQuery("buy milk").callWord);
}

} // namespace

// A keyed source that changes (a row changed in place, taken out, put in, given another row's
// identifier) merges by its identifiers as they are now: each identifier is one row, whatever
// rows the merge knew before the change.
TEST_F(SearchCoordinatorTest, AChangedKeyedSourceMergesByItsIdentifiersAsTheyAreNow)
{
    build({}, {app("Alpha", "a.desktop")});
    class Changing : public ScoredCandidateSource {
    public:
        void hits(const SearchQuery& query, std::vector<Hit>& out) override
        {
            if (!query.isEmpty()) {
                for (std::size_t row = 0; row < std::size_t(ids.size()); ++row) {
                    // Earlier rows score higher: row 0 gets 1000 and row 5 gets 995. When two rows
                    // share an identifier, the earlier one is the better placed.
                    out.push_back({double(1000 - row), row});
                }
            }
        }
        // The test raises this number after each change to the identifiers; it is how the
        // coordinator can tell that what it knows about the rows is out of date.
        quint64 revision() const override { return changes; }
        std::size_t rowCount() const override { return std::size_t(ids.size()); }
        const QString& identifier(std::size_t row) const override { return ids[qsizetype(row)]; }
        const QString& title(std::size_t row) const override { return ids[qsizetype(row)]; }
        SearchCandidate candidate(const Hit& hit) const override
        {
            return scoredRow(ids[qsizetype(hit.row)], hit.score, "Alpha");
        }
        QStringList ids;
        quint64 changes = 1;
    };
    const auto changing = std::make_shared<Changing>();
    for (int i = 0; i < 8; ++i) {
        changing->ids.append(QStringLiteral("k:%1").arg(i));
    }
    m_coordinator->addSource(changing);
    // More than the eight keyed rows and the application together, so the limit takes no row away.
    m_settings.setResultLimit(100);
    // The rows found, in identifier order: which rows there are is what the merge decides.
    const auto found = [&] {
        QStringList ids = candidateIdsOf(m_coordinator->localCandidates("alpha"));
        ids.sort();
        return ids;
    };
    const auto expectRows = [&](const char* change) {
        SCOPED_TRACE(change);
        // Each identifier of the source is expected once, and the application is added unless a
        // keyed row already carries its identifier.
        QStringList expected = changing->ids;
        if (!expected.contains("app:a.desktop")) {
            expected.append("app:a.desktop");
        }
        expected.sort();
        EXPECT_EQ(found(), expected);
    };
    expectRows("first");
    const struct {
        const char* name;
        // The changes build on each other: each works on the list the one before it left, so the
        // positions refer to that state and not to the first eight rows.
        std::function<void(QStringList&)> change;
    } changes[] = {
        {"changed in place", [](QStringList& ids) { ids[3] = QStringLiteral("k:%1").arg(3); }},
        {"taken out", [](QStringList& ids) { ids.removeAt(2); }},
        {"put in", [](QStringList& ids) { ids.insert(1, "k:new"); }},
        {"the application's identifier", [](QStringList& ids) { ids[4] = "app:a.desktop"; }},
        {"another row's identifier", [](QStringList& ids) { ids[5] = "k:0"; }},
        {"the last taken out", [](QStringList& ids) { ids.removeLast(); }},
    };
    for (const auto& c : changes) {
        c.change(changing->ids);
        ++changing->changes;
        // Compares the text; two plain character pointers would be compared by address.
        if (c.name == std::string_view("another row's identifier")) {
            // Two rows of one identifier are one: the better placed stays.
            SCOPED_TRACE(c.name);
            QStringList expected = changing->ids;
            // Row 5 now repeats the identifier of row 0, so one of the two has to go and the list
            // is one shorter than the source's.
            expected.removeAt(5);
            expected.sort();
            EXPECT_EQ(found(), expected);
            // Gives the row an identifier of its own again, with a new revision, because
            // expectRows() counts on the source's identifiers being different.
            changing->ids[5] = "k:5";
            ++changing->changes;
        }
        expectRows(c.name);
    }
}
