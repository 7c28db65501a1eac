/*
 * Names each text of the library sheet by a key, which libraryText() turns into wording in the
 * language the caller passes.
 */
#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QStringList>

// The library sheet's own texts.
enum class LibraryText {
    services,
    add,
    addHelp,
    searchPlaceholder,
    installedSection,
    addedSection,
    bulkRegister,
    importJSON,
    saveTemplate,
    reloadHelp,
    chooseApplication,
    addWebService,
    cancel,
    emptyTitle,
    emptyDescription,
    close,
    save,
    resetToCatalog,
    // The underscore is needed because delete is a C++ keyword.
    delete_,
    rowPlaceholder,
    deleteRow,
    savedHotkeys,
    webService,
    application,
    hotkeys,
    displayName,
    webPlaceholder,
    chooseImage,
    removeImage,
    imageCaption,
    applicationLocation,
    invalidWebURL,
    chooseAnApplication,
    newWebService,
    deleteTitle,
    deleteMessage,
    importPanelTitle,
    templatePanelTitle,
    imagePanelTitle,
    importResult,
    templateSaved,
    errorPrefix,
    selectRow,
    noRows,
    emptyLibrary,
    pickerSearch,
    pickerTitle,
};

// The empty default suits texts without markers; those with %1 and onwards, such as errorPrefix,
// need their values passed.
QString libraryText(LibraryText key, AppLanguage language, const QStringList& arguments = {});
