#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// How often, how recently and under which query keys one candidate was chosen.
struct UsageRecord {
    qint64 count = 0;
    QDateTime lastUsed;
    QHash<QString, qint64> queryCounts; // at most 30 keys after any recording

    bool operator==(const UsageRecord&) const = default;
};

// The undo token of a dismissed recommendation.
struct RecommendationDismissal {
    QString candidateID;
    std::optional<UsageRecord> record; // what the dismissal removed
    std::optional<qsizetype> pinIndex; // former place in the pin list

    bool operator==(const RecommendationDismissal&) const = default;
};

// The outcome of pinning several identifiers at once, each list in request order.
struct BulkPinResult {
    QStringList pinned;
    QStringList alreadyPinned;
    QStringList unsupported;

    bool operator==(const BulkPinResult&) const = default;
};
