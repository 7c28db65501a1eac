#pragma once

#include "Models/AppLanguage.h"

#include <QString>

// Why a command cannot be stored, exported, imported or run.
class WorkflowValidationError {
public:
    enum Case {
        unsupportedSchema, // carries the version found
        invalidIdentifier,
        emptyName,
        noSteps,
        unsafeScriptPath,
        unsafeURL,
        unsafeApplicationPath,
        invalidKeyword,
        invalidTriggerPhrase,
        tooManySteps,
        invalidShortcut,
        invalidDelay,
        excessiveTotalDelay,
        invalidTextTemplate,
    };

    constexpr WorkflowValidationError(Case value) : m_case(value) {}
    static constexpr WorkflowValidationError unsupportedSchemaVersion(qint64 version)
    {
        WorkflowValidationError error(unsupportedSchema);
        error.m_version = version;
        return error;
    }

    Case kind() const { return m_case; }
    // The version found, for `unsupportedSchema`.
    qint64 schemaVersion() const { return m_version; }

    // The message in the interface language.
    QString errorDescription(AppLanguage language) const;

    bool operator==(const WorkflowValidationError&) const = default;

private:
    Case m_case;
    qint64 m_version = 0;
};
