#include "Models/AppSettings.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/ClipboardStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Support/FakeUserDefaults.h"
#include "Support/FixedClock.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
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

TEST_F(StoreWriteRetryTest, AChangeARefusedWriteCouldNotStoreIsWrittenAtQuit)
{
    struct Case {
        const char* file;
        // Makes the store in `folder`, calls `refuse`, changes the store once and gives it back (kept
        // alive until the quit).
        std::function<std::shared_ptr<QObject>(const QString& folder, const std::function<void()>& refuse)>
            change;
        const char* written; // what the file holds afterwards
    };
    const QDateTime now = m_clock.now();
    const Case cases[] = {
        {"usage.json",
         [&](const QString& folder, const std::function<void()>& refuse) {
             auto store = std::make_shared<UsageStore>(folder, m_clock.clock());
             refuse();
             store->record("app:org.example.Editor.desktop", "editor", now);
             return store;
         },
         "app:org.example.Editor.desktop"},
        {"recommendation-exclusions.json",
         [&](const QString& folder, const std::function<void()>& refuse) {
             auto store = std::make_shared<UsageStore>(folder, m_clock.clock());
             refuse();
             store->forget("app:org.example.Editor.desktop");
             return store;
         },
         "app:org.example.Editor.desktop"},
        {"pinned-candidates.json",
         [&](const QString& folder, const std::function<void()>& refuse) {
             auto store = std::make_shared<UsageStore>(folder, m_clock.clock());
             refuse();
             store->togglePinned("app:org.example.Editor.desktop");
             return store;
         },
         "app:org.example.Editor.desktop"},
        {"activity-history.json",
         [&](const QString& folder, const std::function<void()>& refuse) {
             auto store = std::make_shared<ActivityHistoryStore>(m_settings, folder, m_clock.clock());
             refuse();
             store->record("天気", "天気予報", "Web");
             return store;
         },
         "天気予報"},
        {"usage-activity.json",
         [&](const QString& folder, const std::function<void()>& refuse) {
             auto store = std::make_shared<UsageActivityStore>(m_settings, folder, m_clock.clock());
             refuse();
             store->record("app:org.example.Editor.desktop", now);
             return store;
         },
         "app:org.example.Editor.desktop"},
        {"clipboard.json",
         [&](const QString& folder, const std::function<void()>& refuse) {
             auto store = std::make_shared<ClipboardStore>(m_settings, folder, m_clock.clock());
             refuse();
             store->clear();
             return store;
         },
         "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString folder = m_home.dataFolder() + "/" + c.file + "-store";
        const QString path = folder + "/" + c.file;
        testing::internal::CaptureStderr();
        // Once the store has read its file, a folder in the file's place refuses every write until
        // it goes.
        const std::shared_ptr<QObject> store =
            c.change(folder, [&path] { ASSERT_TRUE(QDir().mkpath(path + "/inside")); });
        QTest::qWait(UsageStore::kWriteDelayMs + 150); // the usage file's write is tried and refused
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Quorlin: unable to persist"), std::string::npos) << log;
        ASSERT_TRUE(QDir(path).removeRecursively());

        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        EXPECT_TRUE(readWholeFile(path).contains(c.written)) << readWholeFile(path).toStdString();
    }
}

} // namespace
