/*
 * Turns a failure code into its sentence: the fixed codes look up a shared text, while `other`
 * returns the description it carries.
 */
#include "Services/WorkflowStepError.h"

FailureReason WorkflowStepError::reason() const
{
    switch (m_code) {
    case Code::fileNoSuchFile:
        return FailureTexts::reason(FailureText::stepFileMissing);
    case Code::fileReadUnknown:
        return FailureTexts::reason(FailureText::stepNotOpened);
    case Code::fileWriteUnknown:
        return FailureTexts::reason(FailureText::stepNotWritten);
    case Code::featureUnsupported:
        return FailureTexts::reason(FailureText::stepKeysUnsupported);
    case Code::executableLoad:
        return FailureTexts::reason(FailureText::stepScriptFailed);
    case Code::userCancelled:
        return FailureTexts::reason(FailureText::stepScriptTimedOut);
    case Code::other:
        return m_description;
    }
    // Reached only by a value outside the enum; without a default, compilers can warn of an
    // unhandled code.
    return m_description;
}
