#include "Core/UsageScoring.h"
#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"
#include "Core/UsageJson.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <cmath>

namespace {

const QDateTime t(QDate(2026, 6, 11), QTime(1, 20), QTimeZone::utc());

TEST(UsageScoringTest, LearnedScoreFormula)
{
    EXPECT_EQ(UsageScoring::score(nullptr, "x", t), 0.0);
    UsageRecord record;
    UsageScoring::recordUse(record, "", t);
    EXPECT_EQ(UsageScoring::score(&record, "", t), 152.0);
    UsageScoring::recordUse(record, "Safari", t);
    record.count = 1;
    EXPECT_EQ(UsageScoring::score(&record, " safari ", t), 247.0);
    EXPECT_EQ(UsageScoring::score(&record, "", t.addSecs(-60)), 42.0 + 110.0)
        << "a future last use counts as now";
    EXPECT_NEAR(UsageScoring::score(&record, "", t.addDays(7)) - 42.0, 66.72, 0.01);
    EXPECT_NEAR(UsageScoring::score(&record, "", t.addDays(14)) - 42.0, 40.47, 0.01);
    record.count = 3;
    record.queryCounts = {{"safari", 7}};
    EXPECT_NEAR(UsageScoring::score(&record, "safari", t), 84.0 + 285.0 + 110.0, 1e-9);
}

TEST(UsageScoringTest, QueryKeysFoldCaseAccentsWidthAndBlanks)
{
    UsageRecord record;
    for (const QString& query : QStringList{"Café", " cafe ", "ＣＡＦＥ", "CAFÉ"}) {
        UsageScoring::recordUse(record, query, t);
    }
    UsageScoring::recordUse(record, "   ", t);
    EXPECT_EQ(record.count, 5);
    EXPECT_EQ(record.queryCounts, (QHash<QString, qint64>{{"cafe", 4}}));
}

TEST(UsageScoringTest, PerQueryCountsAreCutAtThirtyKeysInAFixedOrder)
{
    UsageRecord record;
    for (int i = 0; i < 30; ++i) {
        record.queryCounts.insert(QStringLiteral("k%1").arg(i, 2, 10, QChar('0')), 2);
    }
    UsageScoring::recordUse(record, "new", t);
    EXPECT_EQ(record.count, 1);
    EXPECT_EQ(record.queryCounts.size(), 30);
    EXPECT_FALSE(record.queryCounts.contains("new"));

    // Equal counts: the keys that survive are the first in ascending order, whatever the hash order.
    UsageRecord ties;
    for (int i = 0; i < 30; ++i) {
        ties.queryCounts.insert(QStringLiteral("k%1").arg(i, 2, 10, QChar('0')), 1);
    }
    UsageScoring::recordUse(ties, "a", t);
    EXPECT_TRUE(ties.queryCounts.contains("a"));
    EXPECT_FALSE(ties.queryCounts.contains("k29"));
    EXPECT_TRUE(ties.queryCounts.contains("k28"));
}

TEST(UsageScoringTest, CountsSaturateInsteadOfOverflowing)
{
    UsageRecord record;
    record.count = UsageScoring::kMaximumCount;
    record.queryCounts = {{"q", UsageScoring::kMaximumCount}};
    UsageScoring::recordUse(record, "q", t);
    EXPECT_EQ(record.count, UsageScoring::kMaximumCount);
    EXPECT_EQ(record.queryCounts["q"], UsageScoring::kMaximumCount);
    EXPECT_TRUE(std::isfinite(UsageScoring::score(&record, "q", t)));
    // The ceiling survives the file unchanged.
    const auto reread =
        UsageJson::decodeRecords(JsonRead::parse(QuorlinJson::encode(UsageJson::encode({{"a", record}}))));
    EXPECT_EQ(reread["a"].count, UsageScoring::kMaximumCount);
}

// The usage file is written in one pass; its bytes stay those of the whole-object writer: keys in
// UTF-16 order (a surrogate pair before U+FF5A, capitals before small letters), two-space indents,
// slashes escaped, empty query counts as "{}".
TEST(UsageScoringTest, TheUsageFileKeepsItsBytes)
{
    const QHash<QString, UsageRecord> records{
        {"website:x/y", {2, t, {{"天気", 1}, {"Tenki", 3}}}},
        {QString::fromUtf8("app:ｚ"), {1, t.addSecs(61), {}}},
        {QString::fromUtf8("app:\xF0\x9F\x98\x80"), {4, t, {{"", 2}}}},
        {"app:b", {1, t, {}}},
        {"App:Z", {7, t, {}}},
        {"", {1, t, {}}},
    };
    const QByteArray expected = QString::fromUtf8(R"({
  "" : {
    "count" : 1,
    "lastUsed" : "2026-06-11T01:20:00Z",
    "queryCounts" : {}
  },
  "App:Z" : {
    "count" : 7,
    "lastUsed" : "2026-06-11T01:20:00Z",
    "queryCounts" : {}
  },
  "app:b" : {
    "count" : 1,
    "lastUsed" : "2026-06-11T01:20:00Z",
    "queryCounts" : {}
  },
  "app:😀" : {
    "count" : 4,
    "lastUsed" : "2026-06-11T01:20:00Z",
    "queryCounts" : {
      "" : 2
    }
  },
  "app:ｚ" : {
    "count" : 1,
    "lastUsed" : "2026-06-11T01:21:01Z",
    "queryCounts" : {}
  },
  "website:x\/y" : {
    "count" : 2,
    "lastUsed" : "2026-06-11T01:20:00Z",
    "queryCounts" : {
      "Tenki" : 3,
      "天気" : 1
    }
  }
})")
                                    .toUtf8();
    EXPECT_EQ(UsageJson::encodedFile(records).toStdString(), expected.toStdString());
    EXPECT_EQ(UsageJson::encodedFile(records), QuorlinJson::encode(UsageJson::encode(records)));
    EXPECT_EQ(UsageJson::decodeRecords(JsonRead::parse(UsageJson::encodedFile(records))), records);
    EXPECT_EQ(UsageJson::encodedFile({}), "{}");

