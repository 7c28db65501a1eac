#pragma once

#include "Models/WorkflowExecutionSummary.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// One launcher run: what was typed, what was chosen and when, and for a command how it ended.
struct ActivityHistoryItem {
    QUuid id;
    QString input; // trimmed
    QString actionTitle;
    QString actionKind; // the chosen row's kind label ("App", "Workflow", ...)
    QDateTime executedAt;
    std::optional<WorkflowExecutionSummary> workflowSummary;

    bool operator==(const ActivityHistoryItem&) const = default;
};
