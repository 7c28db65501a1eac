#include "Core/Builder/WorkflowBuilderSessionSnapshot.h"
#include "Models/AppSettings.h"
#include "Platform/Linux/JsonFileUserDefaults.h"
#include "Platform/UnreadableDataFiles.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/CallWordStore.h"
#include "Services/ClipboardStore.h"
#include "Services/Dock/DockStore.h"
#include "Services/DraftStore.h"
#include "Services/QuickCommandStore.h"
#include "Services/SnippetStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowBuilderSessionStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Services/WorkflowStore.h"
#include "Support/CommandFixtures.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Keeping = UnreadableDataFiles::Keeping;

// Each store over its data folder: opens its file and makes one change that it writes. A file its
// reader never writes stays where it is.
struct StoreOverEntry {
    const char* file; // below the data folder
    std::function<void(const QString& folder, AppSettings& settings)> openAndChange;
    Keeping keeping = Keeping::asideBeforeWrite;
    // Made before the entry is planted: the other files the store's path goes through.
    std::function<void(const QString& folder)> before = {};
};

void changeQuickCommands(const QString& folder)
{
    QuickCommandStore store(folder);
    ASSERT_FALSE(store.rules().isEmpty());
    store.setEnabled(store.rules().first().id, !store.rules().first().isEnabled);
}

const StoreOverEntry kStoresOverEntries[] = {
    {"websites.json",
     [](const QString& folder, AppSettings&) {
         WebsiteStore store(folder + "/websites.json");
         EXPECT_EQ(store.websites(), DefaultWebsites::values());
         RegisteredWebsite site;
         site.id = QUuid::createUuid();
         site.name = "Mine";
         site.urlString = "https://mine.example";
         EXPECT_FALSE(store.upsert(site));
     }},
    {"quick-commands.json", [](const QString& folder, AppSettings&) { changeQuickCommands(folder); }},
    // Its record of one-time changes: written at once when the rules are made from the defaults.
    {"quick-commands-additions.json",
     [](const QString& folder, AppSettings&) { changeQuickCommands(folder); }},
    {"quick-commands-additions.json",
     [](const QString& folder, AppSettings&) { changeQuickCommands(folder); }, Keeping::asideBeforeWrite,
     [](const QString& folder) {
         changeQuickCommands(folder);
         QFile::remove(folder + "/quick-commands-additions.json");
     }},
    {"website-icon-rules.json",
     [](const QString& folder, AppSettings&) {
         WebsiteStore store(folder + "/websites.json");
         EXPECT_FALSE(store.upsertIconRule({QUuid::createUuid(), "docs.example", "docs.png"}, false));
     }},
    {"recommendation-exclusions.json",
     [](const QString& folder, AppSettings&) {
         UsageStore store(folder);
         store.forget("app:a.desktop");
     }},
    // Read only while pinned-candidates.json is not there, to take its pins over.
    {"pinned-applications.json",
     [](const QString& folder, AppSettings&) {
         UsageStore store(folder);
         store.pin({"app:a.desktop"});
     },
     Keeping::inPlace},
    {"call-words.json",
     [](const QString& folder, AppSettings&) {
         CallWordStore store(folder, nullptr, [] { return QList<ReservedCallWord>(); });
         CallWordSettings words = CallWordSettings::defaults();
         words.reminder = {"rem"};
         EXPECT_FALSE(store.save(words));
     }},
    {"snippets.json",
     [](const QString& folder, AppSettings&) {
         SnippetStore store(folder);
         EXPECT_TRUE(store.snippets().isEmpty());
     },
     Keeping::inPlace},
    {"Workflows/.workflow-order.json",
     [](const QString& folder, AppSettings&) {
         WorkflowStore store(folder);
         EXPECT_FALSE(
             store.add(makeCommand("user.mine", "Mine", {{WorkflowStep::Kind::googleSearch, "{query}"}})));
     }},
    // A command file is never written over: a command saved under its name takes another.
    {"Workflows/user.mine.json",
     [](const QString& folder, AppSettings&) {
         WorkflowStore store(folder);
         EXPECT_FALSE(
             store.add(makeCommand("user.mine", "Mine", {{WorkflowStep::Kind::googleSearch, "{query}"}})));
     },
     Keeping::inPlace},
    {"preferences.json",
     [](const QString& folder, AppSettings&) {
         JsonFileUserDefaults defaults(folder + "/preferences.json");
         defaults.setObject("appLanguage", "en");
     }},
    {"usage.json",
     [](const QString& folder, AppSettings&) {
         UsageStore store(folder);
         store.record("app:a.desktop", "a", QDateTime::currentDateTimeUtc());
     }},
    {"pinned-candidates.json",
     [](const QString& folder, AppSettings&) {
         UsageStore store(folder);
         store.pin({"app:a.desktop"});
     }},
    {"application-aliases.json",
     [](const QString& folder, AppSettings&) {
         ApplicationAliasStore store(folder);
         const IndexedApplication application(
             "A", "a.desktop", QUrl::fromLocalFile(QFileInfo(folder).path() + "/applications/a.desktop"));
         EXPECT_FALSE(store.save(application, {"a"}, std::nullopt, std::nullopt));
     }},
    {"draft.json",
     [](const QString& folder, AppSettings&) {
         DraftStore store(folder);
         store.save("a draft", true);
     }},
    {"clipboard.json",
     [](const QString& folder, AppSettings& settings) {
         ClipboardStore store(settings, folder);
         store.clear();
     }},
    {"activity-history.json",
     [](const QString& folder, AppSettings& settings) {
         ActivityHistoryStore store(settings, folder);
         store.clear();
     }},
    {"usage-activity.json",
     [](const QString& folder, AppSettings& settings) {
         UsageActivityStore store(settings, folder);
         store.clear();
     }},
    {"dock.json",
     [](const QString& folder, AppSettings&) {
         DockStore store(folder);
         store.setAutomaticItems({"app:a.desktop"});
         store.apply(DockMode::manual, 8, {"app:a.desktop"});
     }},
    {"shortcut-library.json",
     [](const QString& folder, AppSettings&) {
         WorkflowShortcutLibraryStore store(folder);
         store.synchronizeWebsiteProfiles(DefaultWebsites::values(),
                                          [](const RegisteredWebsite&) { return std::optional<QUrl>(); });
     }},
    {"workflow-builder-session.json",
     [](const QString& folder, AppSettings&) {
         const auto store = WorkflowBuilderSessionStore::inDataFolder(folder);
         EXPECT_FALSE(store.load());
         const auto copy = store; // the builder saves through a copy
         EXPECT_TRUE(copy.save(WorkflowBuilderSessionSnapshot{}));
     }},
};

