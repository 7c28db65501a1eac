/*
 * These tests drive a DockStore over a real dock.json in a temporary home and compare three views
 * of it: what the accessors return, which signals fire, and the bytes left on disk. Most seed a
 * file, build a store on its folder so that the store reads it, change the store and then read the
 * file back. Deleting or snapshotting the file before a call that should write nothing makes a
 * stray write visible. Items pass through the same cleaning on load and on change: file entries
 * and duplicates drop out, and twenty is the limit on what shows.
 */
#include "Services/Dock/DockStore.h"

#include "Core/DockJson.h"
#include "Core/JsonRead.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>

namespace {

class DockStoreTest : public TemporaryHomeTest {
protected:
    QString folder() const { return m_home.dataFolder(); }
    QString path() const { return folder() + "/dock.json"; }
    // Must run before the store under test is built, because the store takes its state from the
    // file at construction. It returns void because ASSERT_TRUE can only return from a void
    // function, and the file is closed when the local QFile goes out of scope, so the next reader
    // sees all the bytes.
    void seed(const QByteArray& json) const
    {
        QDir().mkpath(folder());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }
    // Decodes the file without a DockStore, so a test can tell what was saved from what a store
    // merely holds in memory.
    DockDocument onDisk() const { return DockJson::decode(JsonRead::parse(readWholeFile(path()))).document; }
    // Numbers run from 0: ids("app:", 3) gives app:0, app:1, app:2. The order is fixed, so a
    // shortened list can be compared with ids of a smaller count.
    static QStringList ids(const char* prefix, int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i) {
            list << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
        }
        return list;
    }
};

TEST_F(DockStoreTest, ReadsTheFileTolerantly)
{
    // The count here is the stored one, as automaticCount() returns it, before the limit on what
    // shows is applied.
    struct Case {
        const char* name;
        QByteArray json;
        QStringList items;
        DockMode mode;
        qint64 count;
    };
    // The first row traces the cleaning: of four entries, file:/x goes and the second app:A goes,
    // leaving app:A and website:B. The rows also separate two kinds of bad value. A text count
    // loses only itself and becomes 5 while mode and items survive, but a numeric mode or a text
    // version discards the whole file, items included, and gives the defaults.
    const Case cases[] = {
        {"older file: items only",
         R"({"items":["app:A","file:/x","app:A","website:B"]})",
         {"app:A", "website:B"},
         DockMode::manual,
         5},
        {"version 1 ignores mode and count",
         R"({"schemaVersion":1,"mode":"automatic","automaticCount":8})",
         {},
         DockMode::manual,
         5},
        {"mode is case-sensitive",
         R"({"schemaVersion":2,"mode":"Automatic","automaticCount":3})",
         {},
         DockMode::manual,
         3},
        {"a bad count alone takes 5",
         R"({"schemaVersion":2,"mode":"automatic","automaticCount":"7","items":["app:A"]})",
         {"app:A"},
         DockMode::automatic,
         5},
        {"a count below 1 is 1", R"({"schemaVersion":2,"automaticCount":-4})", {}, DockMode::manual, 1},
        {"a count above the capacity is kept",
         R"({"schemaVersion":2,"automaticCount":50})",
         {},
         DockMode::manual,
         50},
        {"a numeric mode rejects the file",
         R"({"schemaVersion":2,"mode":3,"items":["app:A"]})",
         {},
         DockMode::manual,
         5},
        {"a text version rejects the file",
         R"({"schemaVersion":"2","items":["app:A"]})",
         {},
         DockMode::manual,
         5},
        {"not an object", R"(["app:A"])", {}, DockMode::manual, 5},
    };
    // One path serves every row, since seed truncates what the row before left.
    for (const Case& c : cases) {
        seed(c.json);
        const DockStore store(folder());
        EXPECT_EQ(store.itemIDs(), c.items) << c.name;
        EXPECT_EQ(store.mode(), c.mode) << c.name;
        EXPECT_EQ(store.automaticCount(), c.count) << c.name;
        EXPECT_EQ(readWholeFile(path()), c.json) << c.name << ": loading never writes";
    }
    // Stored and effective count differ on purpose: 50 stays 50 in automaticCount(), as the table
    // shows, while the effective count is cut to 20.
    seed(R"({"schemaVersion":2,"automaticCount":50})");
    EXPECT_EQ(DockStore(folder()).effectiveAutomaticCount(), 20);
}

