#include "Services/WorkflowShortcutLibraryStore.h"
#include "Core/QuorlinJson.h"
#include "Core/Workflow/ShortcutLibraryJson.h"
#include "Core/Workflow/WorkflowShortcutCatalog.h"
#include "Support/Eventually.h"
#include "Support/HeldLibraryWriter.h"
#include "Support/TemporaryHome.h"
#include "Support/TestImages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

using FailureKind = ShortcutLibraryFailure::Kind;

CustomShortcutProfile service(const QString& id, QList<CustomShortcutEntry> rows)
{
    CustomShortcutProfile profile;
    profile.id = id;
    profile.name = QStringLiteral("Tool");
    profile.applicationAliases = {QStringLiteral("tool")};
    profile.shortcuts = rows;
    return profile;
}

class WorkflowShortcutLibraryStoreTest : public TemporaryHomeTest {
protected:
    QString path(const QString& name) const { return QDir(m_home.dataFolder()).filePath(name); }
    QByteArray library() const
    {
        QFile file(path("shortcut-library.json"));
        return QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The library file turns into a folder, so the next write fails.
    void breakWrites() const
    {
        QFile::remove(path("shortcut-library.json"));
        ASSERT_TRUE(QDir().mkpath(path("shortcut-library.json/x")));
    }
    // Each service in the library file as "id:name", in its order.
    QStringList idsOnDisk() const
    {
        QStringList ids;
        for (const QJsonValue& profile : QJsonDocument::fromJson(library()).array()) {
            ids << profile.toObject().value("id").toString() + ":" +
                       profile.toObject().value("name").toString();
        }
        return ids;
    }
};

CustomShortcutProfile namedService(const QString& id, const QString& name)
{
    CustomShortcutProfile profile = service(id, {{"g", "新規", "command+n", "", 0.5}});
    profile.name = name;
    return profile;
}

TEST_F(WorkflowShortcutLibraryStoreTest, StoresValidatedServicesAndReadsThemBack)
{
    WorkflowShortcutLibraryStore store(m_home.dataFolder());
    const CustomShortcutEntry bad{"b", "", "command+x", "", 0.5};
    const CustomShortcutEntry good{"g", "新規", "command+n", "", 0.5};
    EXPECT_EQ(store.upsert(service("a", {bad}))->kind, FailureKind::noValidShortcut);
    CustomShortcutProfile unnamed = service("a", {good});
    unnamed.name = QStringLiteral("　");
    EXPECT_EQ(store.upsert(unnamed)->kind, FailureKind::emptyName);
    EXPECT_TRUE(store.profiles().isEmpty());

    ASSERT_FALSE(store.upsert(service("a", {bad, good})));
    ASSERT_FALSE(store.upsert(service("b", {good})));
    CustomShortcutProfile renamed = service("a", {good});
    renamed.name = QStringLiteral("Renamed");
    ASSERT_FALSE(store.upsert(renamed));
    EXPECT_EQ(store.profiles().first().name, "Renamed"); // replaced in place
    EXPECT_FALSE(library().contains("applicationPath"));
    EXPECT_FALSE(library().contains("replacesCatalogSuggestions"));

    WorkflowShortcutLibraryStore reread(m_home.dataFolder());
    EXPECT_EQ(reread.profiles(), store.profiles());
}

// A page's store reads the library on a worker: empty until the library is in, which comes with
// profilesChanged, as do other writers' changes. A change asked for before it is in is made over it.
TEST_F(WorkflowShortcutLibraryStoreTest, ABackgroundReadingComesLaterAndChangesWaitForIt)
{
    using Reading = WorkflowShortcutLibraryStore::Reading;
    const QList<WorkflowShortcutProfile>& catalog = WorkflowShortcutCatalog::profiles();
    const WorkflowShortcutProfile chrome =
        *std::find_if(catalog.begin(), catalog.end(),
                      [](const WorkflowShortcutProfile& profile) { return profile.id == "chrome"; });
    const CustomShortcutEntry mine{"m", "Mine", "command+shift+y", "", 0};
    const QString installed = "/usr/share/applications/google-chrome.desktop";
    WorkflowShortcutLibraryStore writer(m_home.dataFolder());
    ASSERT_FALSE(writer.saveEditableShortcuts({mine}, chrome, installed));

    WorkflowShortcutLibraryStore shown(m_home.dataFolder(), systemClock(), nullptr, Reading::inBackground);
    QSignalSpy arrived(&shown, &WorkflowShortcutLibraryStore::profilesChanged);
    EXPECT_FALSE(shown.isLoaded());
    EXPECT_TRUE(shown.profiles().isEmpty());
    ASSERT_TRUE(eventually([&shown] { return shown.isLoaded(); }));
    EXPECT_EQ(shown.profiles(), writer.profiles());
    EXPECT_EQ(arrived.size(), 1);

    ASSERT_FALSE(writer.upsert(service("b", {mine})));
    ASSERT_TRUE(eventually([&shown] { return shown.profiles().size() == 2; }));
    EXPECT_EQ(arrived.size(), 2);

    // Saved at once after opening: the user's version of the built-in profile takes the new rows
    // and keeps the rest of what it holds.
    WorkflowShortcutLibraryStore early(m_home.dataFolder(), systemClock(), nullptr, Reading::inBackground);
    const CustomShortcutEntry other{"o", "Other", "command+shift+o", "", 0};
    ASSERT_FALSE(early.saveEditableShortcuts({other}, chrome, std::nullopt));
    ASSERT_EQ(early.profiles().size(), 2);
    EXPECT_EQ(early.profiles().first().shortcuts, QList<CustomShortcutEntry>{other});
    EXPECT_EQ(early.profiles().first().applicationPath, installed);
}

TEST_F(WorkflowShortcutLibraryStoreTest, AnUnreadableLibraryIsKeptAsideAndAFailedWriteChangesNothing)
{
    m_home.writeFile(QDir(m_home.home()).relativeFilePath(path("shortcut-library.json")),
                     R"([{"id":"x","name":"X","applicationAliases":[],"shortcuts":[]}])");
    WorkflowShortcutLibraryStore store(m_home.dataFolder());
    EXPECT_TRUE(store.profiles().isEmpty()); // "webHosts" is required
    ASSERT_FALSE(store.upsert(service("a", {{"g", "新規", "command+n", "", 0.5}})));
    EXPECT_EQ(QDir(m_home.dataFolder()).entryList({"shortcut-library.json.unreadable-*"}).size(), 1);

    breakWrites();
    const auto failed = store.upsert(service("b", {{"g", "新規", "command+n", "", 0.5}}));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->kind, FailureKind::writeFailed);
    EXPECT_EQ(store.profiles().size(), 1);
}

