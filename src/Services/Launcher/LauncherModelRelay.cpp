/*
 * Takes a relay request through up to two questions and on to the relay service.
 * relayToApplication asks for confirmation when the text counts as sensitive, then settles from
 * the target's policy, or by asking, whether the text is submitted after the paste. relayDecided
 * puts that answer into a copy of the request, turns on the working state and reports how the
 * relay ended. The steps are joined by callbacks, so each one checks that the model still exists
 * before using it.
 */
#include "Core/IntentCandidates.h"
#include "Core/SensitiveTextPolicy.h"
#include "Models/AppSettings.h"
#include "Models/LauncherActionText.h"
#include "Services/ApplicationRelayService.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/Launcher/LauncherSideEffecting.h"

#include <QPointer>

// Handing typed text to an assistant application: what to ask first, and how it ended.

void LauncherModel::relayToApplication(const ApplicationRelayRequest& request)
{
    const AppLanguage language = m_services.settings.appLanguage();
    if (!m_composition.applicationRelay) {
        return;
    }
    // Decided once here and passed along, so the relay service gets the same verdict that chose
    // whether to ask.
    const bool secret = SensitiveTextPolicy::shouldExclude(request.text);
    QPointer<LauncherModel> self(this);
    // Asked in turn, each once the one before is answered; a refusal or a cancel ends it with nothing
    // put on the clipboard.
    const auto askHowToSubmit = [self, request, secret](bool confirmed) {
        if (!self || !confirmed) {
            return;
        }
        using Policy = AppPromptTarget::SubmissionPolicy;
        const std::optional<Policy> policy = request.target.submissionPolicy;
        // An explicit policy wins, and submitAfterPaste counts only when none is set. With no
        // policy and submitAfterPaste false, neither branch applies and the user is asked.
        if (policy == Policy::sendAutomatically || (!policy && request.target.submitAfterPaste)) {
            self->relayDecided(request, secret, true);
            return;
        }
        if (policy == Policy::pasteOnly) {
            self->relayDecided(request, secret, false);
            return;
        }
        const AppLanguage asked = self->m_services.settings.appLanguage();
        self->m_sideEffects->chooseSubmissionMode(IntentCandidates::relayLabel(request.target.preset, asked),
                                                  request.text,
                                                  [self, request, secret](std::optional<bool> submit) {
                                                      // An empty answer ends the relay. A false one is
                                                      // still a choice: the relay goes on without
                                                      // submitting.
                                                      if (self && submit) {
                                                          self->relayDecided(request, secret, *submit);
                                                      }
                                                  });
    };
    // Text that is not sensitive enters the same path as a confirmed one, so the submission rules
    // stand in one place.
    if (!secret) {
        askHowToSubmit(true);
        return;
    }
    m_sideEffects->confirm(LauncherActionTexts::text(LauncherActionText::relaySecretTitle, language),
                           LauncherActionTexts::text(LauncherActionText::relaySecretDetail, language),
                           askHowToSubmit);
}

void LauncherModel::relayDecided(const ApplicationRelayRequest& request, bool secret, bool submit)
{
    // Tested again, since the questions may have stayed open for some time after the first test.
    if (!m_composition.applicationRelay) {
        return;
    }
    ApplicationRelayRequest decided = request;
    decided.shouldSubmit = submit;
    setWorking(true);
    // After the question, the panel would take the keyboard back for a moment, and with it the
    // front from the assistant the keys are meant for.
    emit keyboardHandedOn();
    QPointer<LauncherModel> self(this);
    m_composition.applicationRelay->relay(
        decided, m_services.settings.crossAppAutomationEnabled(), secret,
        [self](ApplicationRelayService::Outcome outcome) {
            if (!self) {
                return;
            }
            // Cleared before the outcome is examined, so the failure and each result leave the
            // working state off.
            self->setWorking(false);
            const AppLanguage language = self->m_services.settings.appLanguage();
            // The outcome holds either a failure or a result. Returning on the failure first keeps
            // the std::get below valid; on a failure it would throw.
            if (const auto* error = std::get_if<FailureReason>(&outcome)) {
                self->setStatusMessage(error->text(language));
                return;
            }
            switch (std::get<ApplicationRelayService::Result>(outcome)) {
            case ApplicationRelayService::Result::relayed:
                self->hidePanel();
                return;
            case ApplicationRelayService::Result::permissionMissing:
                self->setStatusMessage(
                    LauncherActionTexts::text(LauncherActionText::relayPermissionMissing, language));
                return;
            case ApplicationRelayService::Result::manualPasteNeeded:
                // Read again now: the setting may have changed while the target opened.
                self->setStatusMessage(
                    LauncherActionTexts::text(self->m_services.settings.crossAppAutomationEnabled()
                                                  ? LauncherActionText::relayPasteInField
                                                  : LauncherActionText::relayPasteYourself,
                                              language));
                return;
            }
        });
}
