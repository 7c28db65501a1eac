#pragma once

#include "Models/AppLanguage.h"
#include "Models/FileProblem.h"
#include "Platform/AlertPresenter.h"

#include <QString>

// The alert shown when the data could not be backed up before a new version used it: its first
// button tries again, its second saves without a backup. `problem` says why, in the interface's language.
AlertRequest updateBackupFailedAlert(AppLanguage language, const FileProblem& problem);
