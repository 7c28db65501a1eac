#pragma once

#include "Models/WorkflowDefinition.h"

// A command with the given steps and nothing else set.
inline WorkflowDefinition makeCommand(const QString& id, const QString& name,
                                      const QList<WorkflowStep>& steps)
{
    WorkflowDefinition command;
    command.id = id;
    command.name = name;
    command.steps = steps;
    return command;
}