TEST_F(WorkflowShortcutLibraryStoreTest, ImportsFilesUpToOneMegabyteAllOrNothing)
{
    WorkflowShortcutLibraryStore store(m_home.dataFolder());
    QByteArray bytes = WorkflowShortcutLibraryStore::templateBytes();
    bytes.append(QByteArray(ShortcutLibraryImportDocument::maximumFileSize - bytes.size(), ' '));
    const QString exact = m_home.writeFile("exact.json", bytes);
    const auto imported = store.importFile(exact);
    ASSERT_TRUE(std::holds_alternative<ShortcutLibraryImportResult>(imported));
    EXPECT_EQ(std::get<ShortcutLibraryImportResult>(imported), (ShortcutLibraryImportResult{2, 2, 0}));
    const auto again = store.importFile(exact);
    EXPECT_EQ(std::get<ShortcutLibraryImportResult>(again), (ShortcutLibraryImportResult{0, 0, 2}));

    const QString over = m_home.writeFile("over.json", bytes + " ");
    const auto tooLarge = store.importFile(over);
    ASSERT_TRUE(std::holds_alternative<ShortcutLibraryFailure>(tooLarge));
    EXPECT_EQ(std::get<ShortcutLibraryFailure>(tooLarge).description(AppLanguage::japanese),
              "1MB以下のJSONファイルを選んでください。");

    const auto notJson = store.importFile(m_home.writeFile("bad.json", "[1,"));
    EXPECT_EQ(std::get<ShortcutLibraryFailure>(notJson).kind, FailureKind::unreadableDocument);
    EXPECT_EQ(store.profiles().size(), 2);

    breakWrites();
    const auto unwritten = store.importDocument(
        {"quorlin-hotkeys",
         1,
         {{"New", QString("new"), std::nullopt, std::nullopt, {{"k", "slash", {}, {}}}}}});
    EXPECT_EQ(std::get<ShortcutLibraryFailure>(unwritten).kind, FailureKind::writeFailed);
    EXPECT_EQ(store.profiles().size(), 2);
}

