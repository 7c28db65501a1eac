/*
 * Tests the store that keeps a user's aliases, tags and global shortcut for each application in
 * one JSON file. save() and clearGlobalShortcut() return an optional error, so ASSERT_FALSE means
 * success. A save tidies its input, replaces the registration found by identifier or path, moves
 * it to the end of the list and writes the file before returning; if the write fails, the earlier
 * list comes back. Tests compare the list in memory with the file, read through onDisk() or as raw
 * bytes.
 */
#include "Services/ApplicationAliasStore.h"
#include "Core/ApplicationAliasJson.h"
#include "Core/JsonRead.h"
#include "Platform/ChildProcess.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

class ApplicationAliasStoreTest : public TemporaryHomeTest {
protected:
    QString filePath() const { return m_home.dataFolder() + "/application-aliases.json"; }
    // The URL lies in the applications folder of the temporary data home, which the store accepts
    // as a place for desktop entries.
    IndexedApplication application(const QString& id = "org.example.Browser.desktop") const
    {
        return {"Browser", id, QUrl::fromLocalFile(m_home.dataHome() + "/applications/" + id)};
    }
    QList<RegisteredApplicationAlias> onDisk() const
    {
        return ApplicationAliasJson::decode(JsonRead::parse(readWholeFile(filePath()))).applications;
    }
};

TEST_F(ApplicationAliasStoreTest, SaveCleansAliasesAndReloadsTheSame)
{
    {
        ApplicationAliasStore store(m_home.dataFolder());
        // Trimming gives "Safari" and drops the empty alias; "safari" and "Śafari" then count as
        // repeats, since neither case nor accents tell aliases apart, and the first spelling
        // stays. Tags lose the leading #, so "#dev" and "DEV" become one.
        ASSERT_FALSE(store.save(application(), {" Safari ", "safari", "Śafari", ""},
                                std::optional<QString>(" command+option+s "), QStringList{"#dev", "DEV"}));
        const auto saved = store.registration(application());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->aliases, (QStringList{"Safari"}));
        EXPECT_EQ(saved->globalShortcut, "command+option+s");
        EXPECT_EQ(saved->tags, (QStringList{"dev"}));
        EXPECT_EQ(saved->applicationPath, application().url.toLocalFile());
    }
    ApplicationAliasStore reloaded(m_home.dataFolder());
    EXPECT_EQ(reloaded.registrations(), onDisk());
    EXPECT_EQ(reloaded.registrations().size(), 1);
}

TEST_F(ApplicationAliasStoreTest, ASaveTheDiskRefusesIsReportedAndTheOldListStays)
{
    ApplicationAliasStore store(m_home.dataFolder());
    ASSERT_FALSE(store.save(application(), {"b"}, std::nullopt, std::nullopt));
    const QByteArray before = readWholeFile(filePath());
    const auto previous = store.registrations();
    // The size limit holds for a whole process, so it is set in a child and later tests can go on
    // writing. A list with two registrations is longer than before.size(), which makes the write
    // fail, and the child's exit code says which check went wrong.
    const int code = runInChild([&] {
        limitFileSize(rlim_t(before.size())); // any longer list is refused
        if (!store.save(application("org.example.Other.desktop"), {"other"}, std::nullopt, std::nullopt)) {
            return 1;
        }
        return store.registrations() == previous ? 0 : 2;
    });
    EXPECT_EQ(code, 0) << "1: the refused save reported success, 2: the new list stayed published";
    EXPECT_EQ(readWholeFile(filePath()), before);
}

TEST_F(ApplicationAliasStoreTest, AbsentTagsKeepTheStoredOnesAndTheSavedEntryMovesLast)
{
    ApplicationAliasStore store(m_home.dataFolder());
    ASSERT_FALSE(store.save(application(), {}, std::nullopt, QStringList{"dev"}));
    ASSERT_FALSE(store.save(application("org.example.Other.desktop"), {"o"}, std::nullopt, std::nullopt));
    ASSERT_FALSE(store.save(application(), {"x"}, std::nullopt, std::nullopt));
    ASSERT_EQ(store.registrations().size(), 2);
    EXPECT_EQ(store.registrations().last().bundleIdentifier, "org.example.Browser.desktop");
    EXPECT_EQ(store.registrations().last().tags, (QStringList{"dev"}));

    // Nothing left: no registration, but the file is written.
    ASSERT_FALSE(store.save(application(), {}, std::nullopt, QStringList{}));
    EXPECT_FALSE(store.registration(application()));
    EXPECT_EQ(onDisk().size(), 1);
}

