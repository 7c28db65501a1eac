/*
 * Maps each validation case to the message key of the same name and looks it up in the requested
 * language. A new case needs a branch here as well as a key and a row in the message table.
 */
#include "Models/WorkflowValidationError.h"

#include "Models/WorkflowErrorText.h"

QString WorkflowValidationError::errorDescription(AppLanguage language) const
{
    using Text = WorkflowErrorText;
    // Captures the language once, so the branches name just the key and, where needed, the
    // arguments.
    const auto text = [language](Text key, const QStringList& arguments = {}) {
        return WorkflowErrorTexts::text(key, language, arguments);
    };
    switch (m_case) {
    case unsupportedSchema:
        // Version 7 fills %1 with "7"; an error made from the bare case shows 0, the field's
        // default.
        return text(Text::unsupportedSchema, {QString::number(m_version)});
    case invalidIdentifier:
        return text(Text::invalidIdentifier);
    case emptyName:
        return text(Text::emptyName);
    case noSteps:
        return text(Text::noSteps);
    case unsafeScriptPath:
        return text(Text::unsafeScriptPath);
    case unsafeURL:
        return text(Text::unsafeURL);
    case unsafeApplicationPath:
        return text(Text::unsafeApplicationPath);
    case invalidKeyword:
        return text(Text::invalidKeyword);
    case invalidTriggerPhrase:
        return text(Text::invalidTriggerPhrase);
    case tooManySteps:
        return text(Text::tooManySteps);
    case invalidShortcut:
        return text(Text::invalidShortcut);
    case invalidDelay:
        return text(Text::invalidDelay);
    case excessiveTotalDelay:
        return text(Text::excessiveTotalDelay);
    case invalidTextTemplate:
        return text(Text::invalidTextTemplate);
    }
    return {};
}
