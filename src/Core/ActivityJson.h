#pragma once

#include "Models/ActivityHistoryItem.h"
#include "Models/UsageActivityBucket.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// The forms of "activity-history.json" (an array of runs, newest first) and "usage-activity.json"
// ({schemaVersion, buckets}). Decoding throws JsonReadError where the whole file is unreadable.
namespace ActivityJson {
QJsonArray encodeHistory(const QList<ActivityHistoryItem>& items);
// Strict: any damaged item makes the whole file unreadable.
QList<ActivityHistoryItem> decodeHistory(const QJsonValue& value);

struct ActivityDocument {
    qint64 schemaVersion = 1;
    QList<UsageActivityBucket> buckets;
};
QJsonObject encodeActivity(const QList<UsageActivityBucket>& buckets);
// Tolerant element by element: a damaged bucket is skipped, and so is one with an empty id or a
// count below 1. A document that is not an object, or a wrong type for "schemaVersion" or
// "buckets", is unreadable.
ActivityDocument decodeActivity(const QJsonValue& value);
} // namespace ActivityJson
