/*
 * Checks two JSON-backed stores against a temporary home, fake settings and a clock the tests set.
 * ActivityHistoryStore keeps single runs newest first and writes them a moment later off the main
 * thread; UsageActivityStore adds uses up into hourly buckets and has its file written when
 * record() returns. Both take the same AppSettings, whose switch stops recording and whose
 * retention days decide what is pruned. Many tests seed or read the files directly, so the order
 * of closing a store, writing a file and opening the next store matters.
 */
#include "Core/ActivityJson.h"
#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"
#include "Models/AppSettings.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/UsageActivityStore.h"
#include "Support/FakeUserDefaults.h"
#include "Support/FixedClock.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <limits>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

const QString kHistoryFile = ".local/share/Quorlin Public/activity-history.json";
const QString kActivityFile = ".local/share/Quorlin Public/usage-activity.json";

class ActivityStoresTest : public TemporaryHomeTest {
protected:
    QString historyPath() const { return m_home.dataFolder() + "/activity-history.json"; }
    QString activityPath() const { return m_home.dataFolder() + "/usage-activity.json"; }
    // Tokyo is nine hours ahead of UTC with no daylight saving, so tokyo(11, 10) is
    // 2026-06-11T01:00:00Z. Tests give times this way while the buckets hold UTC.
    QDateTime tokyo(int day, int hour, int minute = 0, int second = 0) const
    {
        return QDateTime(QDate(2026, 6, day), QTime(hour, minute, second), QTimeZone("Asia/Tokyo"));
    }

    // m_settings is built on m_defaults, so m_defaults has to be declared first.
    FakeUserDefaults m_defaults;
    AppSettings m_settings{m_defaults};
    // Stands at 2026-06-11T01:20:00Z, 10:20 in Tokyo, until a test advances it; a store already
    // open sees the new time because it was handed a callable.
    FixedClock m_clock;
};

