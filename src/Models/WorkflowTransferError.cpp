/*
 * Maps each refusal to its text in the shared message table; only the shortcut refusal passes an
 * argument.
 */
#include "Models/WorkflowTransferError.h"

#include "Models/WorkflowErrorText.h"

QString WorkflowTransferError::errorDescription(AppLanguage language) const
{
    using Text = WorkflowErrorText;
    switch (m_case) {
    case shortcutNotAllowed:
        // The list has one element even when the error was made from the bare case, so an empty
        // shortcut replaces %1 with nothing instead of leaving it visible.
        return WorkflowErrorTexts::text(Text::shortcutNotAllowed, language, {m_shortcut});
    case invalidFile:
        return WorkflowErrorTexts::text(Text::invalidFile, language);
    case scriptImportNotAllowed:
        return WorkflowErrorTexts::text(Text::scriptImportNotAllowed, language);
    case terminalInputNotAllowed:
        return WorkflowErrorTexts::text(Text::terminalInputNotAllowed, language);
    case untargetedInputNotAllowed:
        return WorkflowErrorTexts::text(Text::untargetedInputNotAllowed, language);
    case fileTooLarge:
        return WorkflowErrorTexts::text(Text::fileTooLarge, language);
    }
    return {};
}