enum class BadEntry { linkToItself, namedPipe, damaged };

// What of `path` (and of copies kept aside beside it) is on disk now.
QStringList entriesOf(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().entryList({info.fileName(), info.fileName() + ".unreadable-*"},
                                QDir::AllEntries | QDir::System | QDir::Hidden);
}

// The user is told of `path` once, with what becomes of it.
void expectTold(const QString& folder, const QString& path, Keeping keeping)
{
    const QList<UnreadableDataFiles::Entry> told = UnreadableDataFiles::shared().takeUntold({folder});
    const auto entry = std::find_if(told.cbegin(), told.cend(), [&](const UnreadableDataFiles::Entry& found) {
        return QDir::cleanPath(found.path) == QDir::cleanPath(path);
    });
    ASSERT_NE(entry, told.cend()) << "the user was not told";
    EXPECT_EQ(entry->keeping, keeping);
    EXPECT_TRUE(entry->problem.isSet());
}

// A data file that cannot be read, whatever is there, is never taken for a missing one: the store
// keeps its defaults for the run, the user is told, and before it writes, the entry is moved aside
// as it was (a link stays a link) and a plain file takes its place. A file the program never
// writes is left as it was.
TEST(UnreadableDataEntryTest, EveryStoreKeepsAnUnreadableEntryAsideBeforeWritingAndTellsOfIt)
{
    for (const BadEntry bad : {BadEntry::linkToItself, BadEntry::namedPipe, BadEntry::damaged}) {
        for (const StoreOverEntry& entry : kStoresOverEntries) {
            SCOPED_TRACE(std::string(entry.file) + " as " + std::to_string(int(bad)) +
                         (entry.before ? " after the rest" : ""));
            TemporaryHome home;
            FakeUserDefaults defaults;
            AppSettings settings{defaults};
            const QString folder = home.dataFolder();
            const QString path = folder + "/" + entry.file;
            const QString name = QFileInfo(path).fileName();
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            if (entry.before) {
                entry.before(folder);
            }
            const QByteArray encoded = QFile::encodeName(path);
            switch (bad) {
            case BadEntry::linkToItself:
                ASSERT_EQ(::symlink(QFile::encodeName(name).constData(), encoded.constData()), 0);
                break;
            case BadEntry::namedPipe:
                ASSERT_EQ(::mkfifo(encoded.constData(), 0600), 0);
                break;
            case BadEntry::damaged:
                home.writeFile(".local/share/Quorlin Public/" + QString(entry.file), "{ damaged");
                break;
            }
            entry.openAndChange(folder, settings);
            expectTold(folder, path, entry.keeping);

            const QStringList found = entriesOf(path);
            const QFileInfo written(path);
            if (entry.keeping == Keeping::inPlace) {
                EXPECT_EQ(found, QStringList{name}) << "not left as it was";
                EXPECT_EQ(written.isSymLink(), bad == BadEntry::linkToItself);
                if (bad == BadEntry::damaged) {
                    EXPECT_EQ(readWholeFile(path), "{ damaged");
                }
                continue;
            }
            const QStringList aside = found.filter(".unreadable-");
            ASSERT_EQ(aside.size(), 1) << "the entry was not kept aside";
            const QFileInfo kept(QFileInfo(path).dir().filePath(aside.first()));
            EXPECT_EQ(kept.isSymLink(), bad == BadEntry::linkToItself);
            if (bad == BadEntry::linkToItself) {
                EXPECT_EQ(kept.symLinkTarget(), path) << "kept aside as it was";
            }
            EXPECT_TRUE(written.isFile() && !written.isSymLink()) << "no plain file took its place";
        }
    }
}