TEST_F(ActivityStoresTest, HistoryRecordsTrimmedInputNewestFirstWithinTheCharacterLimit)
{
    ActivityHistoryStore store(m_settings, m_home.dataFolder(), m_clock.clock());
    const auto first = store.record("  天気\n", "天気予報", "Web");
    ASSERT_TRUE(first);
    EXPECT_EQ(store.items().at(0).input, "天気");
    EXPECT_EQ(store.items().at(0).executedAt, m_clock.now());

    // Exactly 100,000 user-perceived characters count; one more does not. "が" written with a
    // combining mark is two UTF-16 units but one character.
    const QString ga = QString::fromUtf8("か\u3099");
    EXPECT_TRUE(store.record(" " + QString(100'000, QChar(u'あ')) + " ", "t", "App"));
    EXPECT_FALSE(store.record(QString(100'001, QChar(u'あ')), "t", "App"));
    // This string is 200,000 UTF-16 units long, so a limit on QString::size() would refuse it.
    EXPECT_TRUE(store.record(ga.repeated(100'000), "t", "App"));
    EXPECT_FALSE(store.record(ga.repeated(100'001), "t", "App"));

    // The first is empty once trimmed; the other two are refused because their text looks like a
    // credential.
    for (const char* skipped : {" \n\t ", "my API Key is here", "password=hunter2"}) {
        EXPECT_FALSE(store.record(QString::fromUtf8(skipped), "t", "App")) << skipped;
    }
    EXPECT_EQ(store.items().size(), 3);
    EXPECT_EQ(store.items().last().id, *first);

    m_settings.setActivityHistoryEnabled(false);
    EXPECT_FALSE(store.record("off", "t", "App"));
    EXPECT_EQ(store.items().size(), 3);
}

TEST_F(ActivityStoresTest, HistoryFileKeepsTheFormAndSummariesAttachToTheirRun)
{
    // The store lives inside the lambda so that it is destroyed before the file is read: the write
    // happens later on another thread, and the read below counts on it having finished.
    const auto id = [&] {
        ActivityHistoryStore store(m_settings, m_home.dataFolder(), m_clock.clock());
        const auto recorded = store.record("メモ", "Quick note", "Workflow");
        store.updateWorkflowSummary(
            recorded, {WorkflowExecutionSummary::Outcome::failed, 1, 3, 2, QString("貼り付け"), "reason", 0});
        return recorded;
    }();
    const QJsonArray saved = JsonRead::parse(readWholeFile(historyPath())).toArray();
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject item = saved.at(0).toObject();
    EXPECT_EQ(item.value("id").toString(), id->toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(item.value("executedAt").toString(), "2026-06-11T01:20:00Z");
    EXPECT_EQ(item.value("workflowSummary").toObject().value("outcome").toString(), "failed");
    EXPECT_EQ(item.value("workflowSummary").toObject().value("failedStepIndex").toInt(), 2);

    ActivityHistoryStore reloaded(m_settings, m_home.dataFolder(), m_clock.clock());
    ASSERT_EQ(reloaded.items().size(), 1);
    EXPECT_EQ(reloaded.items().at(0).workflowSummary->failedStepTitle, QString("貼り付け"));

    // An unknown or absent id changes nothing and writes nothing.
    QFile::remove(historyPath());
    reloaded.updateWorkflowSummary(QUuid::createUuid(), {});
    reloaded.updateWorkflowSummary(std::nullopt, {});
    EXPECT_FALSE(QFile::exists(historyPath()));
}

TEST_F(ActivityStoresTest, HistoryIsCutByAgeAndToAThousandRuns)
{
    m_settings.setActivityHistoryRetentionDays(1);
    {
        ActivityHistoryStore store(m_settings, m_home.dataFolder(), m_clock.clock());
        // With the clock at T, the runs are made at T-25h, T-23h and T. Both earlier ones fall on
        // 10 June in Tokyo, so dropping just the first shows that one day means 24 hours back from
        // now, not a calendar day.
        m_clock.advance(-25 * 3600);
        store.record("old", "t", "App");
        m_clock.advance(2 * 3600);
        store.record("recent", "t", "App");
        m_clock.advance(23 * 3600);
        store.record("now", "t", "App");
        ASSERT_EQ(store.items().size(), 2);
        EXPECT_EQ(store.items().at(1).input, "recent");
    }
    m_settings.setActivityHistoryRetentionDays(30);
    QList<ActivityHistoryItem> stored;
    // Seeds a full list newest first: i = 0 gives "run 999" and i = 999 gives "run 0". The next
    // record pushes "run 0" off the end, which leaves "run 1" last.
    for (int i = 0; i < 1000; ++i) {
        stored.append({QUuid::createUuid(), QString("run %1").arg(999 - i), "t", "App", m_clock.now(), {}});
    }
    m_home.writeFile(kHistoryFile, QuorlinJson::encode(ActivityJson::encodeHistory(stored)));
    ActivityHistoryStore store(m_settings, m_home.dataFolder(), m_clock.clock());
    ASSERT_EQ(store.items().size(), 1000);
    store.record("run 1000", "t", "App");
    EXPECT_EQ(store.items().size(), 1000);
    EXPECT_EQ(store.items().first().input, "run 1000");
    EXPECT_EQ(store.items().last().input, "run 1");
}

TEST_F(ActivityStoresTest, AnUnreadableHistoryIsKeptAsideBeforeTheNextWrite)
{
    // The outcome "maybe" is unknown, and this one value makes the whole history unreadable rather
    // than just its item.
    const QByteArray damaged = R"([{"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "input": "x",
        "actionTitle": "t", "actionKind": "App", "executedAt": "2026-06-10T00:00:00Z",
        "workflowSummary": {"outcome": "maybe", "completedSteps": 0, "totalSteps": 1, "detail": "",
        "timingWarningCount": 0}}])";
    m_home.writeFile(kHistoryFile, damaged);
    ActivityHistoryStore store(m_settings, m_home.dataFolder(), m_clock.clock());
    EXPECT_TRUE(store.items().isEmpty());
    EXPECT_EQ(readWholeFile(historyPath()), damaged);
    store.record("new", "t", "App");
    // Written a moment after the run, off the main thread.
    QStringList aside;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            aside = QDir(m_home.dataFolder()).entryList({"activity-history.json.unreadable-*"});
            return !aside.isEmpty();
        },
        5000));
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readWholeFile(m_home.dataFolder() + "/" + aside.first()), damaged);
}

TEST_F(ActivityStoresTest, ActivityCountsUsesPerClockHourOfCountedItems)
{
    UsageActivityStore store(m_settings, m_home.dataFolder(), m_clock.clock());
    // 10:05 and 10:59:59 share the 10:00 bucket, giving count 2, and 11:00:00 opens the next. The
    // file: and intent: ids are not counted, so callword:memo makes the third and last bucket.
    store.record("app:editor.desktop", tokyo(11, 10, 5));
    store.record("app:editor.desktop", tokyo(11, 10, 59, 59));
    store.record("app:editor.desktop", tokyo(11, 11, 0, 0));
    store.record("file:/tmp/a.txt", tokyo(11, 11));
    store.record("intent:web-search", tokyo(11, 11));
    store.record("callword:memo", tokyo(11, 11));
    ASSERT_EQ(store.buckets().size(), 3);
    EXPECT_EQ(store.buckets().at(0), (UsageActivityBucket{"app:editor.desktop", tokyo(11, 10).toUTC(), 2}));
    EXPECT_EQ(store.buckets().at(1).hour, tokyo(11, 11).toUTC());
    EXPECT_EQ(store.buckets().at(2).id, "callword:memo");

    const QByteArray before = readWholeFile(activityPath());
    EXPECT_FALSE(before.contains('\n')); // written compact
    m_settings.setActivityHistoryEnabled(false);
    store.record("app:editor.desktop", tokyo(11, 12));
    EXPECT_EQ(store.buckets().size(), 3);
    EXPECT_EQ(readWholeFile(activityPath()), before);
}

TEST_F(ActivityStoresTest, ActivityIsReorderedWhenAUseArrivesOutOfTimeOrder)
{
    UsageActivityStore store(m_settings, m_home.dataFolder(), m_clock.clock());
    store.record("website:b", tokyo(11, 9));
    store.record("website:a", tokyo(11, 8)); // the clock was set back
    // Its hour equals the last bucket's, so it is no step back in time and sets off no sorting,
    // although "app:z" comes before "website:b".
    store.record("app:z", tokyo(11, 9));
    ASSERT_EQ(store.buckets().size(), 3);
    EXPECT_EQ(store.buckets().at(0).id, "website:a");
    EXPECT_EQ(store.buckets().at(1).id, "website:b");
    EXPECT_EQ(store.buckets().at(2).id, "app:z"); // appended, sorted only at the next pruning
}

TEST_F(ActivityStoresTest, ActivityLoadsToleratingDamagedBucketsAndRewritesOnlyWhenNeeded)
{
    // Of the four elements, one has an hour that is no date, one an empty id and one a count of 0;
    // app:a alone is loaded.
    m_home.writeFile(kActivityFile, R"({"buckets": [
        {"id": "app:a", "hour": "2026-06-11T00:00:00Z", "count": 2},
        {"id": "app:b", "hour": "yesterday", "count": 1},
        {"id": "", "hour": "2026-06-11T00:00:00Z", "count": 1},
        {"id": "app:c", "hour": "2026-06-11T00:00:00Z", "count": 0}]})");
    const QByteArray original = readWholeFile(activityPath());
    {
        UsageActivityStore store(m_settings, m_home.dataFolder(), m_clock.clock());
        ASSERT_EQ(store.buckets().size(), 1);
        EXPECT_EQ(store.buckets().at(0).count, 2);
    }
    EXPECT_EQ(readWholeFile(activityPath()), original); // missing version and skipped elements alone

    // Version 2 does cause a rewrite, done while the store is constructed. QJsonObject keeps its
    // keys sorted, hence count, hour, id, and buckets before schemaVersion.
    m_home.writeFile(
        kActivityFile,
        R"({"schemaVersion": 2, "buckets": [{"id": "app:a", "hour": "2026-06-11T00:00:00Z", "count": 2}]})");
    UsageActivityStore store(m_settings, m_home.dataFolder(), m_clock.clock());
    EXPECT_EQ(readWholeFile(activityPath()),
              R"({"buckets":[{"count":2,"hour":"2026-06-11T00:00:00Z","id":"app:a"}],"schemaVersion":1})");
}

TEST_F(ActivityStoresTest, ACountAtTheTopOfTheRangeStaysThereAndIsWrittenExactly)
{
    // The 20-digit count does not fit into qint64, whose maximum has 19 digits. The use at 10:30
    // in Tokyo lands in the same 01:00Z bucket, where one more must not wrap to a negative. A
    // detour through double would write a rounded number.
    m_home.writeFile(kActivityFile, R"({"schemaVersion": 1, "buckets": [
        {"id": "app:editor.desktop", "hour": "2026-06-11T01:00:00Z", "count": 99999999999999999999}]})");
    UsageActivityStore store(m_settings, m_home.dataFolder(), m_clock.clock());
    ASSERT_EQ(store.buckets().size(), 1);
    store.record("app:editor.desktop", tokyo(11, 10, 30));
    EXPECT_EQ(store.buckets().at(0).count, std::numeric_limits<qint64>::max());
    EXPECT_TRUE(readWholeFile(activityPath()).contains(R"("count":9223372036854775807)"));
}

TEST_F(ActivityStoresTest, ActivityFollowsTheRetentionSetting)
{
    UsageActivityStore store(m_settings, m_home.dataFolder(), m_clock.clock());
    store.record("app:old", tokyo(3, 23)); // 8 days before
    store.record("app:week", tokyo(5, 0)); // the first hour of the day six days before
    store.record("app:today", tokyo(11, 9));
    EXPECT_EQ(store.buckets().size(), 3);

    // Seven days include today, so 5 to 11 June are kept. The limit is 5 June 00:00 in Tokyo,
    // 2026-06-04T15:00:00Z, and a bucket exactly on it stays.
    m_settings.setActivityHistoryRetentionDays(7);
    QCoreApplication::processEvents(); // the pruning runs after the setting has changed
    ASSERT_EQ(store.buckets().size(), 2);
    EXPECT_EQ(store.buckets().at(0).id, "app:week");

    // Values beyond the range are brought to its nearest end: 0 counts as 1 and starts on 11 June,
    // 120 counts as 90 and starts 89 days earlier, on 14 March.
    for (const auto& [days, expected] : {std::pair{0, 1}, std::pair{120, 90}}) {
        m_settings.setActivityHistoryRetentionDays(days);
        const QDateTime start = store.retentionStart(m_clock.now());
        EXPECT_EQ(start, tokyo(11, 0).addDays(1 - expected).toUTC()) << days;
    }
}

} // namespace