TEST_F(ApplicationAliasStoreTest, OnlyDesktopEntriesWithAnIdentifierAreApplications)
{
    ApplicationAliasStore store(m_home.dataFolder());
    // Each of the three breaks one rule: an identifier must be present, the URL must name a
    // desktop entry, and that entry must lie where applications are installed, which the Downloads
    // folder is not.
    IndexedApplication noIdentifier = application();
    noIdentifier.bundleIdentifier.clear();
    IndexedApplication executable = application();
    executable.url = QUrl::fromLocalFile("/usr/bin/firefox");
    IndexedApplication elsewhere = application();
    elsewhere.url = QUrl::fromLocalFile(m_home.home() + "/Downloads/evil.desktop");
    for (const IndexedApplication& app : {noIdentifier, executable, elsewhere}) {
        const auto error = store.save(app, {"x"}, std::nullopt, std::nullopt);
        ASSERT_TRUE(error);
        EXPECT_EQ(std::get<ApplicationAliasStoreError>(*error),
                  ApplicationAliasStoreError::invalidApplication);
        EXPECT_EQ(description(*error), "対象のアプリを確認できませんでした。");
    }
    EXPECT_TRUE(store.registrations().isEmpty());
    EXPECT_FALSE(QFile::exists(filePath()));

    // The extension may be written in capitals.
    const IndexedApplication capitals = application("org.example.Editor.DESKTOP");
    EXPECT_FALSE(store.save(capitals, {"x"}, std::nullopt, std::nullopt));
    ASSERT_TRUE(store.registration(capitals));
    EXPECT_EQ(onDisk().size(), 1);
}

TEST_F(ApplicationAliasStoreTest, RegistrationsBelongByIdentifierOrStandardizedPath)
{
    // The stored identifier differs, so the match rests on the path, whose "./" and closing slash
    // disappear when it is standardized. The save then takes over this entry, new identifier
    // included, instead of adding a second one.
    m_home.writeFile(".local/share/Quorlin Public/application-aliases.json",
                     QStringLiteral(R"({"schemaVersion": 1, "applications": [
        {"bundleIdentifier": "old.id", "applicationName": "Old", "applicationPath": "%1/applications/./org.example.Browser.desktop/",
         "aliases": ["b"], "globalShortcut": "command+b"}]})")
                         .arg(m_home.dataHome())
                         .toUtf8());
    ApplicationAliasStore store(m_home.dataFolder());
    ASSERT_TRUE(store.registration(application()));
    EXPECT_TRUE(store.registrations().first().tags.isEmpty()) << "missing tags read as empty";
    ASSERT_FALSE(store.save(application(), {"c"}, std::nullopt, std::nullopt));
    ASSERT_EQ(store.registrations().size(), 1);
    EXPECT_EQ(store.registrations().first().bundleIdentifier, "org.example.Browser.desktop");
}

// The first registration in the list that has the application's identifier or, written any way
// that standardizes alike, its path; an earlier match by either beats a later one by the other.
TEST_F(ApplicationAliasStoreTest, TheFirstRegistrationByIdentifierOrPathIsFound)
{
    // Standardized, the paths are: A0 apps/A.desktop in the home folder, B1 /opt/apps/B.desktop,
    // A2 /elsewhere/A2.desktop, C3 /opt/apps/C.desktop. A0 and A2 share an identifier, so A2 can
    // be reached by its path alone.
    m_home.writeFile(".local/share/Quorlin Public/application-aliases.json",
                     R"({"schemaVersion": 1, "applications": [
        {"bundleIdentifier": "a.desktop", "applicationName": "A0", "applicationPath": "~/apps/./A.desktop/", "aliases": ["x"]},
        {"bundleIdentifier": "b.desktop", "applicationName": "B1", "applicationPath": "/opt/x/../apps/B.desktop", "aliases": ["x"]},
        {"bundleIdentifier": "a.desktop", "applicationName": "A2", "applicationPath": "/elsewhere/A2.desktop", "aliases": ["x"]},
        {"bundleIdentifier": "c.desktop", "applicationName": "C3", "applicationPath": "/opt/apps//C.desktop", "aliases": ["x"]}]})");
    ApplicationAliasStore store(m_home.dataFolder());
    ASSERT_EQ(store.registrations().size(), 4);
    const QString home = QDir::homePath();
    // Two rows show that position decides: "a.desktop" with A2's path finds A0 by identifier, and
    // "c.desktop" with A0's path finds A0 by path although C3 has the identifier. The last row has
    // a known file name in another folder and finds nothing.
    const struct {
        QString id;
        QString path;
        QString found; // the registration's name; empty: none
    } cases[] = {
        {"a.desktop", home + "/apps/A.desktop", "A0"}, {"other", "/elsewhere/A2.desktop", "A2"},
        {"a.desktop", "/elsewhere/A2.desktop", "A0"},  {"b.desktop", "/nowhere/B.desktop", "B1"},
        {"other", "/opt/apps/B.desktop", "B1"},        {"other", "/opt/apps/C.desktop", "C3"},
        {"c.desktop", home + "/apps/A.desktop", "A0"}, {"other", "/opt/apps/D.desktop", ""},
        {"other", home + "/apps/B.desktop", ""},
    };
    for (const auto& c : cases) {
        const auto found = store.registration({"App", c.id, QUrl::fromLocalFile(c.path)});
        // A null QString equals an empty one, so QString() matches the "" of the rows that find
        // nothing.
        EXPECT_EQ(found ? found->applicationName : QString(), c.found)
            << c.id.toStdString() << " " << c.path.toStdString();
    }
    // After a save the keys follow the new list: the saved entry moves last.
    ASSERT_FALSE(store.save(
        {"Browser", "b.desktop", QUrl::fromLocalFile(m_home.dataHome() + "/applications/B.desktop")}, {"y"},
        std::nullopt, std::nullopt));
    const auto moved = store.registration(
        {"App", "other", QUrl::fromLocalFile(m_home.dataHome() + "/applications/B.desktop")});
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->aliases, QStringList{"y"});
    // The save replaced B1's path, so the old one must lead nowhere; lookup keys left from the
    // earlier list would still find it.
    EXPECT_FALSE(store.registration({"App", "other", QUrl::fromLocalFile("/opt/apps/B.desktop")}));
}

