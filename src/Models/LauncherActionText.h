#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QStringList>

// The launcher's own texts for the actions it performs outside the panel: command steps, quitting
// and restarting applications, and the relay to assistant applications.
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
};

namespace LauncherActionTexts {
QString text(LauncherActionText key, AppLanguage language, const QStringList& arguments = {});
bool isInKeyOrder();
} // namespace LauncherActionTexts
