/*
 * Tests the store that learns which candidates are used, through its public calls and its three
 * JSON files for usage, exclusions and pins. Usage records are written with a delay, so tests call
 * flushPendingWrites or destroy the store before they read usage.json, while the other two files
 * are read right after the call that changes them. Removing the files under a living store leaves
 * its memory as it was, so a file that exists afterwards shows that a later call wrote it. The
 * last test compares the store's running indexes with a full ordering of its records after every
 * change.
 */
#include "Services/UsageStore.h"
#include "Core/DockAutoRanking.h"
#include "Core/JsonRead.h"
#include "Core/UsageJson.h"
#include "Core/UsageScoring.h"
#include "Platform/ChildProcess.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <random>

namespace {

// The usage file written by hand in the last test uses this same instant, 01:20 UTC, to make its
// entries tie with uses recorded at t.
const QDateTime t(QDate(2026, 6, 11), QTime(1, 20), QTimeZone::utc());

class UsageStoreTest : public TemporaryHomeTest {
protected:
    QString path(const QString& name) const { return m_home.dataFolder() + "/" + name; }
    // Keeps the order of the file, so comparing it with the store's own list checks the order too.
    QStringList idsIn(const QString& name) const
    {
        return UsageJson::decodeIdentifiers(JsonRead::parse(readWholeFile(path(name))));
    }
    // Flush the store first if a usage write may be pending, or usage.json could come back after
    // the removal.
    void removeAll() const
    {
        for (const char* name : {"usage.json", "recommendation-exclusions.json", "pinned-candidates.json"}) {
            QFile::remove(path(name));
        }
    }
    bool exists(const char* name) const { return QFile::exists(path(name)); }
};

TEST_F(UsageStoreTest, ARecordTheDiskRefusesLeavesTheFileWholeAndKeepsTheCountInMemory)
{
    UsageStore store(m_home.dataFolder());
    store.record("app:safari", "Safari", t);
    store.flushPendingWrites();
    const QByteArray before = readWholeFile(path("usage.json"));
    // The limit holds for the whole process, so it is set in a child, where it cannot disturb the
    // tests that follow. The store in this process does not see the child's record.
    const int code = runInChild([&] {
        // The present size is the limit, so a file with one more record cannot be written in full.
        limitFileSize(rlim_t(before.size()));
        store.record("app:other-browser-with-a-long-name", "Other", t);
        store.flushPendingWrites();
        // The child can only report through its exit code: 0 means that the record is still in
        // memory after the refused write.
        return store.records().contains("app:other-browser-with-a-long-name") ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readWholeFile(path("usage.json")), before)
        << "a cut file would lose all learning at the next start";
}

TEST_F(UsageStoreTest, RecordingSurvivesAReload)
{
    {
        UsageStore store(m_home.dataFolder());
        store.record("app:safari", "Safari", t);
        // An empty query counts as a use but adds no query count, which is why the reloaded record
        // has a count of 2 and only 1 for safari.
        store.record("app:safari", "", t.addSecs(30));
        // The query was recorded as Safari and is scored as safari, so case does not matter. Two
        // uses give 42 times log2(3), about 66.6 of the 271.6 points.
        EXPECT_EQ(store.score("app:safari", "safari", t.addSecs(30)), 42.0 * std::log2(3.0) + 95.0 + 110.0);
        // An identifier that was never used gives the first day of year 1, a valid date that sorts
        // before any real use.
        EXPECT_EQ(store.lastUsed("app:none").date(), QDate(1, 1, 1));
    }
    // Nothing was flushed by hand, so the end of the block above has to finish the pending write.
    UsageStore reloaded(m_home.dataFolder());
    const UsageRecord record = reloaded.records().value("app:safari");
    EXPECT_EQ(record.count, 2);
    EXPECT_EQ(record.lastUsed, t.addSecs(30));
    EXPECT_EQ(record.queryCounts, (QHash<QString, qint64>{{"safari", 1}}));
}

TEST_F(UsageStoreTest, RecordingAnExcludedIdentifierBringsItBack)
{
    UsageStore store(m_home.dataFolder());
    store.forget("app:a");
    store.flushPendingWrites();
    removeAll();
    // app:b was not excluded, so using it writes the usage file and leaves the exclusions file
    // alone.
    store.record("app:b", "", t);
    store.flushPendingWrites();
    EXPECT_TRUE(exists("usage.json"));
    EXPECT_FALSE(exists("recommendation-exclusions.json"));
    store.record("app:a", "", t);
    EXPECT_TRUE(idsIn("recommendation-exclusions.json").isEmpty());
    // Both were used at t, so the identifier decides the order, although app:a was recorded last.
    EXPECT_EQ(store.recentLaunchableCandidateIDs(5), (QStringList{"app:a", "app:b"}));
}

TEST_F(UsageStoreTest, PinsToggleAndBulkPinning)
{
    UsageStore store(m_home.dataFolder());
    // Workflows cannot be pinned: the call is refused and writes nothing.
    EXPECT_FALSE(store.togglePinned("workflow:x"));
    EXPECT_FALSE(exists("pinned-candidates.json"));
    EXPECT_TRUE(store.togglePinned("app:a"));
    EXPECT_TRUE(store.togglePinned("file:/b"));
    // The result says that the toggle was accepted, not that the candidate is now pinned. This
    // call takes app:a out, and the next one adds it again at the end, behind file:/b.
    EXPECT_TRUE(store.togglePinned("app:a"));
    EXPECT_TRUE(store.togglePinned("app:a"));
    EXPECT_EQ(store.pinnedCandidateIDs(), (QStringList{"file:/b", "app:a"}));

    store.forget("website:c");
    // The repeated website:c appears in the result once, as newly pinned. Pinning it also lifts
    // the exclusion that the dismissal above had set.
    const BulkPinResult result = store.pin({"website:c", "app:a", "workflow:w", "website:c", "app:d"});
    EXPECT_EQ(result.pinned, (QStringList{"website:c", "app:d"}));
    EXPECT_EQ(result.alreadyPinned, (QStringList{"app:a"}));
    EXPECT_EQ(result.unsupported, (QStringList{"workflow:w"}));
    EXPECT_TRUE(store.excludedRecommendationIDs().isEmpty());
    EXPECT_EQ(idsIn("pinned-candidates.json"), store.pinnedCandidateIDs());

    removeAll();
    EXPECT_EQ(store.pin({"app:a", "app:d"}).alreadyPinned.size(), 2);
    EXPECT_FALSE(exists("pinned-candidates.json")) << "nothing new: nothing written";
}

TEST_F(UsageStoreTest, ForgetAndUndoRestoreRecordAndPinPlace)
{
    UsageStore store(m_home.dataFolder());
    store.pin({"app:a", "app:b", "app:c"});
    store.record("app:b", "q", t);
    const UsageRecord before = store.records().value("app:b");

    const RecommendationDismissal token = store.forget("app:b");
    // The token carries all that the undo needs: the identifier, its record and its place 1 among
    // the pins.
    EXPECT_EQ(token, (RecommendationDismissal{"app:b", before, 1}));
    EXPECT_EQ(store.pinnedCandidateIDs(), (QStringList{"app:a", "app:c"}));
    EXPECT_EQ(store.excludedRecommendationIDs(), (QStringList{"app:b"}));
    EXPECT_EQ(store.score("app:b", "", t), 0.0);

    store.record("app:b", "other", t.addSecs(60)); // used again before the undo
    store.undo(token);
    // The undo puts the old record back over the newer one, so the use at t plus 60 seconds is
    // gone.
    EXPECT_EQ(store.records().value("app:b"), before);
    EXPECT_EQ(store.pinnedCandidateIDs(), (QStringList{"app:a", "app:b", "app:c"}));

    // The pin list became shorter meanwhile: back at the end.
    const auto again = store.forget("app:c");
    // app:c stood at place 2, but with app:a unpinned the list holds only app:b, so that place no
    // longer exists.
    store.togglePinned("app:a");
    store.undo(again);
    EXPECT_EQ(store.pinnedCandidateIDs(), (QStringList{"app:b", "app:c"}));

    store.flushPendingWrites();
    removeAll();
    // With neither a record nor a pin, the token holds just the identifier. All three files are
    // written all the same.
    const auto empty = store.forget("website:none");
    store.flushPendingWrites();
    EXPECT_EQ(empty, (RecommendationDismissal{"website:none", std::nullopt, std::nullopt}));
    EXPECT_TRUE(exists("usage.json") && exists("recommendation-exclusions.json") &&
                exists("pinned-candidates.json"));
}

TEST_F(UsageStoreTest, ExclusionsAreListedSortedAndRestoredOneByOne)
{
    UsageStore store(m_home.dataFolder());
    for (const char* id : {"website:z", "app:m", "app:a"}) {
        store.forget(id);
    }
    EXPECT_EQ(store.excludedRecommendationIDs(), (QStringList{"app:a", "app:m", "website:z"}));
    EXPECT_EQ(idsIn("recommendation-exclusions.json"), store.excludedRecommendationIDs());
    removeAll();
    // Restoring something that is not excluded changes nothing, so nothing is written.
    store.restoreRecommendation("app:unknown");
    EXPECT_FALSE(exists("recommendation-exclusions.json"));
    store.restoreRecommendation("app:m");
    EXPECT_EQ(idsIn("recommendation-exclusions.json"), (QStringList{"app:a", "website:z"}));
}

TEST_F(UsageStoreTest, ResetForgetsLearningButKeepsPins)
{
    UsageStore store(m_home.dataFolder());
    store.record("app:a", "x", t);
    store.forget("app:b");
    store.togglePinned("app:c");
    // Drops the usage records and the exclusions together. The pins are the user's own choice and
    // stay.
    store.resetLearning();
    EXPECT_EQ(store.score("app:a", "x", t), 0.0);
    EXPECT_TRUE(store.recentLaunchableCandidateIDs(3).isEmpty());
    EXPECT_TRUE(store.excludedRecommendationIDs().isEmpty());
    EXPECT_EQ(store.pinnedCandidateIDs(), (QStringList{"app:c"}));
}

TEST_F(UsageStoreTest, LegacyPinsAreMigratedOnceAndAMalformedFileDoesNotFallBack)
{
    // The workflow and the second app:a are dropped on migration, and the order of the rest is
    // kept.
    m_home.writeFile(".local/share/Quorlin Public/pinned-applications.json",
                     R"(["app:a", "workflow:w", "app:a", "file:/f"])");
    {
        UsageStore store(m_home.dataFolder());
        EXPECT_EQ(store.pinnedCandidateIDs(), (QStringList{"app:a", "file:/f"}));
        EXPECT_EQ(idsIn("pinned-candidates.json"), (QStringList{"app:a", "file:/f"}));
    }
    // The new file now exists but holds numbers instead of identifiers. The pins are then empty,
    // and are not taken from the older file again.
    m_home.writeFile(".local/share/Quorlin Public/pinned-candidates.json", "[1, 2]");
    UsageStore store(m_home.dataFolder());
    EXPECT_TRUE(store.pinnedCandidateIDs().isEmpty());
}

TEST_F(UsageStoreTest, AnUnreadableUsageFileIsKeptAsideBeforeTheNextWrite)
{
    // One record without a required field makes the whole file count as unreadable, so the store
    // starts with no records at all.
    const QByteArray users =
        R"({"app:a": {"count": 41, "lastUsed": "2026-06-01T00:00:00Z"}})"; // no queryCounts
    m_home.writeFile(".local/share/Quorlin Public/usage.json", users);
    UsageStore store(m_home.dataFolder());
    EXPECT_TRUE(store.records().isEmpty());
    // This write replaces usage.json, and without the copy kept aside the 41 earlier uses would be
    // lost with it.
    store.record("app:b", "", t);
    store.flushPendingWrites();
    const QStringList aside = QDir(m_home.dataFolder()).entryList({"usage.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readWholeFile(path(aside.first())), users);
}

TEST_F(UsageStoreTest, WriteFailuresAreLoggedAndTheChangeStaysInMemory)
{
    UsageStore store(m_home.dataFolder());
    // A folder in the place of the file makes the write fail whatever rights the user has, which
    // changed permissions would not do for root. It is made after the store has loaded, so only
    // the write meets it.
    QDir().mkpath(path("usage.json"));
    testing::internal::CaptureStderr();
    store.record("app:a", "", t);
    // The write has to be tried before the capture ends, or its message would be missed.
    store.flushPendingWrites();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Quorlin: unable to persist usage metadata: "), std::string::npos) << log;
    EXPECT_EQ(store.records().value("app:a").count, 1);
}

// The recent list and the dock's all-time order are read from indexes kept in step with every change;
// they must give what ordering all the records gives, ties by identifier, excluded ones and other
// kinds left out. The usage file, written from a table of the writer's own, must hold the same.
TEST_F(UsageStoreTest, TheRecentListAndTheFileFollowEveryChange)
{
    const auto expectSameAsFullOrder = [](const UsageStore& store, const std::string& step) {
        // Covers a negative and a zero limit, limits inside the list and one far beyond its
        // length.
        for (const int limit : {-1, 0, 1, 2, 3, 5, 1000}) {
            ASSERT_EQ(store.recentLaunchableCandidateIDs(limit),
                      UsageScoring::recentLaunchableCandidateIDs(store.records(),
                                                                 store.suppressedRecommendationIDs(), limit))
                << step << ", limit " << limit;
        }
        // The dock's all-time order: every used identifier it can hold, by count, then identifier.
        QStringList byCount;
        // Returning true asks for the next identifier, so the whole order is collected.
        store.visitByAllTimeCount([&byCount](const QString& id) {
            byCount.append(id);
            return true;
        });
        ASSERT_EQ(byCount, DockAutoRanking::rankedIDs({}, DockAutoRanking::allTimeCounts(store.records()), t))
            << step;
    };
    // A file written by hand: an excluded identifier that still has a record, equal times, all kinds.
    m_home.writeFile(".local/share/Quorlin Public/usage.json", R"({
        "app:b": {"count": 1, "lastUsed": "2026-06-11T01:20:00Z", "queryCounts": {}},
        "app:a": {"count": 1, "lastUsed": "2026-06-11T01:20:00Z", "queryCounts": {}},
        "website:c": {"count": 2, "lastUsed": "2026-06-11T01:20:00Z", "queryCounts": {}},
        "file:/d": {"count": 9, "lastUsed": "2026-06-12T00:00:00Z", "queryCounts": {}},
        "workflow:e": {"count": 9, "lastUsed": "2026-06-12T00:00:00Z", "queryCounts": {}},
        "app:excluded": {"count": 3, "lastUsed": "2026-06-13T00:00:00Z", "queryCounts": {}},
        "apps:f": {"count": 3, "lastUsed": "2026-06-13T00:00:00Z", "queryCounts": {}}})");
    m_home.writeFile(".local/share/Quorlin Public/recommendation-exclusions.json", R"(["app:excluded"])");
    UsageStore store(m_home.dataFolder());
    // app:a, app:b and website:c have equal times, so the identifier decides. The file, the
    // workflow and apps:f are later but of other kinds; apps:f shows that the colon belongs to the
    // prefix. app:excluded is left out although it has a record.
    EXPECT_EQ(store.recentLaunchableCandidateIDs(10), (QStringList{"app:a", "app:b", "website:c"}));
    expectSameAsFullOrder(store, "loaded");

    struct Step {
        const char* name;
        std::function<void()> apply;
    };
    // Set by the dismissal step and read by the undo step, so the steps have to run in the order
    // listed. The random part below goes on using it.
    std::optional<RecommendationDismissal> dismissed;
    // The steps build on one another in a single store. For example, app:a is dismissed with its
    // use at t, used again at t plus 60 seconds, and is back at t after the undo.
    const Step steps[] = {
        {"a use ties with the loaded ones", [&] { store.record("website:a", "", t); }},
        {"a use moves a record to the front", [&] { store.record("app:b", "q", t.addSecs(5)); }},
        {"a use earlier than the last one moves a record back",
         [&] { store.record("app:b", "", t.addSecs(-5)); }},
        {"using an excluded one brings it back", [&] { store.record("app:excluded", "", t); }},
        {"a dismissal removes the record", [&] { dismissed = store.forget("app:a"); }},
        {"used again after the dismissal", [&] { store.record("app:a", "", t.addSecs(60)); }},
        {"the undo puts the old record back", [&] { store.undo(*dismissed); }},
        {"a dismissal of one never used", [&] { store.forget("website:none"); }},
        {"an exclusion restored", [&] { store.restoreRecommendation("website:none"); }},
        {"other kinds are left out", [&] { store.record("file:/g", "", t.addSecs(900)); }},
        {"the reset empties it", [&] { store.resetLearning(); }},
        {"used after the reset", [&] { store.record("website:h", "", t); }},
    };
    for (const Step& step : steps) {
        step.apply();
        expectSameAsFullOrder(store, step.name);
    }

    // Many uses with few distinct times, so that ties are common.
    std::mt19937 random(7);
    // Includes kinds that the recent list leaves out, and a bare prefix with nothing after it.
    const QStringList ids{"app:1",     "app:2",   "app:3",      "website:1",
                          "website:2", "file:/1", "workflow:1", "app:"};
    for (int n = 0; n < 300; ++n) {
        const QString& id = ids[qsizetype(random() % ids.size())];
        // One step in ten dismisses, one in ten undoes and the rest record a use.
        switch (random() % 10) {
        case 0:
            dismissed = store.forget(id);
            break;
        case 1:
            // The token is not cleared afterwards, so the same dismissal may be undone more than
            // once, or after later uses and the reset. The indexes have to follow that as well.
            if (dismissed) {
                store.undo(*dismissed);
            }
            break;
        default:
            // Only four different times, t to t plus 3 seconds, for eight identifiers. A use may
            // also be earlier than the one before it.
            store.record(id, "", t.addSecs(qint64(random() % 4)));
        }
        // A reset halfway makes the indexes start from empty and fill up again.
        if (n == 150) {
            store.resetLearning();
        }
        expectSameAsFullOrder(store, "random step " + std::to_string(n));
        // The writer keeps a table of its own, fed with every change: the file is the store's state.
        if (n % 50 == 49) {
            store.flushPendingWrites();
            // Compared byte for byte, six times in the 300 steps.
            ASSERT_EQ(readWholeFile(path("usage.json")), UsageJson::encodedFile(store.records())) << n;
        }
    }
    store.flushPendingWrites();
    // A new store builds its indexes from the file alone, so the flush has to come first. This
    // checks that loading gives the same order as following each change.
    expectSameAsFullOrder(UsageStore(m_home.dataFolder()), "reloaded");
}

} // namespace