// A file read value by value, with only some values damaged: they take their defaults, the rest is
// used, and the file is kept aside before the next write and told of all the same.
TEST(UnreadableDataEntryTest, APartlyUnreadableFileIsKeptAsideAndToldOf)
{
    struct PartlyUnreadable {
        const char* file;
        QByteArray bytes;
        std::function<void(const QString& folder)> openAndChange;
    };
    const PartlyUnreadable cases[] = {
        {"preferences.json",
         R"({"schemaVersion": 1, "values": {"appLanguage": {"string": "en"}, "hotKey": {"string": 7}}})",
         [](const QString& folder) {
             JsonFileUserDefaults defaults(folder + "/preferences.json");
             EXPECT_EQ(defaults.object("appLanguage").toString(), "en") << "the readable values are used";
             defaults.setObject("appLanguage", "ja");
         }},
        {"dock.json", R"({"schemaVersion": 2, "items": [], "mode": "manual", "automaticCount": 2.5})",
         [](const QString& folder) {
             DockStore store(folder);
             store.apply(DockMode::manual, 8, {"app:a.desktop"});
         }},
    };
    for (const PartlyUnreadable& c : cases) {
        SCOPED_TRACE(c.file);
        TemporaryHome home;
        const QString folder = home.dataFolder();
        const QString path = home.writeFile(".local/share/Quorlin Public/" + QString(c.file), c.bytes);
        c.openAndChange(folder);
        expectTold(folder, path, Keeping::asideBeforeWrite);
        const QStringList aside = entriesOf(path).filter(".unreadable-");
        ASSERT_EQ(aside.size(), 1) << "the file was not kept aside";
        EXPECT_EQ(readWholeFile(folder + "/" + aside.first()), c.bytes);
    }
}

} // namespace
