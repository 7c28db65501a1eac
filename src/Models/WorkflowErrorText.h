#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QStringList>

// Why a command cannot be stored, exported, imported or run: the texts of the command store's,
// validation's and file transfer's errors.
enum class WorkflowErrorText {
    storeOrderNotKept,
    storeNotDeleted,
    unsupportedSchema,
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
    shortcutNotAllowed,
    invalidFile,
    scriptImportNotAllowed,
    terminalInputNotAllowed,
    untargetedInputNotAllowed,
    fileTooLarge,
};

namespace WorkflowErrorTexts {
QString text(WorkflowErrorText key, AppLanguage language, const QStringList& arguments = {});
bool isInKeyOrder();
} // namespace WorkflowErrorTexts
