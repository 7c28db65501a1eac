#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QStringList>

// The texts of the two permission sheets, in both interface languages.
enum class PermissionText {
    helpTitle,
    helpSubtitle,
    close,
    trusted,
    untrusted,
    checkedTrusted,
    checkedUntrusted,
    whereGroup,
    whereText,
    whereHere,
    openSettings,
    recheck,
    troubleGroup,
    adHocSignature,
    removeAndAdd,
    reveal,
    showPrompt,
    restart,
    setupTitle,
    setupSubtitle,
    banner,
    storesHere,
    notesTitle,
    notesDetail,
    calendarTitle,
    calendarDetail,
    remindersTitle,
    remindersDetail,
    accessibilityTitle,
    accessibilityDetail,
    checkAccess,
    setUp,
    review,
    optional,
    available,
    notAllowed,
    allowed,
    notSet,
    notesAvailable,
    calendarAvailable,
    calendarRefused,
    remindersAvailable,
    remindersRefused,
    closeSheet,
    unchecked,
    addOnly,
    refused,
    restricted,
};

QString permissionText(PermissionText key, AppLanguage language, const QStringList& arguments = {});
bool permissionTextsInKeyOrder();
// A status of the calendar store (given in Japanese) in the interface language.
QString permissionStatus(const QString& japaneseStatus, AppLanguage language);
