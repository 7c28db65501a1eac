#include "App/UpdateBackupAlert.h"

#include "Models/InterfaceText.h"

AlertRequest updateBackupFailedAlert(AppLanguage language, const FileProblem& problem)
{
    AlertRequest request;
    request.style = AlertRequest::Style::warning;
    request.title = language.text(UiText::updateBackupFailed);
    request.detail = language.text(UiText::updateBackupFailedDetail).arg(problem.text(language));
    request.buttons = {language.text(UiText::updateBackupTryAgain),
                       language.text(UiText::updateBackupSaveWithout)};
    request.activatesProgram = true;
    return request;
}
