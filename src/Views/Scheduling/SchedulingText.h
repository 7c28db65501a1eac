/*
 * Lets the reminder and event editors ask for their wording by key: one enumerator stands for one
 * text, the language selects the version, and the string list carries arguments where a text takes
 * them.
 */
#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QStringList>

// The texts of the reminder and event editors and their date and time controls.
enum class SchedulingText : int {
    reminderSheetTitle,
    reminderSheetSubtitle,
    reminderContentCard,
    reminderPlaceholder,
    dueCard,
    hasDueDate,
    allDay,
    addsAlert,
    timeHint,
    reminderListCard,
    reminderSave,
    reminderTitleMissing,
    linkInvalid,
    eventSheetTitle,
    eventSheetSubtitle,
    eventContentCard,
    eventPlaceholder,
    dateTimeCard,
    calendarCard,
    eventSave,
    eventTitleMissing,
    endDayBeforeStartDay,
    endBeforeStart,
    cancel,
    close,
    destinationLabel,
    // SchedulingSettingsText has systemDefault and systemDefaultNamed too; because both enums are
    // scoped, the names do not clash where both headers are included.
    systemDefault,
    systemDefaultNamed,
    missingEntry,
    missingNotice,
    linkCard,
    linkPlaceholder,
    linkInvalidHint,
    linkCaption,
    attachmentsCard,
    removeAttachment,
    removeAttachmentTip,
    chooseFiles,
    addFiles,
    attachmentsCaption,
    startRow,
    endRow,
    nextDay,
    daysLater,
    chip15,
    chip30,
    chip60,
    chip120,
    today,
    tomorrow,
    timeTip,
};

QString schedulingText(SchedulingText key, AppLanguage language, const QStringList& arguments = {});
