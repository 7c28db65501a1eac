#include "Services/UsageStore.h"
#include "Core/JsonRead.h"
#include "Core/UsageJson.h"
#include "Platform/ChildProcess.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimeZone>

namespace {

const QDateTime t(QDate(2026, 6, 11), QTime(1, 20), QTimeZone::utc());

class UsageStoreTest : public TemporaryHomeTest {
protected:
    QString path(const QString& name) const { return m_home.dataFolder() + "/" + name; }
    QStringList idsIn(const QString& name) const
    {
        return UsageJson::decodeIdentifiers(JsonRead::parse(readWholeFile(path(name))));
    }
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
    const QByteArray before = readWholeFile(path("usage.json"));
    const int code = runInChild([&] {
        limitFileSize(rlim_t(before.size()));
        store.record("app:other-browser-with-a-long-name", "Other", t);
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
        store.record("app:safari", "", t.addSecs(30));
        EXPECT_EQ(store.score("app:safari", "safari", t.addSecs(30)), 42.0 * std::log2(3.0) + 95.0 + 110.0);
        EXPECT_EQ(store.lastUsed("app:none").date(), QDate(1, 1, 1));
    }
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
    removeAll();
    store.record("app:b", "", t);
    EXPECT_TRUE(exists("usage.json"));
    EXPECT_FALSE(exists("recommendation-exclusions.json"));
    store.record("app:a", "", t);
    EXPECT_TRUE(idsIn("recommendation-exclusions.json").isEmpty());
    EXPECT_EQ(store.recentLaunchableCandidateIDs(5), (QStringList{"app:a", "app:b"}));
}

TEST_F(UsageStoreTest, PinsToggleAndBulkPinning)
{
    UsageStore store(m_home.dataFolder());
    EXPECT_FALSE(store.togglePinned("workflow:x"));
    EXPECT_FALSE(exists("pinned-candidates.json"));
    EXPECT_TRUE(store.togglePinned("app:a"));
    EXPECT_TRUE(store.togglePinned("file:/b"));
    EXPECT_TRUE(store.togglePinned("app:a"));
    EXPECT_TRUE(store.togglePinned("app:a"));
    EXPECT_EQ(store.pinnedCandidateIDs(), (QStringList{"file:/b", "app:a"}));

    store.forget("website:c");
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
    EXPECT_EQ(token, (RecommendationDismissal{"app:b", before, 1}));
    EXPECT_EQ(store.pinnedCandidateIDs(), (QStringList{"app:a", "app:c"}));
    EXPECT_EQ(store.excludedRecommendationIDs(), (QStringList{"app:b"}));
    EXPECT_EQ(store.score("app:b", "", t), 0.0);

    store.record("app:b", "other", t.addSecs(60)); // used again before the undo
    store.undo(token);
    EXPECT_EQ(store.records().value("app:b"), before);
    EXPECT_EQ(store.pinnedCandidateIDs(), (QStringList{"app:a", "app:b", "app:c"}));

    // The pin list became shorter meanwhile: back at the end.
    const auto again = store.forget("app:c");
    store.togglePinned("app:a");
    store.undo(again);
    EXPECT_EQ(store.pinnedCandidateIDs(), (QStringList{"app:b", "app:c"}));

    removeAll();
    const auto empty = store.forget("website:none");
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
    store.resetLearning();
    EXPECT_EQ(store.score("app:a", "x", t), 0.0);
    EXPECT_TRUE(store.recentLaunchableCandidateIDs(3).isEmpty());
    EXPECT_TRUE(store.excludedRecommendationIDs().isEmpty());
    EXPECT_EQ(store.pinnedCandidateIDs(), (QStringList{"app:c"}));
}

TEST_F(UsageStoreTest, LegacyPinsAreMigratedOnceAndAMalformedFileDoesNotFallBack)
{
    m_home.writeFile(".local/share/Quorlin Public/pinned-applications.json",
                     R"(["app:a", "workflow:w", "app:a", "file:/f"])");
    {
        UsageStore store(m_home.dataFolder());
        EXPECT_EQ(store.pinnedCandidateIDs(), (QStringList{"app:a", "file:/f"}));
        EXPECT_EQ(idsIn("pinned-candidates.json"), (QStringList{"app:a", "file:/f"}));
    }
    m_home.writeFile(".local/share/Quorlin Public/pinned-candidates.json", "[1, 2]");
    UsageStore store(m_home.dataFolder());
    EXPECT_TRUE(store.pinnedCandidateIDs().isEmpty());
}

TEST_F(UsageStoreTest, AnUnreadableUsageFileIsKeptAsideBeforeTheNextWrite)
{
    const QByteArray users =
        R"({"app:a": {"count": 41, "lastUsed": "2026-06-01T00:00:00Z"}})"; // no queryCounts
    m_home.writeFile(".local/share/Quorlin Public/usage.json", users);
    UsageStore store(m_home.dataFolder());
    EXPECT_TRUE(store.records().isEmpty());
    store.record("app:b", "", t);
    const QStringList aside = QDir(m_home.dataFolder()).entryList({"usage.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readWholeFile(path(aside.first())), users);
}

TEST_F(UsageStoreTest, WriteFailuresAreLoggedAndTheChangeStaysInMemory)
{
    UsageStore store(m_home.dataFolder());
    QDir().mkpath(path("usage.json"));
    testing::internal::CaptureStderr();
    store.record("app:a", "", t);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Quorlin: unable to persist usage metadata: "), std::string::npos) << log;
    EXPECT_EQ(store.records().value("app:a").count, 1);
}

} // namespace
