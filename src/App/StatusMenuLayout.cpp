#include "App/StatusMenuLayout.h"

namespace StatusMenuLayout {

QList<StatusMenuEntry> entries(AppLanguage language)
{
    using Kind = StatusMenuEntry::Kind;
    using Action = StatusMenuEntry::Action;
    const auto item = [&](const char* title, Action action, const char* key) {
        return StatusMenuEntry{Kind::item, language.localized(QString::fromUtf8(title)), action, QString::fromLatin1(key)};
    };
    return {
        item("Quorlinを開く", Action::openLauncher, ""),
        item("設定…", Action::openSettings, ","),
        StatusMenuEntry{},
        item("再起動", Action::restart, ""),
        item("終了", Action::quit, "q"),
    };
}

QString editMenuTitle(AppLanguage language)
{
    return language.localized(QStringLiteral("編集"));
}

QList<EditMenuEntry> editEntries(AppLanguage language)
{
    using Action = EditMenuEntry::Action;
    const auto item = [&](Action action, const char* title, const char* key) {
        return EditMenuEntry{action, language.localized(QString::fromUtf8(title)), QString::fromLatin1(key)};
    };
    return {
        item(Action::undo, "取り消す", "z"),    EditMenuEntry{Action::separator, {}, {}},
        item(Action::cut, "カット", "x"),       item(Action::copy, "コピー", "c"),
        item(Action::paste, "ペースト", "v"),   item(Action::selectAll, "すべて選択", "a"),
    };
}

} // namespace StatusMenuLayout
