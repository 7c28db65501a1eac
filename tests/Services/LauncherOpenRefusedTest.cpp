#include "Core/CandidateIdentifier.h"
#include "Models/SearchEngine.h"
#include "Platform/Linux/LinuxDesktopServices.h"
#include "Services/Dock/DockStore.h"
#include "Services/Dock/LauncherDock.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/Launcher/PersonalLauncherSideEffects.h"
#include "Services/SearchCoordinator.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowExecutor.h"
#include "Services/WorkflowStore.h"
#include "Support/Eventually.h"
#include "Support/FakeAccessibilityTrust.h"
#include "Support/FakeAlertPresenter.h"
#include "Support/FakeKeyEventPoster.h"
#include "Support/FakeRunningApplications.h"
#include "Support/FakeTextClipboard.h"
#include "Support/FakeWorkflowEnvironment.h"
#include "Support/LauncherStoresTest.h"
#include "Support/RefusingXdgOpen.h"

#include <gtest/gtest.h>

namespace {

namespace A = CandidateActions;

// The launcher over this desktop's own side effects and opener, where nothing opens web addresses.
class LauncherOpenRefusedTest : public LauncherStoresTest {
protected:
    LauncherOpenRefusedTest()
    {
        m_settings.setWebExecutionPolicy(AppSettings::ExternalActionPolicy::executeDirectly);
        QObject::connect(&m_model, &LauncherModel::dismissRequested, [this] { ++m_dismissals; });
    }

    static SearchCandidate row(const QString& id, CandidateAction action, CandidateKind kind)
    {
        SearchCandidate candidate;
        candidate.id = id;
        candidate.title = id;
        candidate.kind = kind;
        candidate.action = std::move(action);
        return candidate;
    }
    std::optional<WorkflowExecutionSummary> summary() const
    {
        return m_history.items().isEmpty() ? std::nullopt : m_history.items().at(0).workflowSummary;
    }

