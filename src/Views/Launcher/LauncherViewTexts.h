/*
 * These functions map a language, and where needed a row's title or state, to a text ready to
 * show. They hold no state, so they can be called in any order and again after each language
 * change.
 */
#pragma once

#include "Models/AppLanguage.h"

#include <QString>

// The launcher view's fixed texts in the interface language, from the one text table.
namespace LauncherViewTexts {
QString clearQuery(AppLanguage language);
QString hintMove(AppLanguage language);
QString hintRun(AppLanguage language);
QString hintReveal(AppLanguage language);
QString hintClose(AppLanguage language);
QString undo(AppLanguage language);
QString undoAccessibility(AppLanguage language);
// Pass the state before the press; the text describes the opposite action.
QString pinHelp(bool isPinned, AppLanguage language);
QString pinAccessibility(const QString& title, AppLanguage language);
QString forgetRecommendation(AppLanguage language);
QString forgetAccessibility(const QString& title, AppLanguage language);
QString moreActions(AppLanguage language);
QString moreActionsAccessibility(const QString& title, AppLanguage language);
QString revealInFileManager(AppLanguage language);
QString copyLocation(bool isAddress, AppLanguage language);
} // namespace LauncherViewTexts
