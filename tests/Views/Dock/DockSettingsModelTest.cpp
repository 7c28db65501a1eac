/*
 * Checks the editing rules behind the Dock settings page, and the picker's filtering, selection
 * and limit messages, without drawing a widget. The model works on a draft: edits change the
 * draft, the dirty flag compares it with what the dock store holds, and a save writes it back.
 * Tests therefore first prepare the stores, the application list and the recorded usage, and only
 * then ask for the model, which is built on that first request. The stores write to a temporary
 * home folder.
 */
#include "Views/Dock/DockSettingsModel.h"

#include "Models/AppSettings.h"
#include "Services/Dock/DockStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/FixedClock.h"
#include "Support/SitesReadLater.h"
#include "Support/TemporaryHome.h"
#include "Views/Dock/DockItemPickerSheet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

namespace {

// Counts up from the first number, so apps(20, 2) gives app:20.desktop and app:21.desktop. The
// fixture installs numbers 0 to 29; ids outside that range would count as missing.
QStringList apps(int from, int count)
{
    QStringList ids;
    for (int i = from; i < from + count; ++i) {
        ids << QStringLiteral("app:%1.desktop").arg(i);
    }
    return ids;
}

// The members' order matters: each store is built from the ones declared above it, and the model,
// declared last, is destroyed before the stores it was given.
class DockSettingsModelTest : public TemporaryHomeTest {
protected:
    DockSettingsModelTest()
    {
        for (int i = 0; i < 30; ++i) {
            m_applications << IndexedApplication(
                QStringLiteral("App %1").arg(i), QStringLiteral("%1.desktop").arg(i),
                QUrl::fromLocalFile(QStringLiteral("/apps/%1.desktop").arg(i)));
        }
    }

    DockSettingsModel& model()
    {
        // Built on the first call, with the dock and website stores as they stand then. A test
        // that replaces m_dock or m_websites has to do so before that call, or the model keeps the
        // earlier one.
        if (!m_model) {
            // The applications go in as a function rather than a list, so a later change to
            // m_applications reaches the model that already exists.
            m_model = std::make_unique<DockSettingsModel>(
                DockSettingsModel::Inputs{m_settings,
                                          *m_dock,
                                          m_usage,
                                          &m_activity,
                                          m_websites.get(),
                                          &m_workflows,
                                          m_clock.clock(),
                                          [this] { return m_applications; },
                                          {}});
        }
        return *m_model;
    }
    // Ranking in these tests rests on how many times an id is recorded, so a larger number puts it
    // nearer the top.
    void use(const QString& id, int times)
    {
        for (int i = 0; i < times; ++i) {
            m_usage.record(id, QString(), m_clock.now());
        }
    }