TEST_F(ApplicationAliasStoreTest, ClearingAShortcutKeepsRegistrationsThatHoldMore)
{
    ApplicationAliasStore store(m_home.dataFolder());
    // This registration holds nothing but a shortcut, so clearing that removes the whole entry;
    // the other has the alias "o" and stays. The slash added to the first path shows that paths
    // are standardized here too.
    ASSERT_FALSE(store.save(application(), {}, std::optional<QString>("command+b"), QStringList{}));
    ASSERT_FALSE(store.save(application("org.example.Other.desktop"), {"o"},
                            std::optional<QString>("command+o"), QStringList{}));
    ASSERT_FALSE(store.clearGlobalShortcut(application().url.toLocalFile() + "/"));
    EXPECT_FALSE(store.registration(application()));
    ASSERT_FALSE(store.clearGlobalShortcut(application("org.example.Other.desktop").url.toLocalFile()));
    ASSERT_EQ(store.registrations().size(), 1);
    EXPECT_FALSE(store.registrations().first().globalShortcut);
    EXPECT_FALSE(readWholeFile(filePath()).contains("globalShortcut"));

    // With the file gone, a write of the unchanged list would bring it back and be noticed.
    QFile::remove(filePath());
    ASSERT_FALSE(store.clearGlobalShortcut("/nowhere/none.desktop"));
    EXPECT_FALSE(QFile::exists(filePath())) << "an unknown path writes nothing";
}

TEST_F(ApplicationAliasStoreTest, AFailedWritePutsThePreviousListBack)
{
    ApplicationAliasStore store(m_home.dataFolder());
    ASSERT_FALSE(store.save(application(), {"a"}, std::optional<QString>("command+a"), std::nullopt));
    const auto before = store.registrations();
    // A directory where the file belongs makes the writes below fail, so both calls must report an
    // error and leave the alias "a" and "command+a" in place.
    QFile::remove(filePath());
    QDir().mkpath(filePath());
    const auto error = store.save(application(), {"changed"}, std::nullopt, std::nullopt);
    ASSERT_TRUE(error);
    EXPECT_TRUE(std::holds_alternative<FileWriteError>(*error));
    EXPECT_EQ(store.registrations(), before);
    EXPECT_TRUE(store.clearGlobalShortcut(application().url.toLocalFile()).has_value());
    EXPECT_EQ(store.registrations(), before);
}

TEST_F(ApplicationAliasStoreTest, AnUnreadableFileIsKeptAsideAndTheAliasesSurvive)
{
    // A registration without "aliases" makes the whole file unreadable, while missing tags merely
    // read as empty. The store starts with an empty list, so its first save would overwrite the
    // user's data if the file were not put aside first.
    const QByteArray users =
        R"({"schemaVersion": 1, "applications": [{"bundleIdentifier": "a", "applicationName": "A",
        "applicationPath": "/x/a.desktop", "tags": ["t"]}]})"; // no "aliases": unreadable
    m_home.writeFile(".local/share/Quorlin Public/application-aliases.json", users);
    ApplicationAliasStore store(m_home.dataFolder());
    EXPECT_TRUE(store.registrations().isEmpty());
    EXPECT_EQ(readWholeFile(filePath()), users);
    ASSERT_FALSE(store.save(application(), {"b"}, std::nullopt, std::nullopt));
    const QStringList aside = QDir(m_home.dataFolder()).entryList({"application-aliases.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readWholeFile(m_home.dataFolder() + "/" + aside.first()), users);
}

} // namespace
