#include "Services/Launcher/LauncherModel.h"
#include "Core/CandidateIdentifier.h"
#include "Core/NaturalLanguageParser.h"
#include "Core/QuorlinJson.h"
#include "Core/SharedCommandPolicy.h"
#include "Core/WebAddressRule.h"
#include "Core/WebsiteJson.h"
#include "Models/AppSettings.h"
#include "Models/LauncherActionText.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/ClipboardStore.h"
#include "Services/DraftStore.h"
#include "Services/Launcher/CoordinatorLauncherSearch.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowExecutor.h"
#include "Services/WorkflowStore.h"
#include "Support/Eventually.h"
#include "Support/FakeLauncherSideEffects.h"
#include "Support/FakeUserDefaults.h"
#include "Support/FakeWorkflowEnvironment.h"
#include "Support/FixedClock.h"
#include "Support/LauncherStoresTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

namespace A = CandidateActions;

SearchCandidate modelRow(const QString& id, CandidateAction action = A::None{},
                         CandidateKind kind = CandidateKind::application, const QString& title = QString())
{
    SearchCandidate candidate;
    candidate.id = id;
    candidate.title = title.isEmpty() ? id : title;
    candidate.kind = kind;
    candidate.action = std::move(action);
    return candidate;
}

// Answers fixed lists, and counts how often it was asked (the empty-query list apart).
class StubSearch : public LauncherSearching {
public:
    QHash<QString, QList<SearchCandidate>> byQuery;
    QHash<QString, QList<SearchCandidate>> byTag;
    int emptyQueryAsks = 0;
    int asks = 0;

    QList<SearchCandidate> localCandidates(const QString& query) override
    {
        emptyQueryAsks += query.isEmpty() ? 1 : 0;
        ++asks;
        return byQuery.value(query);
    }
    QList<SearchCandidate> taggedCandidates(const QString& tag) override { return byTag.value(tag); }
};

class LauncherModelTest : public LauncherStoresTest {
protected:
    LauncherModel& model()
    {
        if (!m_model) {
            m_model = std::make_unique<LauncherModel>(LauncherModel::Services{
                m_settings, m_usage, m_workflows, m_clipboard, m_history, m_draft, &m_activity, m_search,
                LauncherServiceComposition{m_effects, nullptr, nullptr}, m_clock.clock(), m_executor,
                [](const QString& path) { return path.contains("terminal"); }});
            QObject::connect(m_model.get(), &LauncherModel::dismissRequested, [this] { ++m_dismissals; });
            QObject::connect(m_model.get(), &LauncherModel::settingsRequested, [this] { ++m_settingsShown; });
        }
        return *m_model;
    }
    // The model's services over the real search coordinator.
    LauncherModel::Services servicesOver(SearchCoordinator& coordinator)
    {
        return launcherServices(std::make_shared<CoordinatorLauncherSearch>(coordinator),
                                LauncherServiceComposition{m_effects, nullptr, nullptr}, nullptr,
                                &m_activity);
    }
    qint64 uses(const QString& id) const { return m_usage.records().value(id).count; }
    QStringList actingCalls() const
    {
        QStringList calls = m_effects->calls;
        calls.removeAll("capture");
        return calls;
    }

    UsageActivityStore m_activity{m_settings, m_home.dataFolder(), m_clock.clock()};
    std::shared_ptr<StubSearch> m_search = std::make_shared<StubSearch>();
    FakeWorkflowEnvironment m_system;
    std::shared_ptr<WorkflowExecutor> m_executor; // set by a test before the model is made
    std::unique_ptr<LauncherModel> m_model;
    int m_dismissals = 0;
    int m_settingsShown = 0;
};

const QString kCopiedOnly =
    "コピーしました。直接貼り付けるには 設定 ＞ 基本 ＞ 他のアプリへのキー操作 で許可してください。";

TEST_F(LauncherModelTest, TheUseIsRecordedBeforeTheActionAndStaysWhenTheUserDeclines)
{
    const SearchCandidate site =
        modelRow("website:1", A::OpenWeb{QUrl("https://example.com/")}, CandidateKind::website, "Example");
    model().setQuery("exa");
    bool recordedFirst = false;
    m_effects->onCall = [&](const QString&) {
        recordedFirst =
            uses("website:1") == 1 && m_history.items().size() == 1 && m_activity.buckets().size() == 1;
    };
    m_effects->confirmAnswer = false;
    model().execute(site);

    EXPECT_TRUE(recordedFirst);
    EXPECT_EQ(actingCalls(), QStringList{"confirm Webページを開きますか？"});
    EXPECT_EQ(m_dismissals, 0);
    EXPECT_EQ(model().statusMessage(), std::nullopt);
    EXPECT_EQ(m_usage.records().value("website:1").queryCounts.size(), 1);
    EXPECT_EQ(m_history.items().at(0).input, "exa");
    EXPECT_EQ(m_history.items().at(0).actionTitle, "Example");
    EXPECT_EQ(m_history.items().at(0).actionKind, "Web");
}

TEST_F(LauncherModelTest, QuittingAsksTheListedProcessRecordsNothingAndRefreshesOnlyUnderTheSameText)
{
    model().setQuery("終了");
    model().execute(modelRow("quit:42", A::QuitApplication{42, "Editor", 1234, "/usr/bin/editor"}));
    EXPECT_EQ(m_effects->quits, QList<qint32>{42});
    EXPECT_TRUE(m_usage.records().isEmpty());
    EXPECT_TRUE(m_history.items().isEmpty());
    EXPECT_TRUE(m_activity.buckets().isEmpty());
    EXPECT_EQ(model().statusMessage(), "Editorに終了を頼みました");
    const int scans = m_effects->runningScans;
    ASSERT_TRUE(eventually([&] { return m_effects->runningScans > scans; }));
    EXPECT_EQ(m_effects->runningScans, scans + 1);

    // Typing before the pause ends: no refresh of its own.
    model().execute(modelRow("quit:42", A::QuitApplication{42, "Editor", 0, QString()}));
    model().setQuery("終了 e");
    const int typed = m_effects->runningScans;
    ASSERT_TRUE(afterTimersDueWithin(LauncherModel::quitRefreshDelayMs + 200));
    EXPECT_EQ(m_effects->runningScans, typed);

    m_effects->quitAnswer = false;
    m_settings.setAppLanguage(AppLanguage::english);
    model().execute(modelRow("quit:43", A::QuitApplication{43, "Gone", 0, QString()}));
    EXPECT_EQ(model().statusMessage(), "Couldn’t quit Gone");
    EXPECT_TRUE(LauncherActionTexts::isInKeyOrder());
}