    FixedClock m_clock;
    FakeUserDefaults m_defaults;
    AppSettings m_settings{m_defaults};
    std::unique_ptr<DockStore> m_dock = std::make_unique<DockStore>(m_home.dataFolder());
    UsageStore m_usage{m_home.dataFolder(), m_clock.clock()};
    UsageActivityStore m_activity{m_settings, m_home.dataFolder(), m_clock.clock()};
    WorkflowStore m_workflows{m_home.dataFolder(), nullptr, m_clock.clock()};
    QList<IndexedApplication> m_applications;
    // Stays null, and the model is given null, except in the test about sites that are read late.
    std::unique_ptr<WebsiteStore> m_websites;
    std::unique_ptr<DockSettingsModel> m_model;
};

TEST_F(DockSettingsModelTest, AFreshDockIsAnEmptyCleanManualList)
{
    EXPECT_EQ(model().draftMode(), DockMode::manual);
    EXPECT_TRUE(model().draftItems().isEmpty());
    EXPECT_FALSE(model().isDirty());
    // An empty draft leaves the whole limit of 20 free.
    EXPECT_EQ(model().remaining(), 20);
}

TEST_F(DockSettingsModelTest, LookingAtTheManualListNeverOverwritesTheStoredOne)
{
    // The stored state is automatic mode with a count of 3, beside a hand-made list that differs
    // from the usage ranking. That difference shows which of the two the manual view displays.
    m_dock->apply(DockMode::automatic, 3, {"app:1.desktop"});
    use("app:5.desktop", 4);
    use("app:6.desktop", 2);
    model().setMode(DockMode::manual);
    EXPECT_EQ(model().draftItems(), QStringList({"app:5.desktop", "app:6.desktop"})) << "the preview";
    EXPECT_TRUE(model().isDirty());
    // Dirtiness is judged by the mode in use: back in automatic mode the draft is clean, although
    // the manual preview was filled from usage in between.
    model().setMode(DockMode::automatic);
    EXPECT_FALSE(model().isDirty());

    model().setDraftCount(4);
    EXPECT_TRUE(model().isDirty());
    model().setDraftCount(3);
    EXPECT_FALSE(model().isDirty());

    // Saving in automatic mode stores the new count and leaves the manual list alone, even though
    // the preview held other items.
    model().setDraftCount(4);
    model().save();
    EXPECT_EQ(m_dock->automaticCount(), 4);
    EXPECT_EQ(m_dock->itemIDs(), QStringList{"app:1.desktop"}) << "the hand-made list is the user's";
    EXPECT_EQ(model().status(),
              SettingsSaveBarStatus({"保存しました。ランチャーのドックに反映しました。", false}));
    EXPECT_FALSE(model().isDirty());
}

TEST_F(DockSettingsModelTest, WithNoUsageTheManualListStartsEmpty)
{
    // The stored list has one item, yet the manual view starts from usage, so with nothing
    // recorded it is empty.
    m_dock->apply(DockMode::automatic, 3, {"app:1.desktop"});
    model().setMode(DockMode::manual);
    EXPECT_TRUE(model().draftItems().isEmpty());
}

TEST_F(DockSettingsModelTest, AddTopFillsTheRoomLeftAndReportsTheRest)
{
    m_dock->apply(DockMode::manual, 5, apps(0, 18));
    // Numbers 20 to 26 get 10 down to 4 uses, so they rank in numeric order. The top five are 20
    // to 24; 18 items leave room for two, and the other three are reported as refused.
    for (int i = 20; i < 27; ++i) {
        use(QStringLiteral("app:%1.desktop").arg(i), 30 - i);
    }
    model().addTop();
    EXPECT_EQ(model().draftItems(), apps(0, 18) + apps(20, 2));
    EXPECT_EQ(model().status(),
              SettingsSaveBarStatus({"2件をリストに追加しました（未保存）。「保存」でドックに反映します。 "
                                     "上限（20個）のため3件は追加できませんでした。",
                                     false}));

    // Everything ranked is already there, or no longer exists: an error, and nothing changes.
    m_settings.setAppLanguage(AppLanguage::english);
    model().removeAll();
    model().addToDraft(apps(20, 7));
    // Fifty uses put this id at the head of the ranking, so it would be added if ids without an
    // installed application were not left out.
    use("app:missing.desktop", 50);
    model().addTop();
    EXPECT_EQ(model().draftItems(), apps(20, 7));
    EXPECT_EQ(model().status(), SettingsSaveBarStatus({"Nothing new to add from your usage.", true}));
}

TEST_F(DockSettingsModelTest, MissingItemsKeepTheirRowButGiveUpTheirShortcut)
{
    // The missing item stands between two present ones: the last is in row 2 but takes launcher
    // position 1, because positions count present items only.
    m_dock->apply(DockMode::manual, 5, {"app:1.desktop", "app:gone.desktop", "app:2.desktop"});
    const QList<DockSettingsModel::ManualRow> rows = model().manualRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].launcherPosition, 0);
    EXPECT_FALSE(rows[1].item);
    EXPECT_EQ(rows[1].launcherPosition, std::nullopt);
    EXPECT_EQ(rows[2].launcherPosition, 1);
    EXPECT_EQ(model().missingCount(), 1);
    // The argument is a zero-based position: 8 is the ninth place and the last with a digit, so 9
    // gives an empty badge.
    EXPECT_EQ(DockSettingsModel::shortcutBadge(8), "⌘9");
    EXPECT_EQ(DockSettingsModel::shortcutBadge(9), "");
}

// The page's names are kept between drawings, so each change behind them must reach the next one:
// a new scan of the launcher's index, a command added, renamed or removed.
TEST_F(DockSettingsModelTest, NamesFollowTheIndexAndTheCommandsAsTheyChange)
{
    m_dock->apply(DockMode::manual, 5, {"app:1.desktop", "app:new.desktop", "workflow:user.tool"});
    const auto titles = [this] {
        QStringList shown;
        for (const DockSettingsModel::ManualRow& row : model().manualRows()) {
            shown << (row.item ? row.item->title : QStringLiteral("?"));
        }
        return shown;
    };
    // This first reading happens while two of the ids are still unknown, so any name kept from it
    // would be wrong after the additions below.
    EXPECT_EQ(titles(), (QStringList{"App 1", "?", "?"}));
    m_applications << IndexedApplication("New", "new.desktop", QUrl::fromLocalFile("/apps/new.desktop"));
    WorkflowDefinition tool;
    tool.id = "user.tool";
    tool.name = "Tool";
    tool.steps = {WorkflowStep{WorkflowStep::Kind::openURL, "https://example.com"}};
    // An empty result means the command was accepted; a value would be the reason it was refused.
    ASSERT_FALSE(m_workflows.add(tool));
    EXPECT_EQ(titles(), (QStringList{"App 1", "New", "Tool"}));
    tool.name = "Renamed tool";
    // Adding a definition whose id is already there replaces it, which is how the rename is made.
    ASSERT_FALSE(m_workflows.add(tool));
    EXPECT_EQ(titles(), (QStringList{"App 1", "New", "Renamed tool"}));
    m_applications.removeLast();
    ASSERT_FALSE(m_workflows.remove("user.tool"));
    EXPECT_EQ(titles(), (QStringList{"App 1", "?", "?"}));
    EXPECT_EQ(model().missingCount(), 2);
}

