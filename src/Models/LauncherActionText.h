#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QStringList>

// The launcher's own texts for the actions it performs outside the panel: command steps, quitting
// and restarting applications, the relay to assistant applications, and the link of a reminder or
// event as a refusal names it.
enum class LauncherActionText {
    calendarTextUnreadable,
    quitRequested,
    quitFailed,
    restarting,
    restarted,
    restartFailed,
    relaySecretTitle,
    relaySecretDetail,
    relayPermissionMissing,
    relayPasteInField,
    relayPasteYourself,
    linkedURLWithCredentials,
};

namespace LauncherActionTexts {
QString text(LauncherActionText key, AppLanguage language, const QStringList& arguments = {});
bool isInKeyOrder();
} // namespace LauncherActionTexts
