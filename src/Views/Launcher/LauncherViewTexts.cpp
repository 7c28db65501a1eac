/*
 * Each function fetches one entry of the interface text table through the language it is given and
 * keeps nothing between calls. The caller gets a finished string, so a widget that shows it keeps
 * the old wording after a language change until it asks again.
 */
#include "Views/Launcher/LauncherViewTexts.h"

#include "Models/InterfaceText.h"

namespace LauncherViewTexts {

QString clearQuery(AppLanguage language)
{
    return language.text(UiText::viewClearQuery);
}

QString hintMove(AppLanguage language)
{
    return language.text(UiText::viewHintMove);
}

QString hintRun(AppLanguage language)
{
    return language.text(UiText::viewHintRun);
}

QString hintReveal(AppLanguage language)
{
    return language.text(UiText::viewHintReveal);
}

QString hintClose(AppLanguage language)
{
    return language.text(UiText::viewHintClose);
}

QString undo(AppLanguage language)
{
    return language.text(UiText::viewUndo);
}

QString undoAccessibility(AppLanguage language)
{
    return language.text(UiText::viewUndoDismissal);
}

// The help names what a press will do, not the present state: a pinned row gets the unpin text, an
// unpinned row the pin text.
QString pinHelp(bool isPinned, AppLanguage language)
{
    return language.text(isPinned ? UiText::viewUnpin : UiText::viewPin);
}

// The title is the single argument handed to the table entry.
QString pinAccessibility(const QString& title, AppLanguage language)
{
    return language.text(UiText::viewPinAccessibility, {title});
}

QString forgetRecommendation(AppLanguage language)
{
    return language.text(UiText::viewForgetRecommendation);
}

QString forgetAccessibility(const QString& title, AppLanguage language)
{
    return language.text(UiText::viewForgetAccessibility, {title});
}

QString moreActions(AppLanguage language)
{
    return language.text(UiText::viewMoreActions);
}

QString moreActionsAccessibility(const QString& title, AppLanguage language)
{
    return language.text(UiText::viewMoreActionsAccessibility, {title});
}

QString revealInFileManager(AppLanguage language)
{
    return language.text(UiText::viewRevealInFileManager);
}

// A result that is an address gets the URL wording, anything else the path wording.
QString copyLocation(bool isAddress, AppLanguage language)
{
    return language.text(isAddress ? UiText::viewCopyURL : UiText::viewCopyPath);
}

} // namespace LauncherViewTexts
