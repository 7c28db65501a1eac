#include "Services/Dock/LauncherDock.h"
#include "Core/CandidateIdentifier.h"

#include "Services/Dock/DockStore.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageActivityStore.h"
#include "Services/WebsiteStore.h"
#include "Support/Eventually.h"
#include "Support/LauncherStoresTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

class EmptySearch : public LauncherSearching {
public:
    QList<SearchCandidate> localCandidates(const QString&) override { return {}; }
    QList<SearchCandidate> taggedCandidates(const QString&) override { return {}; }
};

class LauncherDockTest : public LauncherStoresTest {
protected:
    LauncherDockTest()
    {
        WorkflowDefinition command;
        command.id = "user.docs";
        command.name = "Docs";
        command.steps = {WorkflowStep{WorkflowStep::Kind::openURL, "https://docs.example.com/?q={query}"}};
        EXPECT_FALSE(m_workflows.add(command));
    }

    LauncherDock& dock()
    {
        if (!m_dock) {
            m_dock = std::make_unique<LauncherDock>(LauncherDock::Services{m_dockStore, m_usage, m_workflows,
                                                                           m_coordinator, &m_activity,
                                                                           nullptr, m_clock.clock()},
                                                    m_model);
        }
        return *m_dock;
    }
    QStringList rowTitles()
    {
        QCoreApplication::processEvents(); // the row follows the store on the next pass
        QStringList titles;
        for (const UsageItemInfo& item : dock().dockItems()) {
            titles << item.title;
        }
        return titles;
    }
    void use(const QString& id, int times)
    {
        for (int i = 0; i < times; ++i) {
            m_usage.record(id, QString(), m_clock.now());
            m_activity.record(id, m_clock.now());
        }
    }
    IndexedApplication app(const QString& name, const QString& id)
    {
        return {name, id, QUrl::fromLocalFile(m_home.dataHome() + "/applications/" + id)};
    }

    DockStore m_dockStore{m_home.dataFolder()};
    UsageActivityStore m_activity{m_settings, m_home.dataFolder(), m_clock.clock()};
    SearchCoordinator m_coordinator{
        m_settings,     m_usage,
        &m_workflows,   nullptr,
        nullptr,        nullptr,
        nullptr,        {app("Alpha", "a.desktop"), app("Beta", "b.desktop"), app("Gamma", "c.desktop")},
        m_clock.clock()};
    LauncherModel m_model{launcherServices(std::make_shared<EmptySearch>(),
                                           LauncherServiceComposition{m_effects, nullptr, nullptr}, nullptr,
                                           &m_activity)};
    std::unique_ptr<LauncherDock> m_dock;
};

TEST_F(LauncherDockTest, TheRowSkipsWhatNoLongerExistsAndOpensByPlace)
{
    m_dockStore.apply(DockMode::manual, 5, {"app:b.desktop", "app:gone.desktop", "app:a.desktop"});
    EXPECT_EQ(rowTitles(), QStringList({"Beta", "Alpha"}));

    m_model.setQuery("typed");
    EXPECT_TRUE(dock().openDockItem(1));
    EXPECT_EQ(m_usage.records().value("app:a.desktop").count, 1);
    EXPECT_TRUE(m_usage.records().value("app:a.desktop").queryCounts.isEmpty())
        << "an application opened from the dock is recorded under an empty query";
    EXPECT_FALSE(dock().openDockItem(2));
    EXPECT_FALSE(dock().openDockItem(-1));

    // A later change of the list reaches the row.
    QSignalSpy rows(&dock(), &LauncherDock::dockItemsChanged);
    m_dockStore.add({"app:c.desktop"});
    EXPECT_EQ(rowTitles(), QStringList({"Beta", "Alpha", "Gamma"}));
    EXPECT_EQ(rows.count(), 1);
}

TEST_F(LauncherDockTest, ACommandFromTheDockGetsTheTypedText)
{
    m_dockStore.apply(DockMode::manual, 5, {"workflow:user.docs"});
    EXPECT_EQ(rowTitles(), QStringList{"Docs"});
    m_model.setQuery("abc");
    EXPECT_TRUE(dock().openDockItem(0));
    const UsageRecord record = m_usage.records().value("workflow:user.docs");
    EXPECT_EQ(record.count, 1);
    EXPECT_EQ(record.queryCounts.size(), 1) << "recorded under the typed text";
}

TEST_F(LauncherDockTest, TheAutomaticDockRanksUseAndFollowsItAfterAPause)
{
    use("app:b.desktop", 3);
    use("app:a.desktop", 1);
    use("app:gone.desktop", 9); // uninstalled: the next one takes its place
    dock();
    m_dockStore.apply(DockMode::automatic, 2, {});
    EXPECT_EQ(rowTitles(), QStringList({"Beta", "Alpha"})) << "a change of mode ranks at once";

    use("app:c.desktop", 5);
    EXPECT_EQ(rowTitles(), QStringList({"Beta", "Alpha"})) << "use ranks again only after a pause";
    ASSERT_TRUE(eventually(
        [&] {
            return rowTitles() == QStringList({"Gamma", "Beta"});
        },
        5000))
        << rowTitles().join(", ").toStdString();

    // Counts outside 1 … 20 are held to it.
    m_dockStore.apply(DockMode::automatic, 0, {});
    EXPECT_EQ(rowTitles(), QStringList{"Gamma"});
}

// The row's names come from tables kept between presentations: a renamed or removed site, a
// renamed command and a new scan of the applications each reach the next presentation.
TEST_F(LauncherDockTest, EachPresentationShowsTheSitesCommandsAndApplicationsAsTheyAreNow)
{
    WebsiteStore websites(m_home.dataFolder() + "/websites.json");
    RegisteredWebsite site;
    site.id = QUuid::createUuid();
    site.name = "Mine";
    site.urlString = "https://mine.example";
    ASSERT_FALSE(websites.upsert(site));
    LauncherDock dock(
        {m_dockStore, m_usage, m_workflows, m_coordinator, &m_activity, &websites, m_clock.clock()}, m_model);
    m_dockStore.apply(DockMode::manual, 5,
                      {CandidateIdentifier::website(site.id), "app:b.desktop", "workflow:user.docs"});
    const auto titlesAtNextPresentation = [&] {
        QCoreApplication::processEvents();
        m_model.prepareForPresentation();
        QStringList titles;
        for (const UsageItemInfo& item : dock.dockItems()) {
            titles << item.title;
        }
        return titles;
    };
    EXPECT_EQ(titlesAtNextPresentation(), QStringList({"Mine", "Beta", "Docs"}));

    site.name = "Renamed";
    ASSERT_FALSE(websites.upsert(site));
    WorkflowDefinition command;
    for (const WorkflowDefinition& each : m_workflows.workflows()) {
        if (each.id == "user.docs") {
            command = each;
        }
    }
    command.name = "Manual";
    ASSERT_FALSE(m_workflows.add(command));
    m_coordinator.setApplications({app("Bravo", "b.desktop")});
    EXPECT_EQ(titlesAtNextPresentation(), QStringList({"Renamed", "Bravo", "Manual"}));

    ASSERT_FALSE(websites.remove(site.id));
    EXPECT_EQ(titlesAtNextPresentation(), QStringList({"Bravo", "Manual"}));
}

TEST_F(LauncherDockTest, InManualModeNothingIsRanked)
{
    use("app:a.desktop", 2);
    dock().recomputeAutomaticDock(m_clock.now());
    EXPECT_TRUE(m_dockStore.automaticItemIDs().isEmpty());
}

} // namespace