    // Many records in hash order come out as the object writer sorts them.
    QHash<QString, UsageRecord> many;
    for (int n = 0; n < 500; ++n) {
        // Up to 30 query keys each, escapes and lone surrogates among them, and dates back to the year 1.
        QHash<QString, qint64> queries;
        for (int k = 0; k < n % 31; ++k) {
            queries.insert(QStringLiteral("q%1/\"%2\t").arg(k).arg(QChar(0xD800 + n % 2)), k * 7 - 3);
        }
        many.insert(
            QStringLiteral("%1:%2").arg(n % 3 ? "app" : "website").arg(n * 7919 % 1000),
            {n + 1, n % 11 ? t.addSecs(-qint64(n) * 9'876'543) : UsageScoring::distantPast(), queries});
    }
    EXPECT_EQ(UsageJson::encodedFile(many), QuorlinJson::encode(UsageJson::encode(many)));
}

TEST(UsageScoringTest, RecentLaunchableIdentifiers)
{
    QHash<QString, UsageRecord> records{
        {"app:b", {1, t, {}}},
        {"app:a", {1, t, {}}},
        {"website:x", {9, t.addSecs(-5), {}}},
        {"workflow:w", {1, t.addSecs(5), {}}},
        {"file:/f", {1, t.addSecs(5), {}}},
        {"app:gone", {1, t.addSecs(9), {}}},
    };
    EXPECT_EQ(UsageScoring::recentLaunchableCandidateIDs(records, {"app:gone"}, 10),
              (QStringList{"app:a", "app:b", "website:x"}));
    EXPECT_EQ(UsageScoring::recentLaunchableCandidateIDs(records, {}, 1), (QStringList{"app:gone"}));
    EXPECT_TRUE(UsageScoring::recentLaunchableCandidateIDs(records, {}, 0).isEmpty());
    EXPECT_TRUE(UsageScoring::recentLaunchableCandidateIDs(records, {}, -1).isEmpty());
    EXPECT_EQ(UsageScoring::distantPast().date(), QDate(1, 1, 1));
}

} // namespace
