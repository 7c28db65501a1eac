#include "Models/AppSettings.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/ClipboardStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/FixedClock.h"
#include "Support/LogLines.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The stores that keep their state in memory and only log a refused write: the state a refused
// write could not store reaches the disk at quit once the cause is gone, with no further change.
class StoreWriteRetryTest : public TemporaryHomeTest {
protected:
    FakeUserDefaults m_defaults;
    AppSettings m_settings{m_defaults};
    FixedClock m_clock;
};

// A change made to the store `Store` the case made.
template <typename Store> std::function<void(QObject&)> changeOf(std::function<void(Store&)> change)
{
    return [change = std::move(change)](QObject& store) { change(static_cast<Store&>(store)); };
}

TEST_F(StoreWriteRetryTest, AChangeARefusedWriteCouldNotStoreIsWrittenAtQuit)
{
    using Make = std::function<std::shared_ptr<QObject>(const QString& folder)>;
    const Make usage = [&](const QString& folder) {
        return std::make_shared<UsageStore>(folder, m_clock.clock());
    };
    const QString editor = "app:org.example.Editor.desktop";
    const QDateTime now = m_clock.now();
    const struct {
        const char* file;
        Make make;
        std::function<void(QObject&)> change;
        const char* written; // what the file holds afterwards
    } cases[] = {
        {"usage.json", usage, changeOf<UsageStore>([&](UsageStore& s) { s.record(editor, "editor", now); }),
         "Editor"},
        {"recommendation-exclusions.json", usage,
         changeOf<UsageStore>([&](UsageStore& s) { s.forget(editor); }), "Editor"},
        {"pinned-candidates.json", usage,
         changeOf<UsageStore>([&](UsageStore& s) { s.togglePinned(editor); }), "Editor"},
        {"activity-history.json",
         [&](const QString& folder) {
             return std::make_shared<ActivityHistoryStore>(m_settings, folder, m_clock.clock());
         },
         changeOf<ActivityHistoryStore>([](ActivityHistoryStore& s) { s.record("天気", "天気予報", "Web"); }),
         "天気予報"},
        {"usage-activity.json",
         [&](const QString& folder) {
             return std::make_shared<UsageActivityStore>(m_settings, folder, m_clock.clock());
         },
         changeOf<UsageActivityStore>([&](UsageActivityStore& s) { s.record(editor, now); }), "Editor"},
        {"clipboard.json",
         [&](const QString& folder) {
             return std::make_shared<ClipboardStore>(m_settings, folder, m_clock.clock());
         },
         changeOf<ClipboardStore>([](ClipboardStore& s) { s.clear(); }), "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString folder = m_home.dataFolder() + "/" + c.file + "-store";
        const QString path = folder + "/" + c.file;
        const LogLines log;
        const std::shared_ptr<QObject> store = c.make(folder);
        // Once the store has read its file, a folder in the file's place refuses every write until
        // it goes.
        ASSERT_TRUE(QDir().mkpath(path + "/inside"));
        c.change(*store);
        // The write is tried and refused.
        EXPECT_TRUE(eventually([&] { return log.count("Quorlin: unable to persist") > 0; }))
            << log.lines().join('\n').toStdString();
        ASSERT_TRUE(QDir(path).removeRecursively());

        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        EXPECT_TRUE(readWholeFile(path).contains(c.written)) << readWholeFile(path).toStdString();
    }
}

} // namespace
