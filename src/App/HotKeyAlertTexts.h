#pragma once

#include "Core/SystemShortcutConflictPolicy.h"
#include "Models/AppSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The words of the two hot-key alerts: the one for a hot key that could not be registered, and
// the notice shortly after launch that the desktop uses the same keys.
namespace HotKeyAlertTexts {

struct Alert {
    QString message;
    QString informativeText;
    QStringList buttons;      // in order; the first is the default
    QString suppressionTitle; // empty when the alert has no check box
};

Alert registrationFailed(AppSettings::HotKeyChoice choice, AppLanguage language);

// `suggestion` is the first free choice, already absent when it equals the current one.
Alert clashNotice(AppSettings::HotKeyChoice current, const SystemShortcutConflictPolicy::Conflict& conflict,
                  std::optional<AppSettings::HotKeyChoice> suggestion, AppLanguage language);

} // namespace HotKeyAlertTexts