TEST_F(DockStoreTest, AFreshStoreWritesNothingUntilTheFirstChange)
{
    DockStore store(folder());
    EXPECT_EQ(store.mode(), DockMode::manual);
    EXPECT_EQ(store.effectiveAutomaticCount(), 5);
    EXPECT_FALSE(QFile::exists(path()));
    QSignalSpy changes(&store, &DockStore::itemIDsChanged);
    // Only app:A is accepted, since file:/x is not kept in a dock, and both ids together raise a
    // single signal. The write also puts the default mode and count in the file.
    store.add({"app:A", "file:/x"});
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(onDisk(), (DockDocument{2, {"app:A"}, DockMode::manual, 5}));
    // Nothing new: nothing written, nothing said.
    QFile::remove(path());
    // The file was just deleted, so any write, even of identical content, would bring it back and
    // fail the check below.
    const DockPolicy::AddResult again = store.add({"app:A"});
    EXPECT_EQ(again.alreadyPresent, QStringList{"app:A"});
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(DockStoreTest, ALongListFromTheFileIsKeptButOnlyTwentyShow)
{
    // Encoding the document directly gets 25 items into the file, which add and apply would not
    // let through.
    seed(QJsonDocument(DockJson::encode({2, ids("app:", 25), DockMode::manual, 5})).toJson());
    DockStore store(folder());
    EXPECT_EQ(store.itemIDs().size(), 25);
    EXPECT_EQ(store.visibleItemIDs(), ids("app:", 20));
    // With 25 items held, five over the limit, nothing more fits until the list falls below
    // twenty.
    EXPECT_EQ(store.add({"website:new"}).overLimit, QStringList{"website:new"});
}

TEST_F(DockStoreTest, AddingToAnAutomaticDockTurnsItManual)
{
    seed(R"({"schemaVersion":2,"mode":"automatic","automaticCount":5,"items":["app:mine"]})");
    DockStore store(folder());
    // The automatic list is handed in from outside and is what the dock shows in this mode. Adding
    // to it makes that visible list the manual one: app:A, app:B and then workflow:X. The earlier
    // manual item app:mine is replaced, not merged.
    store.setAutomaticItems({"app:A", "app:B"});
    const DockPolicy::AddResult result = store.add({"workflow:X"});
    EXPECT_TRUE(result.switchedToManual);
    EXPECT_EQ(store.mode(), DockMode::manual);
    EXPECT_EQ(store.itemIDs(), QStringList({"app:A", "app:B", "workflow:X"}));
    EXPECT_EQ(onDisk().items, store.itemIDs());

    // A second store on the same folder starts from what the first one saved. Twenty automatic
    // items fill the dock, so the add is refused as a whole: switching to manual first and then
    // finding no room would lose the automatic mode for nothing.
    DockStore full(folder());
    full.apply(DockMode::automatic, 20, full.itemIDs());
    full.setAutomaticItems(ids("app:", 20));
    const QByteArray before = readWholeFile(path());
    const DockPolicy::AddResult refused = full.add({"website:W"});
    EXPECT_FALSE(refused.switchedToManual);
    EXPECT_EQ(refused.overLimit, QStringList{"website:W"});
    EXPECT_EQ(full.mode(), DockMode::automatic);
    EXPECT_EQ(readWholeFile(path()), before);
}

TEST_F(DockStoreTest, ApplyCleansClampsAndSkipsWhatIsAlreadyHeld)
{
    DockStore store(folder());
    // False means no error came back. The 31 ids are cut to app:0 to app:19, and a count of 0 is
    // raised to 1 before it is stored, unlike a count of 50 in a file, which is kept.
    EXPECT_FALSE(store.apply(DockMode::automatic, 0, ids("app:", 30) << "file:/x"));
    EXPECT_EQ(store.itemIDs(), ids("app:", 20));
    EXPECT_EQ(store.automaticCount(), 1);
    EXPECT_EQ(onDisk(), (DockDocument{2, ids("app:", 20), DockMode::automatic, 1}));

    QSignalSpy modes(&store, &DockStore::modeChanged);
    QFile::remove(path());
    // The same mode, count and items as are already held: no signal, and the deleted file stays
    // away.
    store.apply(DockMode::automatic, 1, ids("app:", 20));
    EXPECT_EQ(modes.count(), 0);
    EXPECT_FALSE(QFile::exists(path()));

    QSignalSpy automatic(&store, &DockStore::automaticItemIDsChanged);
    // The first list cleans down to app:A alone, so the second call brings no change and the
    // signal count stays at one.
    store.setAutomaticItems({"app:A", "app:A", "file:/x"});
    store.setAutomaticItems({"app:A"});
    EXPECT_EQ(automatic.count(), 1);
    EXPECT_FALSE(QFile::exists(path())) << "the automatic list is never written";
}

TEST_F(DockStoreTest, AFailedWriteIsReportedAndTheChangeKeptInMemory)
{
    // A plain file where the data folder should be: the folder cannot be made.
    const QString blocked = m_home.writeFile("blocked", "not a folder");
    DockStore store(blocked);
    std::optional<QString> error;
    // The error comes back through the pointer here, and as the return value from apply below. In
    // both cases memory moves on although the disk did not.
    store.add({"app:A"}, &error);
    EXPECT_TRUE(error.has_value());
    EXPECT_EQ(store.itemIDs(), QStringList{"app:A"});
    EXPECT_TRUE(store.apply(DockMode::automatic, 3, {"app:B"}).has_value());
    EXPECT_EQ(store.mode(), DockMode::automatic);
}

TEST_F(DockStoreTest, AnUnreadableFileIsKeptAsideBeforeTheFirstWrite)
{
    // This parses as JSON, but the 4 among the items is not text, which is enough to make the file
    // unreadable as a dock.
    const QByteArray damaged = R"({"schemaVersion":2,"items":["app:A", 4]})";
    seed(damaged);
    DockStore store(folder());
    EXPECT_TRUE(store.itemIDs().isEmpty());
    // Loading leaves the damaged file under its own name. It is moved aside only when a change
    // needs that name for new content.
    EXPECT_EQ(readWholeFile(path()), damaged);
    EXPECT_FALSE(store.add({"app:B"}).added.isEmpty());
    EXPECT_EQ(onDisk().items, QStringList{"app:B"});
    // The end of the name varies, so it is matched by pattern. Exactly one copy must exist,
    // holding the original bytes.
    const QStringList aside = QDir(folder()).entryList({"dock.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readWholeFile(folder() + "/" + aside.first()), damaged);
}

TEST_F(DockStoreTest, TheFileIsWrittenInSortedKeyOrder)
{
    DockStore store(folder());
    store.apply(DockMode::automatic, 8, {"app:A"});
    // Offsets in the raw text are compared because decoding would lose the order of the keys.
    const QByteArray text = readWholeFile(path());
    EXPECT_LT(text.indexOf("automaticCount"), text.indexOf("items"));
    EXPECT_LT(text.indexOf("items"), text.indexOf("mode"));
    EXPECT_LT(text.indexOf("mode"), text.indexOf("schemaVersion"));
    EXPECT_EQ(DockStore(folder()).automaticCount(), 8);
}

} // namespace