TEST_F(DockSettingsModelTest, ALongStoredListLoadsWholeAndSavesTwenty)
{
    // The file is written by hand so that a list longer than the limit reaches the store. The
    // folder is made first, since opening a file does not create it.
    QDir().mkpath(m_home.dataFolder());
    QFile file(m_home.dataFolder() + "/dock.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral(R"({"schemaVersion":2,"items":["%1"]})").arg(apps(0, 25).join("\",\"")).toUtf8());
    file.close();
    // The fixture's own store was made before this file existed, so a new one takes its place,
    // ahead of the first model() call.
    m_dock = std::make_unique<DockStore>(m_home.dataFolder());
    EXPECT_EQ(model().draftItems().size(), 25);
    EXPECT_FALSE(model().isDirty());
    // With 25 items the room left is held at 0 and does not become -5.
    EXPECT_EQ(model().remaining(), 0);
    model().remove("app:0.desktop");
    model().save();
    // Without number 0 there are 24 items, 1 to 24. The save keeps the first twenty, 1 to 20, and
    // the draft is cut to match.
    EXPECT_EQ(m_dock->itemIDs(), apps(1, 20));
    EXPECT_EQ(model().draftItems(), apps(1, 20));
}

TEST_F(DockSettingsModelTest, DraggedRowsLandBeforeTheDropRow)
{
    m_dock->apply(DockMode::manual, 5, apps(0, 5));
    // The rows are passed as 3 then 1 but land in list order, 1 before 3.
    model().move({3, 1}, 0);
    EXPECT_EQ(model().draftItems(), QStringList({"app:1.desktop", "app:3.desktop", "app:0.desktop",
                                                 "app:2.desktop", "app:4.desktop"}));
    // A drop row equal to the list's length means the end. Row 0 is app:1.desktop after the first
    // move.
    model().move({0}, 5);
    EXPECT_EQ(model().draftItems().last(), "app:1.desktop");
}

TEST_F(DockSettingsModelTest, APickerOffersEachItemOnceRankedFirst)
{
    // The titles mix case and numbers: after the used item, "item 2" comes before "Item 10", so
    // case is ignored and digits compare as numbers.
    m_applications = {IndexedApplication("Item 10", "10.desktop", QUrl::fromLocalFile("/a/10.desktop")),
                      IndexedApplication("item 2", "2.desktop", QUrl::fromLocalFile("/a/2.desktop")),
                      IndexedApplication("Zed", "z.desktop", QUrl::fromLocalFile("/a/z.desktop"))};
    WorkflowDefinition on;
    on.id = "user.on";
    on.name = "Item 3";
    on.steps = {WorkflowStep{WorkflowStep::Kind::openURL, "https://example.com"}};
    WorkflowDefinition off = on;
    off.id = "user.off";
    off.name = "Off";
    off.isEnabled = false;
    ASSERT_FALSE(m_workflows.add(on));
    ASSERT_FALSE(m_workflows.add(off));
    use("app:z.desktop", 3);
    // More uses than Zed, but no such application is installed, so it must not be offered. The
    // disabled command is left out too.
    use("app:uninstalled.desktop", 5);
    QStringList titles;
    for (const UsageItemInfo& entry : model().pickerEntries()) {
        titles << entry.title;
    }
    EXPECT_EQ(titles, QStringList({"Zed", "item 2", "Item 3", "Item 10"}));
}

