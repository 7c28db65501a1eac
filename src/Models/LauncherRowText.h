#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QStringList>

// The texts of the rows the launcher makes up from what was typed: saving a note, a reminder or an
// event, a web search, a command to create, a relay to an assistant, and the settings row.
enum class LauncherRowText {
    saveToNotes,
    createEvent,
    createReminder,
    addToReminders,
    addToCalendar,
    createCommand,
    sendTo,
    searchFor,
    openInBrowser,
    copyToClipboard,
    openApplication,
    noDueDate,
    todayAllDay,
    dayAllDay,
    settingsTitle,
    settingsSubtitle,
    relayChatGPTApp,
    relayCodexCurrentTask,
    relayCodexNewTask,
    relayNotionSearch,
    relayOtherApplication,
    reminderSavedTo,
    eventSavedTo,
};

namespace LauncherRowTexts {
QString text(LauncherRowText key, AppLanguage language, const QStringList& arguments = {});
bool isInKeyOrder();
} // namespace LauncherRowTexts
