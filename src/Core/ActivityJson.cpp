#include "Core/ActivityJson.h"

#include "Core/Identifiers.h"
#include "Core/JsonRawEnum.h"
#include "Core/QuorlinJson.h"

namespace ActivityJson {

namespace {
QJsonObject encodeSummary(const WorkflowExecutionSummary& summary)
{
    QJsonObject object{
        {QStringLiteral("outcome"), toRaw(summary.outcome)},
        {QStringLiteral("completedSteps"), summary.completedSteps},
        {QStringLiteral("totalSteps"), summary.totalSteps},
        {QStringLiteral("detail"), summary.detail},
        {QStringLiteral("timingWarningCount"), summary.timingWarningCount},
    };
    if (summary.failedStepIndex) {
        object.insert(QStringLiteral("failedStepIndex"), *summary.failedStepIndex);
    }
    if (summary.failedStepTitle) {
        object.insert(QStringLiteral("failedStepTitle"), *summary.failedStepTitle);
    }
    return object;
}

WorkflowExecutionSummary decodeSummary(const QJsonObject& object)
{
    WorkflowExecutionSummary summary;
    summary.outcome = JsonRead::rawCase<WorkflowExecutionSummary::Outcome>(object, QStringLiteral("outcome"));
    summary.completedSteps = JsonRead::count(object, QStringLiteral("completedSteps"));
    summary.totalSteps = JsonRead::count(object, QStringLiteral("totalSteps"));
    summary.failedStepIndex = JsonRead::optionalInteger(object, QStringLiteral("failedStepIndex"));
    summary.failedStepTitle = JsonRead::optionalString(object, QStringLiteral("failedStepTitle"));
    summary.detail = JsonRead::string(object, QStringLiteral("detail"));
    summary.timingWarningCount = JsonRead::count(object, QStringLiteral("timingWarningCount"));
    return summary;
}
} // namespace

QJsonArray encodeHistory(const QList<ActivityHistoryItem>& items)
{
    QJsonArray array;
    for (const ActivityHistoryItem& item : items) {
        QJsonObject object{
            {QStringLiteral("id"), Identifiers::upperUuid(item.id)},
            {QStringLiteral("input"), item.input},
            {QStringLiteral("actionTitle"), item.actionTitle},
            {QStringLiteral("actionKind"), item.actionKind},
            {QStringLiteral("executedAt"), QuorlinJson::dateValue(item.executedAt)},
        };
        if (item.workflowSummary) {
            object.insert(QStringLiteral("workflowSummary"), encodeSummary(*item.workflowSummary));
        }
        array.append(object);
    }
    return array;
}

QList<ActivityHistoryItem> decodeHistory(const QJsonValue& value)
{
    QList<ActivityHistoryItem> items;
    for (const QJsonValue& element : JsonRead::array(value, QStringLiteral("activity history"))) {
        const QJsonObject object = JsonRead::object(element, QStringLiteral("activity history item"));
        ActivityHistoryItem item;
        item.id = JsonRead::uuid(object, QStringLiteral("id"));
        item.input = JsonRead::string(object, QStringLiteral("input"));
        item.actionTitle = JsonRead::string(object, QStringLiteral("actionTitle"));
        item.actionKind = JsonRead::string(object, QStringLiteral("actionKind"));
        item.executedAt = JsonRead::date(object, QStringLiteral("executedAt"));
        if (const auto summary = JsonRead::optionalChildObject(object, QStringLiteral("workflowSummary"))) {
            item.workflowSummary = decodeSummary(*summary);
        }
        items.append(item);
    }
    return items;
}

QJsonObject encodeActivity(const QList<UsageActivityBucket>& buckets)
{
    QJsonArray array;
    for (const UsageActivityBucket& bucket : buckets) {
        array.append(QJsonObject{
            {QStringLiteral("id"), bucket.id},
            {QStringLiteral("hour"), QuorlinJson::dateValue(bucket.hour)},
            {QStringLiteral("count"), bucket.count},
        });
    }
    return QJsonObject{{QStringLiteral("schemaVersion"), 1}, {QStringLiteral("buckets"), array}};
}

ActivityDocument decodeActivity(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, QStringLiteral("usage activity"));
    ActivityDocument document;
    document.schemaVersion = JsonRead::optionalInteger(object, QStringLiteral("schemaVersion")).value_or(1);
    const QJsonArray buckets =
        JsonRead::optionalChildArray(object, QStringLiteral("buckets")).value_or(QJsonArray());
    for (const QJsonValue& element : buckets) {
        try {
            const QJsonObject bucketObject = JsonRead::object(element, QStringLiteral("bucket"));
            UsageActivityBucket bucket;
            bucket.id = JsonRead::string(bucketObject, QStringLiteral("id"));
            bucket.hour = JsonRead::date(bucketObject, QStringLiteral("hour"));
            bucket.count = JsonRead::count(bucketObject, QStringLiteral("count"));
            if (!bucket.id.isEmpty() && bucket.count >= 1) {
                document.buckets.append(bucket);
            }
        } catch (const JsonReadError&) {
            // One damaged bucket costs only itself.
        }
    }
    return document;
}

} // namespace ActivityJson
