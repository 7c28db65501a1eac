#pragma once

#include "Core/Workflow/WorkflowExecutionCommand.h"
#include "Core/Workflow/WorkflowValidator.h"
#include "Models/WorkflowDefinition.h"
#include "Models/WorkflowValidationError.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// Turns a command and the input text of a run into the operations to perform, one per step.
// Stateless; planning either gives the whole list or an error, never part of a list.
namespace WorkflowExecutionPlanner {

// Where a shared command stops: at its first key press or paste.
struct SharedStop {
    int step = 0;            // 1-based step number
    bool copiedText = false; // the stop was a paste whose text is now left for the user to paste
    bool operator==(const SharedStop&) const = default;
};

struct SharedPlan {
    QList<WorkflowExecutionCommand> commands;
    std::optional<SharedStop> stop;
};

inline constexpr qsizetype maximumSubstitutedLength = 50000;

using PlanResult = std::variant<QList<WorkflowExecutionCommand>, WorkflowValidationError>;

PlanResult plan(const WorkflowDefinition& definition, const QString& query,
                const WorkflowValidator::ApplicationPredicate& isApplication);
// Everything up to the first key or paste step; a paste becomes text left on the clipboard.
SharedPlan sharedCommandPlan(const QList<WorkflowExecutionCommand>& commands);
// Key presses and pastes need the right to send keys to other programs; copies do not.
bool requiresAccessibility(const QList<WorkflowExecutionCommand>& commands);

// The input as it goes into a web address: everything but letters, digits and -._~!$'()*,;:@/
// is percent-encoded, so "&", "=", "?", "#", "+" and blanks cannot change the address's shape.
QString encodeForAddress(const QString& input);

} // namespace WorkflowExecutionPlanner