TEST_F(WorkflowShortcutLibraryStoreTest, WebsiteMirrorsKeepTheirRowsAndNeverTheAddressCredentials)
{
    WorkflowShortcutLibraryStore store(m_home.dataFolder());
    ASSERT_FALSE(store.upsert(service("user.own", {{"g", "新規", "command+n", "", 0.5}})));
    RegisteredWebsite site;
    site.id = QUuid("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    site.name = QStringLiteral("Wiki");
    site.urlString = QStringLiteral("https://bob:pw@Wiki.Example.com/");
    store.synchronizeWebsiteProfiles({site}, {});
    ASSERT_EQ(store.profiles().size(), 2);
    CustomShortcutProfile mirror = store.profiles().last();
    EXPECT_EQ(mirror.id, "website.6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_EQ(mirror.webHosts, QStringList{"wiki.example.com"});
    EXPECT_FALSE(library().contains("pw@"));

    mirror.shortcuts = {{"r", "検索", "slash", "", 0.5}};
    ASSERT_FALSE(store.upsert(mirror));
    site.name = QStringLiteral("Team wiki");
    store.synchronizeWebsiteProfiles({site}, {});
    EXPECT_EQ(store.profiles().last().name, "Team wiki");
    EXPECT_EQ(store.profiles().last().shortcuts.size(), 1);
    store.synchronizeWebsiteProfiles({}, {});
    EXPECT_EQ(store.profiles().size(), 1); // the deleted website's mirror goes; the own service stays
}

TEST_F(WorkflowShortcutLibraryStoreTest, IconsAreCheckedBeforeTheyAreStored)
{
    WorkflowShortcutLibraryStore store(m_home.dataFolder());
    const QString png = m_home.writeFile("icon.png", filledPng(32, 16, Qt::red));
    const auto stored = store.saveCustomIcon(png, QStringLiteral("user.shortcut/ア"));
    ASSERT_TRUE(std::holds_alternative<QString>(stored));
    EXPECT_EQ(QFileInfo(std::get<QString>(stored)).fileName(), "user.shortcut--.png");
    EXPECT_EQ(QImage(std::get<QString>(stored)).size(), QSize(32, 16));

    const QStringList refused{
        m_home.writeFile("empty.png", {}),
        m_home.writeFile("text.png", "not an image"),
        m_home.writeFile("wide.png", filledPng(4097, 1, Qt::blue)),
        m_home.writeFile("huge.png", QByteArray(5'000'001, 'x')),
        m_home.home(),
    };
    for (const QString& path : refused) {
        const auto result = store.saveCustomIcon(path, QStringLiteral("x"));
        ASSERT_TRUE(std::holds_alternative<ShortcutLibraryFailure>(result)) << path.toStdString();
        EXPECT_EQ(std::get<ShortcutLibraryFailure>(result).kind, FailureKind::invalidIcon);
    }
}

} // namespace

// A page's changes are shown at once and written on the writer thread, one after another in the
// order they were made, each over the file as it is then (a change made from outside included),
// even when the page's store is gone before its turn; a failed write is told and left on view.
// A page copies its list ahead of a change it expects (the user began editing), on a worker: the
// change is made over the list shown when it is made, not over a copy of one another writer has
// replaced since, whether the change was expected before the library was read or after.
TEST_F(WorkflowShortcutLibraryStoreTest, AChangeExpectedIsMadeOverTheListShownWhenItIsMade)
{
    using Store = WorkflowShortcutLibraryStore;
    Store other(m_home.dataFolder());
    ASSERT_FALSE(other.upsert(namedService("x", "First")));
    Store page(m_home.dataFolder(), systemClock(), nullptr, Store::Reading::inBackground,
               Store::Classifying::onRequest, Store::Writing::inBackground);
    page.expectChange();
    ASSERT_TRUE(eventually([&page] { return page.isLoaded(); }));
    QTest::qWait(50); // the copy made once the list came

    ASSERT_FALSE(other.upsert(namedService("y", "Between")));
    ASSERT_TRUE(eventually([&page] { return page.profiles().size() == 2; }));
    page.expectChange();
    ASSERT_FALSE(page.upsert(namedService("a", "Mine")));
    const QStringList shown{"x:First", "y:Between", "a:Mine"};
    const auto idsShown = [&page] {
        QStringList ids;
        for (const CustomShortcutProfile& profile : page.profiles()) {
            ids << profile.id + ':' + profile.name;
        }
        return ids;
    };
    EXPECT_EQ(idsShown(), shown);
    ASSERT_TRUE(eventually([&] { return idsOnDisk() == shown; })) << idsOnDisk().join(' ').toStdString();

    // Expected, and the copy made, before another writer changes the list: not the copy used.
    page.expectChange();
    QTest::qWait(50);
    ASSERT_FALSE(other.upsert(namedService("z", "Later")));
    ASSERT_TRUE(eventually([&page] { return page.profiles().size() == 4; }));
    page.removeProfile("y");
    EXPECT_EQ(idsShown(), QStringList({"x:First", "a:Mine", "z:Later"}));
    ASSERT_TRUE(eventually([&] { return idsOnDisk() == idsShown(); })) << idsOnDisk().join(' ').toStdString();
}

TEST_F(WorkflowShortcutLibraryStoreTest, ChangesWrittenInTheBackgroundLandInOrder)
{
    using Store = WorkflowShortcutLibraryStore;
    const auto pageStore = [this] {
        return std::make_unique<Store>(m_home.dataFolder(), systemClock(), nullptr,
                                       Store::Reading::inBackground, Store::Classifying::onRequest,
                                       Store::Writing::inBackground);
    };
    // Saved before the library is read: not waited for, and shown over the library when it comes.
    // The writer is held on another library's change, which leaves this library free to be read:
    // the library comes in without the save, still unwritten.
    const QString elsewhere = QDir(m_home.home()).filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    auto held = std::make_unique<HeldLibraryWriter>(elsewhere);
    auto store = pageStore();
    ASSERT_FALSE(store->upsert(namedService("e", "Early")));
    EXPECT_FALSE(store->isLoaded());
    ASSERT_TRUE(eventually([&store] { return store->isLoaded(); }));
    EXPECT_TRUE(idsOnDisk().isEmpty());
    ASSERT_EQ(store->profiles().size(), 1);
    EXPECT_EQ(store->profiles().first().name, "Early");
    held->letGo();
    ASSERT_TRUE(eventually([this] { return idsOnDisk() == QStringList{"e:Early"}; }));

    held = std::make_unique<HeldLibraryWriter>(m_home.dataFolder());
    ASSERT_FALSE(store->upsert(namedService("a", "First")));
    ASSERT_FALSE(store->upsert(namedService("b", "Other")));
    ASSERT_FALSE(store->upsert(namedService("a", "Second")));
    ASSERT_EQ(store->profiles().size(), 3);
    EXPECT_EQ(store->profiles().at(1).name, "Second");
    EXPECT_EQ(idsOnDisk(), QStringList{"e:Early"});
    // Replaced from outside before the writer's turn: read first, and kept.
    m_home.writeFile(QDir(m_home.home()).relativeFilePath(path("shortcut-library.json")),
                     QuorlinJson::encode(ShortcutLibraryJson::encode({namedService("x", "Outside")})));
    held->letGo();
    const QStringList written{"x:Outside", "a:Second", "b:Other"};
    ASSERT_TRUE(eventually([&] { return idsOnDisk() == written; })) << idsOnDisk().join(' ').toStdString();
    ASSERT_TRUE(eventually([&store] { return store->profiles().first().id == "x"; }));
    EXPECT_EQ(store->profiles().size(), 3);

    // The store goes before its change is written: written all the same.
    held = std::make_unique<HeldLibraryWriter>(m_home.dataFolder());
    ASSERT_FALSE(store->upsert(namedService("c", "Late")));
    store.reset();
    held->letGo();
    ShortcutLibraryFile::finishWrites();
    EXPECT_EQ(idsOnDisk(), QStringList({"x:Outside", "a:Second", "b:Other", "c:Late"}));

    store = pageStore();
    ASSERT_TRUE(eventually([&store] { return store->isLoaded(); }));
    QSignalSpy failed(store.get(), &Store::writeFailed);
    breakWrites();
    // Two changes waiting together, both failing: each is told, not only the last.
    held = std::make_unique<HeldLibraryWriter>(m_home.dataFolder());
    ASSERT_FALSE(store->upsert(namedService("d", "Unwritten")));
    ASSERT_FALSE(store->upsert(namedService("f", "Also unwritten")));
    held->letGo();
    ASSERT_TRUE(eventually([&failed] { return failed.size() == 2; }));
    for (const QList<QVariant>& told : failed) {
        EXPECT_EQ(told.at(0).value<Store::Change>(), Store::Change::saving);
        EXPECT_EQ(told.at(1).value<ShortcutLibraryFailure>().kind, FailureKind::writeFailed);
    }
    EXPECT_EQ(store->profiles().size(), 6); // left on view: saving again tries again
    ASSERT_TRUE(QDir(path("shortcut-library.json")).removeRecursively());
    ASSERT_FALSE(store->upsert(namedService("d", "Unwritten")));
    ASSERT_TRUE(eventually([this] { return idsOnDisk().size() == 5; }));
    EXPECT_EQ(idsOnDisk().last(), "d:Unwritten");
}
