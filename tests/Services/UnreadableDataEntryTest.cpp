#include "Core/Builder/WorkflowBuilderSessionSnapshot.h"
#include "Models/AppSettings.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/ClipboardStore.h"
#include "Services/Dock/DockStore.h"
#include "Services/DraftStore.h"
#include "Services/QuickCommandStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowBuilderSessionStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each store over its data folder: opens its file and makes one change that it writes.
struct StoreOverEntry {
    const char* file;
    std::function<void(const QString& folder, AppSettings& settings)> openAndChange;
};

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
    {"quick-commands.json",
     [](const QString& folder, AppSettings&) {
         QuickCommandStore store(folder);
         ASSERT_FALSE(store.rules().isEmpty());
         store.setEnabled(store.rules().first().id, !store.rules().first().isEnabled);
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

// A data file that cannot be read, whatever is there, is never taken for a missing one: the store
// keeps its defaults for the run, and before it writes, the entry is moved aside as it was (a link
// stays a link) and a plain file takes its place.
TEST(UnreadableDataEntryTest, EveryStoreKeepsAnUnreadableEntryAsideBeforeWriting)
{
    for (const BadEntry bad : {BadEntry::linkToItself, BadEntry::namedPipe, BadEntry::damaged}) {
        for (const StoreOverEntry& entry : kStoresOverEntries) {
            SCOPED_TRACE(std::string(entry.file) + " as " + std::to_string(int(bad)));
            TemporaryHome home;
            FakeUserDefaults defaults;
            AppSettings settings{defaults};
            const QString folder = home.dataFolder();
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + "/" + entry.file;
            const QByteArray name = QFile::encodeName(path);
            switch (bad) {
            case BadEntry::linkToItself:
                ASSERT_EQ(::symlink(entry.file, name.constData()), 0);
                break;
            case BadEntry::namedPipe:
                ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
                break;
            case BadEntry::damaged:
                home.writeFile(".local/share/Quorlin Public/" + QString(entry.file), "{ damaged");
                break;
            }
            entry.openAndChange(folder, settings);

            const QStringList aside = QDir(folder).entryList({QString(entry.file) + ".unreadable-*"},
                                                             QDir::AllEntries | QDir::System);
            ASSERT_EQ(aside.size(), 1) << "the entry was not kept aside";
            const QFileInfo kept(folder + "/" + aside.first());
            EXPECT_EQ(kept.isSymLink(), bad == BadEntry::linkToItself);
            if (bad == BadEntry::linkToItself) {
                EXPECT_EQ(kept.symLinkTarget(), path) << "kept aside as it was";
            }
            const QFileInfo written(path);
            EXPECT_TRUE(written.isFile() && !written.isSymLink()) << "no plain file took its place";
        }
    }
}

} // namespace