    RefusingXdgOpen m_opener;
    LinuxDesktopServices m_desktop;
    FakeTextClipboard m_text;
    FakeRunningApplications m_running;
    FakeAlertPresenter m_alerts;
    FakeAccessibilityTrust m_trust;
    FakeKeyEventPoster m_keys;
    FakeWorkflowEnvironment m_system;
    std::shared_ptr<WorkflowExecutor> m_executor = std::make_shared<WorkflowExecutor>(m_system.environment());
    LauncherModel m_model{
        launcherServices(std::make_shared<NoSearch>(),
                         LauncherServiceComposition{
                             std::make_shared<PersonalLauncherSideEffects>(PersonalLauncherSideEffects::Parts{
                                 m_desktop,
                                 m_text,
                                 m_defaults,
                                 m_running,
                                 m_alerts,
                                 TextInsertionService(m_text, m_trust, m_running, m_keys),
                                 {}}),
                             nullptr, nullptr},
                         m_executor)};
    int m_dismissals = 0;
};

// `g hello`: the search step waits for the opener's verdict, so the run stops there, the history
// records the step failed in its own words, and with the panel gone an alert says so.
TEST_F(LauncherOpenRefusedTest, ASearchCommandWhosePageNothingOpensFailsAtItsStep)
{
    const WorkflowDefinition search = WorkflowStore::initialCommands().at(0);
    ASSERT_EQ(search.keywords, QStringList{"g"});
    m_model.setQuery("g hello");
    m_model.execute(row(CandidateIdentifier::workflow(search.id), A::RunWorkflow{search, "hello"},
                        CandidateKind::workflow));
    ASSERT_TRUE(eventually([this] { return !m_model.isWorking(); }));

    EXPECT_EQ(m_opener.asked(), QStringList{"https://www.google.com/search?q=hello"});
    ASSERT_TRUE(summary());
    EXPECT_EQ(summary()->outcome, WorkflowExecutionSummary::Outcome::failed);
    EXPECT_EQ(summary()->completedSteps, 0);
    EXPECT_EQ(summary()->failedStepIndex, 1);
    EXPECT_EQ(summary()->failedStepTitle, "ブラウザで検索");
    EXPECT_EQ(summary()->detail, "開けませんでした。");
    const QString said = "1番目「ブラウザで検索」で停止しました。開けませんでした。";
    EXPECT_EQ(m_model.statusMessage(), said);
    EXPECT_EQ(m_dismissals, 1);
    ASSERT_EQ(m_alerts.shown.size(), 1);
    EXPECT_EQ(m_alerts.shown.at(0).title, "コマンドが途中で止まりました");
    EXPECT_EQ(m_alerts.shown.at(0).detail, said);
}

// A website row, an AI search and a dock item hide the panel at once; the opener's refusal that
// comes a moment later is said in an alert and left in the status line.
TEST_F(LauncherOpenRefusedTest, APageNothingOpensIsSaidOnceThePanelHasGone)
{
    WebsiteStore websites(m_home.dataFolder() + "/websites.json");
    RegisteredWebsite site;
    site.id = QUuid::createUuid();
    site.name = "Mine";
    site.urlString = "https://mine.example/start";
    ASSERT_FALSE(websites.upsert(site));
    SearchCoordinator coordinator{m_settings, m_usage, &m_workflows, nullptr,        &websites,
                                  nullptr,    nullptr, {},           m_clock.clock()};
    DockStore dockStore{m_home.dataFolder()};
    dockStore.apply(DockMode::manual, 5, {CandidateIdentifier::website(site.id)});
    LauncherDock dock({dockStore, m_usage, m_workflows, coordinator, nullptr, &websites, m_clock.clock()},
                      m_model);

    const QUrl asked = *AISearchEngines::searchURL(m_settings.aiSearchEngine(), "hello");
    const struct {
        const char* name;
        std::function<void()> choose;
        QString address;
        QString title;
    } cases[] = {
        {"website row",
         [this] {
             m_model.execute(
                 row("website:news", A::OpenWeb{QUrl("https://news.example/today")}, CandidateKind::website));
         },
         "https://news.example/today", "「news.example」を開けませんでした"},
        {"AI search", [this] { m_model.execute(row("ai", A::AISearch{"hello"}, CandidateKind::webSearch)); },
         asked.toString(QUrl::FullyEncoded), "「" + asked.host() + "」を開けませんでした"},
        {"dock item",
         [&dock] {
             QCoreApplication::processEvents(); // the dock's row follows its store on the next pass
             EXPECT_TRUE(dock.openDockItem(0));
         },
         "https://mine.example/start", "「mine.example」を開けませんでした"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int dismissals = m_dismissals;
        const qsizetype alerts = m_alerts.shown.size();
        const qsizetype opened = m_opener.asked().size();
        c.choose();
        EXPECT_EQ(m_dismissals, dismissals + 1) << "the panel goes at once";
        ASSERT_TRUE(eventually([&] { return m_alerts.shown.size() > alerts; }));
        EXPECT_EQ(m_opener.asked().mid(opened), QStringList{c.address});
        EXPECT_EQ(m_alerts.shown.last().title, c.title);
        EXPECT_EQ(m_alerts.shown.last().detail, "このデスクトップには、これを開くアプリが見つかりません。");
        EXPECT_EQ(m_model.statusMessage(), "開けませんでした。対応するアプリが見つかりません。");
    }
}

// A website or an application bound to a global shortcut opens with no panel shown: nothing that
// opens it is said in an alert, at once or a moment later.
TEST_F(LauncherOpenRefusedTest, AGlobalShortcutsSiteOrApplicationThatNothingOpensIsSaidInAnAlert)
{
    const QString entry = m_home.writeFile(".local/share/applications/notes-pad.desktop",
                                           "[Desktop Entry]\nType=Application\nName=Notes Pad\nExec=true\n");
    const struct {
        QUrl url;
        QString title;
    } cases[] = {
        {QUrl("https://news.example/today"), "「news.example」を開けませんでした"},
        // No program starts desktop entries in this test: the launch is refused at once.
        {QUrl::fromLocalFile(entry), "「notes-pad.desktop」を開けませんでした"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        const qsizetype alerts = m_alerts.shown.size();
        m_model.openFromGlobalShortcut(c.url);
        ASSERT_TRUE(eventually([&] { return m_alerts.shown.size() > alerts; }));
        EXPECT_EQ(m_alerts.shown.last().title, c.title);
        EXPECT_EQ(m_alerts.shown.last().detail, "このデスクトップには、これを開くアプリが見つかりません。");
    }
    EXPECT_EQ(m_opener.asked(), QStringList{"https://news.example/today"});
}

} // namespace
