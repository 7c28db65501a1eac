#include "App/HotKeyAlertTexts.h"

namespace HotKeyAlertTexts {

Alert registrationFailed(AppSettings::HotKeyChoice choice, AppLanguage language)
{
    const QString key = HotKeyChoices::displayName(choice);
    Alert alert;
    alert.message = language == AppLanguage::english ? QStringLiteral("Couldn’t register ") + key
                                                     : key + QStringLiteral(" を登録できませんでした");
    alert.informativeText = language.localized(QStringLiteral(
        "Spotlightなどが使用している可能性があります。Quorlinの設定で別のホットキーを選ぶか、macOSのキーボードショートカット設定を変更してください。"));
    alert.buttons = {language.localized(QStringLiteral("設定を開く")), language.localized(QStringLiteral("後で"))};
    return alert;
}

Alert clashNotice(AppSettings::HotKeyChoice current, const SystemShortcutConflictPolicy::Conflict& conflict,
                  std::optional<AppSettings::HotKeyChoice> suggestion, AppLanguage language)
{
    const bool english = language == AppLanguage::english;
    const bool spotlight = conflict.identifier == 64 || conflict.identifier == 65;
    const QString key = HotKeyChoices::displayName(current);
    Alert alert;
    if (english) {
        alert.message = key + QStringLiteral(" is also used by macOS");
        alert.informativeText =
            QStringLiteral("Pressing it may open ") +
            (spotlight ? QStringLiteral("Spotlight") : QStringLiteral("the macOS shortcut")) +
            QStringLiteral(" instead of Quorlin. Either turn off the macOS shortcut (System Settings → Keyboard → "
                           "Keyboard Shortcuts… → ") +
            (spotlight ? QStringLiteral("Spotlight") : QStringLiteral("Input Sources")) +
            QStringLiteral("), or use another key for Quorlin. Spotlight itself keeps working from the menu bar.");
    } else {
        alert.message = key + QStringLiteral(" は macOS の「") + conflict.japaneseName + QStringLiteral("」と同じキーです");
        alert.informativeText =
            QStringLiteral("押すと Quorlin ではなく") +
            (spotlight ? QStringLiteral(" Spotlight") : QStringLiteral("、macOS のショートカット")) +
            QStringLiteral("が開くことがあります。macOS 側のキーを外す（システム設定 → キーボード →「キーボードショートカット…」→「") +
            (spotlight ? QStringLiteral("Spotlight") : QStringLiteral("入力ソース")) + QStringLiteral("」→「") +
            conflict.japaneseName +
            QStringLiteral("」のチェックを外す）か、Quorlin の呼び出しキーを変えてください。キーを外しても、Spotlight "
                           "はメニューバーの虫めがねから使えます。");
    }
    if (suggestion) {
        const QString suggested = HotKeyChoices::displayName(*suggestion);
        alert.buttons.append(english ? QStringLiteral("Use ") + suggested : suggested + QStringLiteral(" に変える"));
    }
    alert.buttons.append(english ? QStringLiteral("Open System Settings") : QStringLiteral("システム設定を開く"));
    alert.buttons.append(language.localized(QStringLiteral("後で")));
    alert.suppressionTitle = english ? QStringLiteral("Don’t show this again") : QStringLiteral("今後表示しない");
    return alert;
}

} // namespace HotKeyAlertTexts