// The page is made while a long list of sites is still read at start: it does not wait for them,
// and once they are in it is drawn again with the docked site named and every site offered.
TEST_F(DockSettingsModelTest, SitesReadAfterThePageWasMadeAreNamedAndOfferedOnceIn)
{
    const QString path = QDir(m_home.dataFolder()).filePath("websites.json");
    const QString id = SitesReadLater::storeOneSite(path);
    m_dock->apply(DockMode::manual, 5, {"app:1.desktop", id});
    const SitesReadLater later;
    m_websites = std::make_unique<WebsiteStore>(path);
    // Naming the model here builds it, so the website store has to be in place already.
    QSignalSpy changed(&model(), &DockSettingsModel::changed);
    const auto offered = [this, &id] {
        const QList<UsageItemInfo> entries = model().pickerEntries();
        return std::any_of(entries.cbegin(), entries.cend(),
                           [&id](const UsageItemInfo& e) { return e.id == id; });
    };
    // The checks from here to the wait describe the time before the sites are in.
    EXPECT_FALSE(offered());
    ASSERT_EQ(model().manualRows().size(), 2);
    EXPECT_TRUE(model().manualRows()[1].coming);
    EXPECT_EQ(model().missingCount(), 0) << "a site still being read counted as gone";
    EXPECT_TRUE(model().sitesComing()) << "the page waited for the sites";
    ASSERT_TRUE(eventually([&] { return !model().sitesComing(); }));
    EXPECT_GE(changed.count(), 1) << "the page was not told the sites are in";
    // The rows are fetched again because the earlier ones describe the state before the sites
    // arrived.
    const QList<DockSettingsModel::ManualRow> rows = model().manualRows();
    ASSERT_EQ(rows.size(), 2);
    ASSERT_TRUE(rows[1].item);
    EXPECT_EQ(rows[1].item->title, "Mine");
    EXPECT_FALSE(rows[1].coming);
    EXPECT_TRUE(offered());
}

TEST_F(DockSettingsModelTest, AFailedSaveSaysSo)
{
    // The store's folder path is an ordinary file, so nothing can be written beneath it and the
    // save has to fail.
    m_dock = std::make_unique<DockStore>(m_home.writeFile("blocked", "a file where the folder goes"));
    model().addToDraft({"app:1.desktop"});
    model().save();
    ASSERT_TRUE(model().status());
    EXPECT_TRUE(model().status()->isError);
    EXPECT_NE(model().status()->text, "保存しました。ランチャーのドックに反映しました。");
}

TEST(DockItemPickerTest, FiltersTrimmedQueriesAndKinds)
{
    const QList<UsageItemInfo> entries{
        {"app:e", UsageItemKind::application, "Editor", UsageItemIcon::symbol("app")},
        {"website:b", UsageItemKind::website, "Board", UsageItemIcon::symbol("globe")},
        {"workflow:w", UsageItemKind::command, "Web editor", UsageItemIcon::symbol("command")},
        {"callword:r", UsageItemKind::scheduling, "Reminder", UsageItemIcon::symbol("calendar")},
    };
    const auto ids = [](const QList<UsageItemInfo>& items) {
        QStringList list;
        for (const UsageItemInfo& item : items) {
            list << item.id;
        }
        return list;
    };
    EXPECT_EQ(ids(DockItemPickerSheet::filtered(entries, "", std::nullopt)).size(), 4);
    // Spaces and the line break around the query are dropped, and case is ignored. The text may
    // stand anywhere in a title, so "Web editor" matches as well.
    EXPECT_EQ(ids(DockItemPickerSheet::filtered(entries, "  EDITOR \n", std::nullopt)),
              QStringList({"app:e", "workflow:w"}));
    EXPECT_EQ(ids(DockItemPickerSheet::filtered(entries, "", UsageItemKind::website)),
              QStringList{"website:b"});
    EXPECT_TRUE(DockItemPickerSheet::filtered(entries, "nothing", std::nullopt).isEmpty());

    // Each call gives a new list: [a], [a, b], [b], then [b, a]. An item chosen again goes to the
    // end, not back to its old place.
    QStringList selection = DockItemPickerSheet::toggled({}, "a");
    selection = DockItemPickerSheet::toggled(selection, "b");
    selection = DockItemPickerSheet::toggled(selection, "a");
    selection = DockItemPickerSheet::toggled(selection, "a");
    EXPECT_EQ(selection, QStringList({"b", "a"}));

    // The first two numbers are the rows chosen and the room left. Choosing exactly what fits
    // gives no message; one more gives an error.
    EXPECT_FALSE(DockItemPickerSheet::status(2, 2, 20, AppLanguage::japanese));
    EXPECT_EQ(DockItemPickerSheet::status(3, 2, 20, AppLanguage::japanese),
              SettingsSaveBarStatus({"上限（20個）のため、あと2個まで追加できます。", true}));
    EXPECT_EQ(DockItemPickerSheet::status(1, 0, 20, AppLanguage::english)->text,
              "The Dock holds up to 20. You can add 0 more.");
}

} // namespace
