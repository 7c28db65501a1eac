/*
 * Lets views ask for their wording by key instead of holding strings themselves: a key and an
 * AppLanguage go in, the text to show comes out, and a separate check covers the table of texts.
 */
#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QStringList>

// The texts of the builder's inspector pane, Japanese and English.
enum class InspectorText {
    settingsTitle,
    fieldShowInResults,
    anyInput,
    anyInputCaption,
    fieldShortcut,
    shortcutHelp,
    shortcutUsesCopiedText,
    fieldKeywords,
    keywordPlaceholder,
    addKeyword,
    fieldWords,
    wordPlaceholder,
    addWord,
    fieldRemovable,
    removablePlaceholder,
    addRemovable,
    removeRow,
    listEmpty,
    fieldAction,
    urlTitle,
    urlHelp,
    urlPlaceholder,
    urlTooltip,
    applicationTitle,
    applicationHelp,
    keysTitle,
    keysHelp,
    usedShortcuts,
    waitTitle,
    waitHelp,
    copyTitle,
    copyHelp,
    pasteTitle,
    pasteHelp,
    searchTitle,
    searchHelp,
    noteTitle,
    noteHelp,
    notionTitle,
    notionHelp,
    reminderTitle,
    reminderHelp,
    eventTitle,
    eventHelp,
    scriptTitle,
    scriptHelp,
    pickSite,
    pickApplication,
    useQuery,
    nextActions,
    editHotkeys,
    applyToBlock,
    insertAfter,
    official,
    localPreset,
};

// The arguments default to an empty list, so a fixed text needs just its key and language. The
// table is checked by index, so a value added or moved in the enum needs the same change there.
QString inspectorText(InspectorText key, AppLanguage language, const QStringList& arguments = {});
// True when the table lists every key at its own index.
bool inspectorTextTableIsComplete();
