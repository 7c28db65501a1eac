/*
 * Carries the result of one command run as plain values that compare field by field, and
 * translates its outcome to and from a raw text through one table. A default-constructed summary
 * reads as a success with no steps.
 */
#pragma once

#include "Models/RawEnum.h"

#include <QString>

#include <optional>

// How a command run from the launcher ended, kept with its activity-history entry.
struct WorkflowExecutionSummary {
    enum class Outcome { succeeded, failed };

    Outcome outcome = Outcome::succeeded;
    qint64 completedSteps = 0;
    qint64 totalSteps = 0;
    // The third step is stored as 3, so subtract one before using it as a position in a step list.
    std::optional<qint64> failedStepIndex; // counted from 1
    std::optional<QString> failedStepTitle;
    QString detail;
    qint64 timingWarningCount = 0;

    bool operator==(const WorkflowExecutionSummary&) const = default;
};

inline constexpr RawTable<WorkflowExecutionSummary::Outcome, 2> kWorkflowExecutionOutcomeRaw{{
    {WorkflowExecutionSummary::Outcome::succeeded, "succeeded"},
    {WorkflowExecutionSummary::Outcome::failed, "failed"},
}};

inline QString toRaw(WorkflowExecutionSummary::Outcome outcome)
{
    return rawValueIn(kWorkflowExecutionOutcomeRaw, outcome);
}
template <>
inline std::optional<WorkflowExecutionSummary::Outcome>
fromRaw<WorkflowExecutionSummary::Outcome>(const QString& raw)
{
    return caseForRaw(kWorkflowExecutionOutcomeRaw, raw);
}
