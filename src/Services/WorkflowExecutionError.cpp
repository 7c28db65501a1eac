/*
 * Turns a failed run into text in the asked language: a run failure hands over to the error it
 * holds, and each case picks its sentence from the shared failure texts.
 */
#include "Services/WorkflowExecutionError.h"

QString WorkflowExecutionError::errorDescription(AppLanguage language) const
{
    switch (m_case) {
    case stepFailed:
        return FailureTexts::reason(FailureText::runStoppedAtStep,
                                    {QString::number(m_index), m_title, m_reason})
            .text(language);
    case accessibilityRequired:
        return FailureTexts::reason(FailureText::runNeedsKeyPermission).text(language);
    case alreadyRunning:
        return FailureTexts::reason(FailureText::runAlreadyRunning).text(language);
    }
    return {};
}

QString WorkflowRunFailure::errorDescription(AppLanguage language) const
{
    if (const auto* error = executionError()) {
        return error->errorDescription(language);
    }
    if (const auto* error = validationError()) {
        return error->errorDescription(language);
    }
    // Neither error is held, so the variant's third alternative, a cancellation, is what remains.
    return FailureTexts::reason(FailureText::runCancelled).text(language);
}