TEST_F(LauncherModelTest, ARowFindsItsRunningApplicationByLocationAndRestartsIt)
{
    RunningApplicationSnapshot editor{
        42,
        "Editor",
        "org.example.Editor.desktop",
        QUrl::fromLocalFile("/usr/share/applications/org.example.Editor.desktop"),
        0,
        QString()};
    // What a listing of this program looks like: its desktop entry's file name, never the bundle
    // identifier.
    RunningApplicationSnapshot own{qint32(QCoreApplication::applicationPid()),
                                   "Quorlin",
                                   QString("quorlin.desktop"),
                                   QUrl::fromLocalFile("/home/u/.local/share/applications/quorlin.desktop"),
                                   0,
                                   "/usr/bin/quorlin"};
    m_effects->running = {editor, own};
    model().refresh();
    const auto application = [](const QString& path) {
        return modelRow("app:" + path, A::OpenApplication{QUrl::fromLocalFile(path)});
    };
    // Letter case and a trailing "/" do not matter; this program itself is never offered.
    EXPECT_EQ(model().runningApplication(application("/usr/share/applications/ORG.example.Editor.desktop/")),
              editor);
    EXPECT_EQ(model().runningApplication(application("/home/u/.local/share/applications/quorlin.desktop")),
              std::nullopt);
    EXPECT_EQ(model().runningApplication(application("/usr/share/applications/other.desktop")), std::nullopt);

    model().restartRunningApplication(application("/usr/share/applications/org.example.Editor.desktop"));
    EXPECT_EQ(m_effects->restarts, QList<qint32>{42});
    EXPECT_EQ(model().statusMessage(), "Editorを再起動しました");
    m_effects->restartAnswer = false;
    model().restartRunningApplication(application("/usr/share/applications/org.example.Editor.desktop"));
    EXPECT_EQ(model().statusMessage(),
              "Editorが終了しなかったため、再起動しませんでした（保存の確認でキャンセルした場合など）");
}

