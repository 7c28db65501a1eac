/*
 * Searches the steps in order and stops at the first match; a command without steps needs no
 * input.
 */
#include "Models/WorkflowDefinition.h"

bool WorkflowDefinition::requiresInputText() const
{
    for (const WorkflowStep& step : steps) {
        if (step.value.contains(QLatin1String("{query}"))) {
            return true;
        }
    }
    return false;
}
