#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QStringList>

// The dock's interface texts (the launcher's dock bar, the bulk pin bar, the item picker and the
// dock settings page): one key each, looked up in the interface language with %1, %2 filled.
enum class DockText : int {
    // Bulk results.
    pinned,
    alreadyPinned,
    pinUnsupported,
    switchedToManual,
    added,
    alreadyThere,
    overLimit,
    saveFailed,
    // Bulk bar.
    addToDock,
    pin,
    selectedCount,
    clearSelection,
    deselectHelp,
    selectHelp,
    selectedValue,
    unselectedValue,
    // Kinds.
    kindApplication,
    kindWebsite,
    kindCommand,
    kindScheduling,
    // Picker.
    pickerSubtitle,
    pickerSearch,
    pickerKind,
    pickerAll,
    pickerAdded,
    pickerAdd,
    pickerCount,
    pickerOverLimit,
    close,
    // Settings page.
    pageTitle,
    pageIntro,
    arrangement,
    manual,
    automatic,
    capacity,
    automaticCount,
    countValue,
    automaticCaption,
    chooseAndAdd,
    topUsed,
    addTop,
    manualCaption,
    emptyTitle,
    emptyDetail,
    missingNotice,
    notFound,
    missingCaption,
    keptAsideNotice,
    keptAsideTitle,
    keptAsideCaption,
    removeHelp,
    removeAccessible,
    noUsageTitle,
    noUsageDetail,
    previewHeading,
    previewShort,
    save,
    removeAll,
    revert,
    saved,
    nothingToAdd,
    addedToList,
    leaveTitle,
    leaveDetail,
    dontSave,
    cancel,
    // Launcher.
    dockBar,
    settingsButton,
    dockButtonHelp,
};

QString dockText(DockText key, AppLanguage language, const QStringList& arguments = {});
bool dockTextTableIsInKeyOrder();