TEST_F(LauncherModelTest, HistoryTakesAtMostAHundredThousandCharactersAndNoSecrets)
{
    const SearchCandidate app = modelRow("app:editor.desktop");
    model().execute(app, QString(100'000, QChar(u'あ')) + "  ");
    EXPECT_EQ(m_history.items().size(), 1);
    model().execute(app, QString(100'001, QChar(u'あ')));
    model().execute(app, "password=hunter2");
    model().execute(app, QString()); // a dock item records under the empty text
    EXPECT_EQ(m_history.items().size(), 1);
    EXPECT_EQ(uses("app:editor.desktop"), 4);
}

TEST_F(LauncherModelTest, EveryActionEndsWithItsPanelAndStatusOutcome)
{
    const QUrl entry = QUrl::fromLocalFile("/usr/share/applications/editor.desktop");
    const QUrl file = QUrl::fromLocalFile("/home/u/report.pdf");
    struct Case {
        const char* name;
        CandidateAction action;
        AppSettings::ExternalActionPolicy policy;
        LauncherTextInsertionOutcome insertion;
        QStringList calls;
        bool hides;
        std::optional<QString> status;
    };
    using P = AppSettings::ExternalActionPolicy;
    using O = LauncherTextInsertionOutcome;
    const Case cases[] = {
        {"open application",
         A::OpenApplication{entry},
         P::askEveryTime,
         O::pasted,
         {"open " + entry.toString()},
         true,
         {}},
        {"open file", A::OpenFile{file}, P::askEveryTime, O::pasted, {"open " + file.toString()}, true, {}},
        {"reveal", A::Reveal{file}, P::askEveryTime, O::pasted, {"reveal " + file.toString()}, true, {}},
        {"copy",
         A::CopyText{"abc"},
         P::askEveryTime,
         O::pasted,
         {"copy abc"},
         false,
         "クリップボードへコピーしました"},
        {"insert pasted", A::InsertText{"hi"}, P::askEveryTime, O::pasted, {"insert hi"}, true, {}},
        {"insert copied only",
         A::InsertText{"hi"},
         P::askEveryTime,
         O::copiedOnly,
         {"insert hi"},
         false,
         kCopiedOnly},
        {"web search asked",
         A::Google{"a&b"},
         P::askEveryTime,
         O::pasted,
         {"confirm Googleで検索しますか？", "openWith https://www.google.com/search?q=a%26b"},
         true,
         {}},
        {"web search direct",
         A::Google{"a&b"},
         P::executeDirectly,
         O::pasted,
         {"openWith https://www.google.com/search?q=a%26b"},
         true,
         {}},
        {"AI search",
         A::AISearch{"why"},
         P::askEveryTime,
         O::pasted,
         {"confirm ChatGPTで検索しますか？", "openWith https://chatgpt.com/?q=why"},
         true,
         {}},
        {"web page direct",
         A::OpenWeb{QUrl("https://example.com/")},
         P::executeDirectly,
         O::pasted,
         {"open https://example.com/"},
         true,
         {}},
        {"clear clipboard history",
         A::ClearClipboardHistory{},
         P::askEveryTime,
         O::pasted,
         {"confirm クリップボード履歴を消去しますか？"},
         false,
         "クリップボード履歴を消去しました"},
        {"snippet draft", A::CreateSnippet{}, P::askEveryTime, O::pasted, {}, false, {}},
        {"nothing", A::None{}, P::askEveryTime, O::pasted, {}, false, {}},
        {"relay", A::RelayToApplication{}, P::askEveryTime, O::pasted, {}, false, {}},
        {"Notion", A::AppendToNotion{"x"}, P::askEveryTime, O::pasted, {}, false, {}},
        {"Apple Notes", A::CreateAppleNote{"x"}, P::askEveryTime, O::pasted, {}, false, {}},
        {"reminder", A::CreateReminder{}, P::askEveryTime, O::pasted, {}, false, {}},
        {"event", A::CreateCalendarEvent{}, P::askEveryTime, O::pasted, {}, false, {}},
        {"command run", A::RunWorkflow{}, P::askEveryTime, O::pasted, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_effects->calls.clear();
        m_effects->insertionOutcome = c.insertion;
        m_settings.setWebExecutionPolicy(c.policy);
        m_dismissals = 0;
        model().setQuery("q");
        model().queryDidChange(); // clears the status line
        model().execute(modelRow("app:x", c.action));
        EXPECT_EQ(actingCalls(), c.calls);
        EXPECT_EQ(m_dismissals, c.hides ? 1 : 0);
        EXPECT_EQ(model().statusMessage(), c.status);
    }
    EXPECT_EQ(m_effects->openedWith.at(0).second, std::nullopt);
}

TEST_F(LauncherModelTest, SearchesOpenInThePreferredBrowserAndSettingsUseTheCallback)
{
    m_settings.setWebExecutionPolicy(AppSettings::ExternalActionPolicy::executeDirectly);
    m_settings.setPreferredSearchBrowserPath("  /usr/share/applications/firefox.desktop \n");
    model().execute(modelRow("web:google", A::Google{"x"}));
    ASSERT_EQ(m_effects->openedWith.size(), 1);
    EXPECT_EQ(m_effects->openedWith.at(0).second,
              QUrl::fromLocalFile("/usr/share/applications/firefox.desktop"));

    model().execute(modelRow("settings", A::ShowSettings{}));
    EXPECT_EQ(m_settingsShown, 1);
}

TEST_F(LauncherModelTest, ASearchWithoutAnAddressKeepsThePanelAndSaysSo)
{
    m_settings.setSearchEngine(static_cast<SearchEngine>(42));
    model().execute(modelRow("web:google", A::Google{"x"}));
    EXPECT_TRUE(actingCalls().isEmpty());
    EXPECT_EQ(m_dismissals, 0);
    EXPECT_EQ(model().statusMessage(), LauncherModel::searchAddressFailureMessage(AppLanguage::japanese));
    m_settings.setAppLanguage(AppLanguage::english);
    model().execute(modelRow("web:google", A::Google{"x"}));
    EXPECT_EQ(model().statusMessage(), "Couldn’t make a search address from this text.");
}

TEST_F(LauncherModelTest, CreatingACommandAsksThenSavesIt)
{
    WorkflowDefinition command = WorkflowStore::initialCommands().first();
    command.id = "user.test";
    command.description = "調べる";
    ASSERT_EQ(WorkflowStore::validate(command), std::nullopt);
    const auto stored = [&] {
        return std::count_if(m_workflows.workflows().cbegin(), m_workflows.workflows().cend(),
                             [](const WorkflowDefinition& w) { return w.id == "user.test"; });
    };
    m_effects->confirmAnswer = false;
    model().execute(modelRow("intent:create-workflow", A::CreateWorkflow{command}));
    EXPECT_EQ(stored(), 0);
    ASSERT_EQ(m_effects->alerts.size(), 1);
    EXPECT_EQ(m_effects->alerts.at(0).title, "このコマンドを作成しますか？");
    EXPECT_EQ(m_effects->alerts.at(0).detail, "キーワード: " + command.keywords.join(", ") + "\n調べる");

    m_effects->confirmAnswer = true;
    model().execute(modelRow("intent:create-workflow", A::CreateWorkflow{command}));
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(model().statusMessage(), "コマンドを保存しました");

    command.name.clear(); // no longer a valid command: the store's own words
    model().execute(modelRow("intent:create-workflow", A::CreateWorkflow{command}));
    EXPECT_EQ(model().statusMessage(), m_workflows.add(command)->errorDescription(AppLanguage::japanese));
}

// The use is recorded before the command is refused for the user and password in its address; what
// was typed stays out of every file all the same: no query in the usage, no history item, no draft.
TEST_F(LauncherModelTest, ACommandRefusedForAPasswordInItsAddressLeavesTheTypedTextInNoFile)
{
    m_settings.setDraftRetentionEnabled(true);
    m_effects->confirmAnswer = true;
    const QString typedForms[] = {
        "workflow P | pr | https:user:secret@wiki.example/?q={query}",
        "workflow P | pr | https://user:secret@wiki.example/?q={query}",
        u"workflow P | pr | \u3000HTTPS://USER:SECRET@wiki.example/?q={query}"_qs,
    };
    for (const QString& typed : typedForms) {
        const std::optional<WorkflowDefinition> command = NaturalLanguageParser::workflow(typed);
        ASSERT_TRUE(command) << typed.toStdString();
        model().queryEdited(typed);
        model().flushDraft();
        model().execute(modelRow("intent:create-workflow", A::CreateWorkflow{*command}));
        EXPECT_EQ(model().statusMessage(), WebAddressRule::credentialsRefusal("P", AppLanguage::japanese));
    }
    EXPECT_EQ(uses("intent:create-workflow"), 3);
    EXPECT_TRUE(m_usage.records().value("intent:create-workflow").queryCounts.isEmpty());
    EXPECT_TRUE(m_history.items().isEmpty());
    EXPECT_EQ(m_draft.text(), "");
    m_usage.flushPendingWrites();
    EXPECT_FALSE(readWholeFile(m_home.dataFolder() + "/usage.json").toLower().contains("secret"));
}

TEST_F(LauncherModelTest, SelectionWrapsAtBothEndsAndIgnoresRowsOutsideTheList)
{
    model().moveSelection(1);
    EXPECT_EQ(model().selectedIndex(), 0); // empty list

    m_search->byQuery.insert("a", {modelRow("app:1"), modelRow("app:2"), modelRow("app:3")});
    model().setQuery("a");
    model().queryDidChange();
    model().moveSelection(-1);
    EXPECT_EQ(model().selectedIndex(), 2);
    model().moveSelection(1);
    EXPECT_EQ(model().selectedIndex(), 0);
    model().select(5);
    model().select(-1);
    EXPECT_EQ(model().selectedIndex(), 0);
    model().select(1);
    model().executeSelected();
    EXPECT_EQ(uses("app:2"), 1);
    EXPECT_EQ(m_usage.records().value("app:2").queryCounts.value("a"), 1);
}

TEST_F(LauncherModelTest, TheEmptyQueryListIsTitledBySection)
{
    m_settings.setRecentItemLimit(1);
    m_usage.record("app:recent", "r", m_clock.now());
    m_usage.togglePinned("app:pinned");
    m_usage.togglePinned("app:recent"); // shown as recent, so not again as pinned
    m_search->byQuery.insert(
        "", {modelRow("app:recent"), modelRow("app:pinned"), modelRow("app:other"), modelRow("app:more")});
    m_search->byQuery.insert("x", {modelRow("app:recent")});
    model().refresh();

    const std::optional<QString> expected[] = {"最近使った項目", "ピン留め", "おすすめ", std::nullopt};
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(model().initialSectionTitle(i), expected[i]) << i;
    }
    EXPECT_EQ(model().initialSectionTitle(4), std::nullopt);

    m_usage.togglePinned("app:pinned");
    model().refresh();
    EXPECT_EQ(model().initialSectionTitle(1), "おすすめ");

    model().setQuery("x");
    EXPECT_EQ(model().initialSectionTitle(0), std::nullopt);
}

TEST_F(LauncherModelTest, LocationsAreCopiedAsPathsOrAddressesAndOnlyFilesRevealed)
{
    const SearchCandidate site =
        modelRow("website:1", A::OpenWeb{QUrl("https://example.com/a b")}, CandidateKind::website);
    const SearchCandidate app =
        modelRow("app:editor.desktop",
                 A::OpenApplication{QUrl::fromLocalFile("/usr/share/applications/editor.desktop")});
    const SearchCandidate text = modelRow("snippet:1", A::CopyText{"x"}, CandidateKind::snippet);

    model().copyLocation(site);
    EXPECT_EQ(m_effects->copied.last(), "https://example.com/a%20b");
    EXPECT_EQ(model().statusMessage(), "URLをコピーしました");
    model().reveal(site);
    EXPECT_TRUE(m_effects->revealed.isEmpty());

    model().copyLocation(app);
    EXPECT_EQ(m_effects->copied.last(), "/usr/share/applications/editor.desktop");
    EXPECT_EQ(model().statusMessage(), "パスをコピーしました");
    model().reveal(app);
    EXPECT_EQ(m_effects->revealed,
              QList<QUrl>{QUrl::fromLocalFile("/usr/share/applications/editor.desktop")});
    EXPECT_EQ(m_dismissals, 1);

    m_effects->calls.clear();
    model().copyLocation(text);
    model().reveal(text);
    EXPECT_TRUE(m_effects->calls.isEmpty());
    EXPECT_EQ(m_dismissals, 1);
}

TEST_F(LauncherModelTest, TheEnglishInterfaceTitlesConfirmsAndReportsInEnglish)
{
    m_settings.setAppLanguage(AppLanguage::english);
    m_settings.setRecentItemLimit(1);
    m_usage.record("app:recent", "r", m_clock.now());
    m_usage.togglePinned("app:pinned");
    m_search->byQuery.insert("", {modelRow("app:recent"), modelRow("app:pinned"), modelRow("app:other")});
    model().refresh();
    EXPECT_EQ(model().initialSectionTitle(0), "Recent");
    EXPECT_EQ(model().initialSectionTitle(1), "Pinned");
    EXPECT_EQ(model().initialSectionTitle(2), "Recommended");

    m_effects->confirmAnswer = false;
    model().execute(modelRow("website:1", A::OpenWeb{QUrl("https://example.com/")}, CandidateKind::website));
    model().execute(modelRow("web:google", A::Google{"x"}, CandidateKind::webSearch));
    m_effects->confirmAnswer = true;
    model().execute(modelRow("clip", A::ClearClipboardHistory{}));
    EXPECT_EQ(actingCalls(), (QStringList{"confirm Open this web page?", "confirm Search with Google?",
                                          "confirm Clear the clipboard history?"}));
    EXPECT_EQ(model().statusMessage(), "Clipboard history cleared");

    model().execute(modelRow("snippet:1", A::CopyText{"x"}, CandidateKind::snippet));
    EXPECT_EQ(model().statusMessage(), "Copied to the clipboard");
    model().copyLocation(
        modelRow("app:e", A::OpenApplication{QUrl::fromLocalFile("/usr/share/applications/e.desktop")}));
    EXPECT_EQ(model().statusMessage(), "Path copied");
    model().togglePin(modelRow("app:other"));
    EXPECT_EQ(model().statusMessage(), "Pinned “app:other”");
}

TEST_F(LauncherModelTest, PresentationRestoresTheDraftAndRecomputesTheShownRows)
{
    m_search->byQuery.insert("", {modelRow("app:recent")});
    m_search->byQuery.insert("  ", {modelRow("app:spaces")});
    m_search->byTag.insert("work", {modelRow("app:tagged")});
    model().setQuery("  ");
    model().queryDidChange();
    EXPECT_EQ(model().results().at(0).id, "app:spaces");
    EXPECT_EQ(model().presentedResults().at(0).id, "app:recent"); // spaces present the empty-query list

    m_settings.setDraftRetentionEnabled(true);
    model().flushDraft(); // the typing paused
    m_draft.save("draft", true);
    QSignalSpy presentation(&model(), &LauncherModel::presentationIDChanged);
    model().prepareForPresentation();
    EXPECT_EQ(presentation.size(), 1);
    EXPECT_EQ(m_effects->captures, 1);
    EXPECT_EQ(model().query(), "draft");
    // The rows stay those of the last presentation until refresh() runs.
    EXPECT_EQ(model().results().at(0).id, "app:spaces");
    EXPECT_EQ(model().presentedResults().at(0).id, "app:spaces");

    // Clearing an empty query does nothing, not even clear the status line.
    model().clearQuery();
    EXPECT_EQ(model().query(), "");
    model().copyLocation(modelRow("website:1", A::OpenWeb{QUrl("https://example.com/")}));
    m_draft.save("kept", true);
    model().clearQuery();
    EXPECT_EQ(model().statusMessage(), "URLをコピーしました");
    EXPECT_EQ(m_draft.text(), "kept");
}

class LauncherCommandRunTest : public LauncherModelTest {
protected:
    LauncherCommandRunTest()
    {
        m_executor = std::make_shared<WorkflowExecutor>(m_system.environment());
        m_executor->setApplicationPredicate([](const QString& path) { return path.endsWith(".desktop"); });
    }

    static WorkflowDefinition command(QList<WorkflowStep> steps, bool imported = false)
    {
        WorkflowDefinition definition;
        definition.id = "user.run";
        definition.name = "Run";
        definition.steps = std::move(steps);
        definition.importedFromFile = imported;
        return definition;
    }
    // Chooses the command's row under the query and waits for the run to end.
    void run(const WorkflowDefinition& definition, const QString& input = "猫")
    {
        model().setQuery("run " + input);
        model().execute(modelRow("workflow:" + definition.id, A::RunWorkflow{definition, input},
                                 CandidateKind::workflow));
        QElapsedTimer timer;
        timer.start();
        while (model().isWorking() && timer.elapsed() < 10'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    void waitWhileWorking()
    {
        QElapsedTimer timer;
        timer.start();
        while (model().isWorking() && timer.elapsed() < 10'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    std::optional<WorkflowExecutionSummary> summary() const
    {
        return m_history.items().isEmpty() ? std::nullopt : m_history.items().at(0).workflowSummary;
    }
};

TEST_F(LauncherCommandRunTest, ACompletedRunHidesThePanelFirstAndCountsItsTimingWarnings)
{
    QSignalSpy working(&model(), &LauncherModel::isWorkingChanged);
    run(command({{WorkflowStep::Kind::openURL, "https://example.com/?q={query}"}}));
    EXPECT_EQ(m_system.log, QStringList{"open https://example.com/?q=%E7%8C%AB"});
    EXPECT_EQ(m_dismissals, 1);
    EXPECT_EQ(working.size(), 2);
    EXPECT_EQ(model().statusMessage(), "コマンドを実行しました");
    EXPECT_EQ(summary(),
              (WorkflowExecutionSummary{WorkflowExecutionSummary::Outcome::succeeded, 1, 1, std::nullopt,
                                        std::nullopt, "Quorlin側の全操作を完了しました", 0}));

    run(command({{WorkflowStep::Kind::openURL, "https://example.com/"},
                 {WorkflowStep::Kind::keyboardShortcut, "command+l"},
                 {WorkflowStep::Kind::keyboardShortcut, "command+c"}}));
    EXPECT_EQ(model().statusMessage(), "実行しました（待機不足の警告2件）");
    EXPECT_EQ(summary()->detail, "全操作を送信しました。待機不足の警告が2件あります");
    EXPECT_EQ(summary()->timingWarningCount, 2);
}

TEST_F(LauncherCommandRunTest, AFailedStepIsSummarisedAndAnEventCommandKeepsThePanel)
{
    // Without the notes service the note step fails; the event step before it kept the panel.
    run(command(
        {{WorkflowStep::Kind::createCalendarEvent, "{query}"}, {WorkflowStep::Kind::saveAppleNote, "x"}}));
    EXPECT_EQ(m_dismissals, 0);
    ASSERT_TRUE(summary());
    EXPECT_EQ(summary()->outcome, WorkflowExecutionSummary::Outcome::failed);
    EXPECT_EQ(summary()->completedSteps, 1);
    EXPECT_EQ(summary()->failedStepIndex, 2);
    ASSERT_TRUE(model().statusMessage());
    EXPECT_TRUE(model().statusMessage()->contains(summary()->detail)); // the error in its own words
    EXPECT_FALSE(model().isWorking());
}

// A page no program opens stops the run at its step, and as the panel has gone the failure is said
// in an alert; the history records the step failed, never done.
TEST_F(LauncherCommandRunTest, APageNoProgramOpensIsAFailedStepSaidInAnAlert)
{
    m_system.openSucceeds = false;
    run(command({{WorkflowStep::Kind::openURL, "https://chatgpt.com/"}, {WorkflowStep::Kind::wait, "1"}}));
    EXPECT_EQ(m_dismissals, 1);
    ASSERT_TRUE(summary());
    EXPECT_EQ(summary()->outcome, WorkflowExecutionSummary::Outcome::failed);
    EXPECT_EQ(summary()->failedStepIndex, 1);
    EXPECT_EQ(summary()->failedStepTitle, "Webページを開く");
    const QString said = "1番目「Webページを開く」で停止しました。" +
                         WorkflowStepError(WorkflowStepError::Code::fileNoSuchFile).errorDescription();
    EXPECT_EQ(model().statusMessage(), said);
    ASSERT_EQ(m_effects->alerts.size(), 1);
    EXPECT_EQ(m_effects->alerts.at(0).kind, "failure");
    EXPECT_EQ(m_effects->alerts.at(0).title, "コマンドが途中で止まりました");
    EXPECT_EQ(m_effects->alerts.at(0).detail, said);
}

TEST_F(LauncherCommandRunTest, AFailedStepSpeaksTheInterfaceLanguageWhileTheHistoryKeepsItsJapanese)
{
    m_settings.setAppLanguage(AppLanguage::english);
    run(command({{WorkflowStep::Kind::saveAppleNote, "x"}}));
    ASSERT_TRUE(summary());
    EXPECT_EQ(summary()->failedStepTitle, "Appleメモに保存");
    EXPECT_EQ(summary()->detail, "「Appleメモに保存」を実行できませんでした。");
    EXPECT_EQ(model().statusMessage(),
              "Stopped at step 1, “Save to Apple Notes”. Couldn’t run “Save to Apple Notes”.");
}

TEST_F(LauncherCommandRunTest, AWebSearchStepOpensTheChosenEngineInTheChosenBrowser)
{
    m_settings.setSearchEngine(SearchEngine::duckDuckGo);
    m_settings.setPreferredSearchBrowserPath("/usr/share/applications/web.desktop");
    run(command({{WorkflowStep::Kind::googleSearch, "{query}"}}));
    ASSERT_EQ(m_effects->openedWith.size(), 1);
    EXPECT_TRUE(
        m_effects->openedWith.at(0).first.toString(QUrl::FullyEncoded).startsWith("https://duckduckgo.com/"));
    EXPECT_TRUE(m_effects->openedWith.at(0).first.toString(QUrl::FullyEncoded).contains("%E7%8C%AB"));
    EXPECT_EQ(m_effects->openedWith.at(0).second, QUrl::fromLocalFile("/usr/share/applications/web.desktop"));
    EXPECT_EQ(summary()->outcome, WorkflowExecutionSummary::Outcome::succeeded);

    // A browser that would not start fails the step instead of reporting success.
    m_effects->openWithAnswer = false;
    run(command({{WorkflowStep::Kind::googleSearch, "{query}"}}));
    EXPECT_EQ(summary()->outcome, WorkflowExecutionSummary::Outcome::failed);
}

TEST_F(LauncherCommandRunTest, ReminderAndEventStepsOpenTheirEditorsWithTheReadDateAndTitle)
{
    // The fixed clock says 2026-06-11 10:20 in Tokyo.
    const QTimeZone tokyo("Asia/Tokyo");
    m_effects->preferences = {{"preferredReminderListTitle", "家"}, {"preferredCalendarTitle", "仕事"}};
    run(command({{WorkflowStep::Kind::createReminder, "{query}"}}), "明日 牛乳を買う");
    ASSERT_TRUE(model().pendingReminderEdit());
    EXPECT_EQ(model().pendingReminderEdit()->title, "牛乳を買う");
    EXPECT_TRUE(model().pendingReminderEdit()->hasDueDate);
    EXPECT_TRUE(model().pendingReminderEdit()->isAllDay);
    EXPECT_EQ(model().pendingReminderEdit()->dueDate.toTimeZone(tokyo).date(), QDate(2026, 6, 12));
    EXPECT_EQ(model().pendingReminderEdit()->listTitle, "家");
    EXPECT_EQ(m_dismissals, 0);

    // Nothing left once cleaned: the text as given, no due date, all day. The second draft wins.
    run(command({{WorkflowStep::Kind::createReminder, "明日 電話"},
                 {WorkflowStep::Kind::createReminder, "{query}"}}),
        "リマインダー");
    EXPECT_EQ(model().pendingReminderEdit()->title, "リマインダー");
    EXPECT_FALSE(model().pendingReminderEdit()->hasDueDate);
    EXPECT_TRUE(model().pendingReminderEdit()->isAllDay);

    run(command({{WorkflowStep::Kind::createCalendarEvent, "{query}"}}), "会議 2時間");
    ASSERT_TRUE(model().pendingCalendarEdit());
    EXPECT_EQ(model().pendingCalendarEdit()->title, "予定 会議");
    EXPECT_EQ(model().pendingCalendarEdit()->startDate.secsTo(model().pendingCalendarEdit()->endDate), 7200);
    EXPECT_EQ(model().pendingCalendarEdit()->calendarTitle, "仕事");
    EXPECT_EQ(summary()->outcome, WorkflowExecutionSummary::Outcome::succeeded);
}

TEST_F(LauncherCommandRunTest, AGlobalShortcutRunsTheCommandWithTheClipboardOnlyWhenItAsksForText)
{
    m_effects->clipboard = "  猫  ";
    model().runWorkflowFromGlobalShortcut(
        command({{WorkflowStep::Kind::openURL, "https://example.com/?q={query}"}}));
    waitWhileWorking();
    EXPECT_EQ(m_system.log, QStringList{"open https://example.com/?q=%E7%8C%AB"});
    EXPECT_EQ(uses("workflow:user.run"), 1);

    m_system.log.clear();
    WorkflowDefinition stored = command({{WorkflowStep::Kind::copyText, "fixed"}});
    stored.id = "user.fixed";
    stored.keywords = {"fixed"};
    ASSERT_EQ(m_workflows.add(stored), std::nullopt);
    EXPECT_TRUE(model().runWorkflowFromGlobalShortcut(QString("user.fixed")));
    waitWhileWorking();
    EXPECT_EQ(m_system.log, QStringList{"copy fixed"});
    EXPECT_FALSE(model().runWorkflowFromGlobalShortcut(QString("user.deleted")));
}

// The clipboard's text comes over without the model waiting for it: the command runs once it is
// here, with it.
TEST_F(LauncherCommandRunTest, AGlobalShortcutsCommandRunsOnceTheClipboardsTextIsHere)
{
    m_effects->holdClipboardRead = true;
    model().runWorkflowFromGlobalShortcut(
        command({{WorkflowStep::Kind::openURL, "https://example.com/?q={query}"}}));
    ASSERT_TRUE(m_effects->clipboardRead);
    waitWhileWorking();
    EXPECT_EQ(m_system.log, QStringList());
    EXPECT_EQ(uses("workflow:user.run"), 0);
    std::exchange(m_effects->clipboardRead,
                  nullptr)({ClipboardTextReader::Outcome::text, QStringLiteral(" 犬 ")});
    waitWhileWorking();
    EXPECT_EQ(m_system.log, QStringList{"open https://example.com/?q=%E7%8A%AC"});
    EXPECT_EQ(uses("workflow:user.run"), 1);
    EXPECT_TRUE(m_effects->alerts.isEmpty());

    // A holder that went quiet once the read began: the command never runs, and the user is told.
    m_system.log.clear();
    model().runWorkflowFromGlobalShortcut(
        command({{WorkflowStep::Kind::openURL, "https://example.com/?q={query}"}}));
    ASSERT_TRUE(m_effects->clipboardRead);
    std::exchange(m_effects->clipboardRead, nullptr)({ClipboardTextReader::Outcome::noAnswer, QString()});
    waitWhileWorking();
    EXPECT_EQ(m_system.log, QStringList());
    EXPECT_EQ(uses("workflow:user.run"), 1);
    ASSERT_EQ(m_effects->alerts.size(), 1);
    EXPECT_EQ(m_effects->alerts.at(0).kind, "failure");
}

// What became of the clipboard's read decides whether a global shortcut's command runs: a holder
// that did not answer or went away mid-transfer stops it with the reason in an alert (the panel is
// not in view); unreadable bytes run as pasted; an empty clipboard runs with an empty input, as
// it always has.
TEST_F(LauncherCommandRunTest, AGlobalShortcutsCommandRunsOnlyWithTheClipboardsWholeText)
{
    using Outcome = ClipboardTextReader::Outcome;
    struct Case {
        Outcome outcome;
        QString clipboard;
        AppLanguage::Value language;
        QStringList opened;   // empty: the command did not run
        QString failure;      // the alert's detail, empty: no alert
        QString failureTitle; // the alert's title
    };
    const QList<Case> cases = {
        {Outcome::noAnswer,
         "",
         AppLanguage::japanese,
         {},
         "クリップボードを持つアプリが時間内に応答しなかったため、入力にするテキストを受け取れませんでした。",
         "「Run」を実行しませんでした"},
        {Outcome::ownerGone,
         "",
         AppLanguage::japanese,
         {},
         "クリップボードを持つアプリが受け渡しの途中で終了したため、入力にするテキストを受け取れませんでした"
         "。",
         "「Run」を実行しませんでした"},
        {Outcome::noAnswer,
         "",
         AppLanguage::english,
         {},
         "The app holding the clipboard didn’t respond in time, so its text couldn’t be taken as the input.",
         "Didn’t Run “Run”"},
        {Outcome::ownerGone,
         "",
         AppLanguage::english,
         {},
         "The app holding the clipboard quit while handing it over, so its text couldn’t be taken as the "
         "input.",
         "Didn’t Run “Run”"},
        {Outcome::textWithUnreadableBytes,
         QString::fromUtf8(" 猫\xEF\xBF\xBD "),
         AppLanguage::japanese,
         {"open https://example.com/?q=%E7%8C%AB%EF%BF%BD"},
         "",
         ""},
        {Outcome::nothing, "", AppLanguage::japanese, {"open https://example.com/?q="}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.outcome) << " " << int(c.language));
        m_settings.setAppLanguage(c.language);
        m_system.log.clear();
        m_effects->alerts.clear();
        m_effects->clipboard = c.clipboard;
        m_effects->clipboardOutcome = c.outcome;
        model().runWorkflowFromGlobalShortcut(
            command({{WorkflowStep::Kind::openURL, "https://example.com/?q={query}"}}));
        waitWhileWorking();
        EXPECT_EQ(m_system.log, c.opened);
        if (c.failure.isEmpty()) {
            EXPECT_TRUE(m_effects->alerts.isEmpty());
            continue;
        }
        ASSERT_EQ(m_effects->alerts.size(), 1);
        EXPECT_EQ(m_effects->alerts.at(0).kind, "failure");
        EXPECT_EQ(m_effects->alerts.at(0).title, c.failureTitle);
        EXPECT_EQ(m_effects->alerts.at(0).detail, c.failure);
        EXPECT_EQ(model().statusMessage(), c.failure);
    }
}

TEST_F(LauncherCommandRunTest, APreflightFailureStopsBeforeAnythingRuns)
{
    m_system.trusted = false;
    run(command({{WorkflowStep::Kind::pasteText, "{query}"}}));
    EXPECT_EQ(m_dismissals, 0);
    EXPECT_FALSE(model().isWorking());
    ASSERT_TRUE(summary());
    EXPECT_EQ(summary()->failedStepTitle, QString("実行前チェック"));
    EXPECT_EQ(model().statusMessage(), summary()->detail);
}

TEST_F(LauncherCommandRunTest, SecretLookingInputIsPastedOnlyAfterConfirmation)
{
    m_effects->confirmAnswer = false;
    run(command({{WorkflowStep::Kind::pasteText, "{query}"}}), "password=hunter2");
    EXPECT_EQ(actingCalls(),
              QStringList{"confirm 秘密情報の可能性があります。このコマンドで貼り付けますか？"});
    EXPECT_TRUE(m_system.log.isEmpty());
    EXPECT_EQ(uses("workflow:user.run"), 1);
}

// The question waits without holding the program: the run goes on from its answer, with what was
// chosen, and a model that went meanwhile runs nothing.
TEST_F(LauncherCommandRunTest, ACommandRunsOnlyOnceItsWaitingQuestionIsAnswered)
{
    m_effects->holdConfirm = true;
    const WorkflowDefinition paste = command({{WorkflowStep::Kind::pasteText, "{query}"}});
    model().setQuery("run password=hunter2");
    model().execute(
        modelRow("workflow:user.run", A::RunWorkflow{paste, "password=hunter2"}, CandidateKind::workflow));
    ASSERT_TRUE(m_effects->heldConfirm);
    EXPECT_FALSE(model().isWorking());
    model().setQuery("something else");
    EXPECT_TRUE(m_system.log.isEmpty());
    std::exchange(m_effects->heldConfirm, nullptr)(true);
    waitWhileWorking();
    EXPECT_TRUE(m_system.log.contains("paste-copy password=hunter2"))
        << m_system.log.join(", ").toStdString();

    m_system.log.clear();
    model().execute(
        modelRow("workflow:user.run", A::RunWorkflow{paste, "password=hunter2"}, CandidateKind::workflow));
    ASSERT_TRUE(m_effects->heldConfirm);
    m_model.reset();
    std::exchange(m_effects->heldConfirm, nullptr)(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_system.log.isEmpty());
}

TEST_F(LauncherCommandRunTest, SharedCommandsAreHeldToTheirRules)
{
    // Breaking a rule: never runs, even when approved before.
    WorkflowDefinition script = command({{WorkflowStep::Kind::runApprovedScript, "tool.sh"}}, true);
    script.importApprovedDigest = SharedCommandPolicy::approvalDigest(script);
    run(script);
    ASSERT_EQ(m_effects->alerts.size(), 1);
    EXPECT_EQ(m_effects->alerts.at(0).kind, "failure");
    EXPECT_EQ(m_effects->alerts.at(0).title, "安全のため、読み込んだコマンドを実行しませんでした");
    EXPECT_EQ(model().statusMessage(), m_effects->alerts.at(0).detail);
    EXPECT_EQ(summary()->failedStepTitle, QString("共有コマンドの安全確認"));
    EXPECT_TRUE(m_system.log.isEmpty());

    // Not approved yet: the review decides; declining ends silently.
    const WorkflowDefinition page = command({{WorkflowStep::Kind::openURL, "https://example.com/"}}, true);
    m_effects->reviewAnswer = false;
    run(page);
    EXPECT_EQ(m_effects->alerts.last().kind, "review");
    EXPECT_EQ(m_effects->alerts.last().title,
              "読み込んだコマンドを初めて実行します。この手順で実行しますか？");
    EXPECT_TRUE(m_system.log.isEmpty());
    EXPECT_EQ(summary(), std::nullopt);

    // Approved with the very steps: runs without asking.
    WorkflowDefinition approved = page;
    approved.importApprovedDigest = SharedCommandPolicy::approvalDigest(page);
    const qsizetype alerts = m_effects->alerts.size();
    run(approved);
    EXPECT_EQ(m_effects->alerts.size(), alerts);
    EXPECT_EQ(m_system.log, QStringList{"open https://example.com/"});
}

TEST_F(LauncherCommandRunTest, InTheEnglishInterfaceTheHistoryKeepsASharedCommandsDetailInJapanese)
{
    m_settings.setAppLanguage(AppLanguage::english);
    const auto isTerminal = [](const QString& path) { return path.contains("terminal"); };
    WorkflowDefinition script = command({{WorkflowStep::Kind::runApprovedScript, "tool.sh"}}, true);
    script.importApprovedDigest = SharedCommandPolicy::approvalDigest(script);
    run(script);
    const SharedCommandPolicy::Violation violation =
        SharedCommandPolicy::violations(script, isTerminal).first();
    EXPECT_EQ(model().statusMessage(),
              SharedCommandPolicy::blockedRunDetail(violation, AppLanguage::english));
    EXPECT_EQ(summary()->detail, SharedCommandPolicy::blockedRunDetail(violation, AppLanguage::japanese));

    // Stopped before its paste step: the line speaks English, the history keeps Japanese.
    WorkflowDefinition paste = command(
        {{WorkflowStep::Kind::openURL, "https://example.com/"}, {WorkflowStep::Kind::pasteText, "{query}"}},
        true);
    paste.importApprovedDigest = SharedCommandPolicy::approvalDigest(paste);
    run(paste);
    EXPECT_EQ(model().statusMessage(),
              SharedCommandPolicy::stoppedBeforeInputMessage(2, true, AppLanguage::english));
    EXPECT_EQ(summary()->detail,
              SharedCommandPolicy::stoppedBeforeInputMessage(2, true, AppLanguage::japanese));
}

} // namespace

namespace {

// The model over the real search coordinator: typing finds an installed application and Return
// starts it.
TEST_F(LauncherModelTest, TypingFindsAnApplicationThroughTheCoordinatorAndReturnOpensIt)
{
    const QUrl entry = QUrl::fromLocalFile("/usr/share/applications/org.example.Editor.desktop");
    SearchCoordinator coordinator(m_settings, m_usage, &m_workflows, nullptr, nullptr, nullptr, nullptr,
                                  {IndexedApplication("Text Editor", "org.example.Editor.desktop", entry)},
                                  m_clock.clock());
    LauncherModel launcher(servicesOver(coordinator));
    launcher.setQuery("text ed");
    launcher.queryDidChange();
    ASSERT_FALSE(launcher.presentedResults().isEmpty());
    EXPECT_EQ(launcher.presentedResults().at(0).id, "app:org.example.Editor.desktop");
    launcher.executeSelected();
    EXPECT_EQ(m_effects->opened, QList<QUrl>{entry});
    EXPECT_EQ(m_usage.records().value("app:org.example.Editor.desktop").count, 1);
    EXPECT_EQ(m_activity.buckets().size(), 1);
}

// The registered sites read on a thread of their own at start: a text typed meanwhile shows what
// the other kinds give, and the model says rows are pending (the panel says so); once the sites
// are in, that text is searched again and shows them (and the application named as a site with
// that site's aliases), and so does the empty-query list.
TEST_F(LauncherModelTest, TextTypedWhileTheSitesAreReadShowsThemOnceTheyAreIn)
{
    RegisteredWebsite site;
    site.id = QUuid::createUuid();
    site.name = "Zebra Docs";
    site.urlString = "https://zebra.example/";
    site.aliases = {"qx"};
    const QString path = m_home.dataFolder() + "/websites.json";
    m_home.writeFile(".local/share/Quorlin Public/websites.json",
                     QuorlinJson::encode(WebsiteJson::encodeWebsites({site})));
    WebsiteStore::setBackgroundReadBytes(0);
    const auto restore =
        qScopeGuard([] { WebsiteStore::setBackgroundReadBytes(WebsiteStore::kBackgroundReadBytes); });
    WebsiteStore store(path);
    const QString application = "app:org.example.Zebra.desktop";
    SearchCoordinator coordinator(
        m_settings, m_usage, &m_workflows, nullptr, &store, nullptr, nullptr,
        {IndexedApplication("Zebra Docs", "org.example.Zebra.desktop",
                            QUrl::fromLocalFile("/usr/share/applications/org.example.Zebra.desktop"))},
        m_clock.clock());
    LauncherModel launcher(servicesOver(coordinator));
    const QString siteID = CandidateIdentifier::website(site.id);
    const auto shows = [&](const QString& id) {
        const QList<SearchCandidate>& rows = launcher.presentedResults();
        return std::any_of(rows.cbegin(), rows.cend(),
                           [&](const SearchCandidate& row) { return row.id == id; });
    };
    const auto showsSite = [&] { return shows(siteID); };
    QSignalSpy pending(&launcher, &LauncherModel::rowsPendingChanged);
    EXPECT_TRUE(launcher.rowsPending());
    launcher.setQuery("qx");
    launcher.queryDidChange();
    EXPECT_FALSE(showsSite());
    EXPECT_FALSE(shows(application));
    EXPECT_TRUE(launcher.rowsPending()) << "rows without the sites are shown as final";

    ASSERT_TRUE(eventually([&] { return !launcher.rowsPending(); }));
    EXPECT_EQ(pending.count(), 1);
    EXPECT_TRUE(showsSite()) << "the text typed before the sites were in was not searched again";
    EXPECT_TRUE(shows(application)) << "the sites came before the application had their aliases";
    launcher.clearQuery();
    EXPECT_TRUE(showsSite());
}

} // namespace

namespace {

TEST(LauncherModelPinsTest, PinnableRows)
{
    struct Case {
        const char* id;
        CandidateKind kind;
        bool pinnable;
    };
    const Case cases[] = {
        {"app:editor.desktop", CandidateKind::application, true},
        {"website:1", CandidateKind::website, true},
        {"file:/home/me/a.pdf", CandidateKind::file, true},
        {"file:/home/me/Photos", CandidateKind::folder, true},
        {"recent:/home/me/a.pdf", CandidateKind::file, false},
        {"quit:42", CandidateKind::command, false},
        {"workflow:user.1", CandidateKind::workflow, false},
    };
    for (const Case& c : cases) {
        SearchCandidate candidate;
        candidate.id = QString::fromUtf8(c.id);
        candidate.kind = c.kind;
        EXPECT_EQ(LauncherModel::isPinnable(candidate), c.pinnable) << c.id;
    }
}

// A keystroke searches once, lists running applications only when quit rows can show, and
// builds the empty-query list (with its sections) once.
TEST_F(LauncherModelTest, AKeystrokeSearchesOnceAndScansWindowsOnlyForQuitRows)
{
    m_search->byQuery.insert("", {modelRow("app:recent"), modelRow("app:other")});
    m_search->byQuery.insert("a", {modelRow("app:a")});
    m_usage.record("app:recent", "r", m_clock.now());
    model();
    const int asksAtStart = m_search->asks;
    EXPECT_EQ(asksAtStart, 1) << "the first empty-query list is built once";

    QSignalSpy presented(&model(), &LauncherModel::presentedResultsChanged);
    QSignalSpy queryChanges(&model(), &LauncherModel::queryChanged);
    model().queryEdited("a");
    EXPECT_EQ(m_search->asks, asksAtStart + 1);
    EXPECT_EQ(presented.size(), 1) << "the rows change once per key";
    EXPECT_EQ(queryChanges.size(), 1);
    EXPECT_EQ(model().presentedResults().at(0).id, "app:a");
    EXPECT_EQ(m_effects->runningScans, 0);

    model().queryEdited("");
    EXPECT_EQ(m_search->asks, asksAtStart + 2) << "back to the empty query: one ask, not two";
    EXPECT_EQ(model().initialSectionTitle(0), "最近使った項目");
    EXPECT_EQ(model().initialSectionTitle(1), "おすすめ");
    EXPECT_EQ(m_effects->runningScans, 0);

    model().queryEdited("quit");
    EXPECT_EQ(m_effects->runningScans, 1) << "quit rows name running applications";
    model().queryEdited("quit");
    EXPECT_EQ(m_search->asks, asksAtStart + 3) << "the same text again is no keystroke";
    model().refresh();
    EXPECT_EQ(m_effects->runningScans, 2) << "a presentation's refresh renews the list";
}

TEST_F(LauncherModelTest, TheDraftIsWrittenOnceTheTypingPausesAndOnHiding)
{
    m_settings.setDraftRetentionEnabled(true);
    QSignalSpy draftChanges(&m_draft, &DraftStore::textChanged);
    for (const char* text : {"k", "ke", "kep", "kept"}) {
        model().queryEdited(text);
    }
    EXPECT_EQ(m_draft.text(), "");
    EXPECT_TRUE(draftChanges.isEmpty()) << "no write per keystroke";
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_draft.text() == "kept"; }, 5000));
    EXPECT_EQ(draftChanges.size(), 1);

    model().queryEdited("kept, then hidden");
    model().flushDraft();
    EXPECT_EQ(m_draft.text(), "kept, then hidden");
    model().queryEdited("typed just before quitting");
    m_model.reset();
    EXPECT_EQ(m_draft.text(), "typed just before quitting") << "nothing typed is lost";
}

TEST_F(LauncherModelTest, AnItemTheDesktopWillNotOpenOrShowKeepsThePanelWithTheReason)
{
    const SearchCandidate app =
        modelRow("app:editor.desktop",
                 A::OpenApplication{QUrl::fromLocalFile("/usr/share/applications/editor.desktop")});
    m_search->byQuery.insert("a", {app});
    model().queryEdited("a");

    m_effects->revealAnswer = false;
    model().revealSelected();
    EXPECT_EQ(m_dismissals, 0);
    EXPECT_EQ(model().statusMessage(), LauncherModel::revealFailureMessage(AppLanguage::japanese));

    m_effects->openAnswer = false;
    m_settings.setAppLanguage(AppLanguage::english);
    model().executeSelected();
    EXPECT_EQ(m_dismissals, 0);
    EXPECT_EQ(model().statusMessage(), LauncherModel::openFailureMessage(AppLanguage::english));

    m_effects->revealAnswer = true;
    model().revealSelected();
    EXPECT_EQ(m_dismissals, 1);
}

// The file manager's answer comes later: the panel waits for it, reports a failure that arrives
// late, and ignores an answer meant for an earlier showing.
TEST_F(LauncherModelTest, ALateRevealAnswerDecidesWhetherThePanelStays)
{
    const SearchCandidate app =
        modelRow("app:editor.desktop",
                 A::OpenApplication{QUrl::fromLocalFile("/usr/share/applications/editor.desktop")});
    m_search->byQuery.insert("a", {app});
    model().queryEdited("a");
    m_effects->deferReveal = true;

    model().revealSelected();
    ASSERT_TRUE(m_effects->pendingReveal);
    EXPECT_EQ(m_dismissals, 0);
    m_effects->pendingReveal(false);
    EXPECT_EQ(m_dismissals, 0);
    EXPECT_EQ(model().statusMessage(), LauncherModel::revealFailureMessage(AppLanguage::japanese));

    model().revealSelected();
    m_effects->pendingReveal(true);
    EXPECT_EQ(m_dismissals, 1);

    model().revealSelected();
    const std::function<void(bool)> stale = m_effects->pendingReveal;
    model().prepareForPresentation();
    stale(true);
    stale(false);
    EXPECT_EQ(m_dismissals, 1);
    EXPECT_NE(model().statusMessage(), LauncherModel::revealFailureMessage(AppLanguage::japanese));
}

} // namespace
