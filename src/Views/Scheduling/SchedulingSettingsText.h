/*
 * Gives the scheduling settings page its wording by key: a caller passes an enumerator and a
 * language, plus a string list for texts that take arguments, and gets a QString back.
 */
#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QStringList>

// The texts of the scheduling settings page, its notes section and its call-word editors.
enum class SchedulingSettingsText : int {
    // Numbering starts at 0 here and follows the order of declaration, so an enumerator inserted
    // in the middle shifts the value of those after it; code that stores or indexes by these
    // numbers has to move with it.
    pageTitle,
    pageSubtitle,
    calendarGroup,
    reminderGroup,
    notesGroup,
    save,
    reset,
    saved,
    resetDone,
    permission,
    calendarDestination,
    loadCalendars,
    reminderDestination,
    loadLists,
    loadHint,
    missingSaved,
    notFoundSuffix,
    systemDefault,
    systemDefaultNamed,
    defaultLength,
    minutes,
    calendarAllDay,
    calendarFolder,
    calendarFolderPlaceholder,
    chooseFolder,
    calendarFolderCaption,
    calendarFolderRelative,
    reminderDueToday,
    reminderAllDay,
    reminderTime,
    reminderAlert,
    notesAccount,
    notesAccountPlaceholder,
    chooseAccount,
    loadAccounts,
    notesFolder,
    notesFolderPlaceholder,
    notesFolderCaption,
    noAccounts,
    noteWordsCaption,
    callWords,
    noWords,
    removeWord,
    addWordPlaceholder,
    addWord,
    skippedDefault,
    example,
    // What the examples above type after the call word.
    calendarExample,
    reminderExample,
    noteExample,
};

QString schedulingSettingsText(SchedulingSettingsText key, AppLanguage language,
                               const QStringList& arguments = {});
