#include "App/StatusMenuLayout.h"

#include "Models/InterfaceText.h"

namespace StatusMenuLayout {

QList<StatusMenuEntry> entries(AppLanguage language)
{
    using Kind = StatusMenuEntry::Kind;
    using Action = StatusMenuEntry::Action;
    const auto item = [&](UiText title, Action action, const char* key) {
        return StatusMenuEntry{Kind::item, language.text(title), action, QString::fromLatin1(key)};
    };
    return {
        item(UiText::menuOpenQuorlin, Action::openLauncher, ""),
        item(UiText::menuSettings, Action::openSettings, ","),
        StatusMenuEntry{},
        item(UiText::menuRestart, Action::restart, ""),
        item(UiText::menuQuit, Action::quit, "q"),
    };
}

QString editMenuTitle(AppLanguage language)
{
    return language.text(UiText::menuEdit);
}

QList<EditMenuEntry> editEntries(AppLanguage language)
{
    using Action = EditMenuEntry::Action;
    const auto item = [&](Action action, UiText title, const char* key) {
        return EditMenuEntry{action, language.text(title), QString::fromLatin1(key)};
    };
    return {
        item(Action::undo, UiText::editUndo, "z"),   EditMenuEntry{Action::separator, {}, {}},
        item(Action::cut, UiText::editCut, "x"),     item(Action::copy, UiText::editCopy, "c"),
        item(Action::paste, UiText::editPaste, "v"), item(Action::selectAll, UiText::editSelectAll, "a"),
    };
}

} // namespace StatusMenuLayout
