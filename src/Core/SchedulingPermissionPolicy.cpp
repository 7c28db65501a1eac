/*
 * Turns a permission kind and its state into guidance that is ready to show: a status label, a
 * message, a button and whether a save may be tried. All wording sits in one Japanese and English
 * table, so guidance() only picks keys and supplies the names that go into the placeholders. The
 * kind decides which names and which settings pane appear, while the state decides everything
 * else, apart from one message written for notes alone. Nothing here asks the system for a
 * permission or keeps state between calls; the caller passes in the state and carries out the
 * returned action.
 */
#include "Core/SchedulingPermissionPolicy.h"

#include "Models/TextTable.h"

namespace SchedulingPermissionStates {

QString name(SchedulingPermissionState state)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a state is added. The unknown case leaves the switch and shares the final return
    // with any value outside the enumeration.
    switch (state) {
    case SchedulingPermissionState::notDetermined:
        return QStringLiteral("notDetermined");
    case SchedulingPermissionState::granted:
        return QStringLiteral("granted");
    case SchedulingPermissionState::writeOnly:
        return QStringLiteral("writeOnly");
    case SchedulingPermissionState::denied:
        return QStringLiteral("denied");
    case SchedulingPermissionState::restricted:
        return QStringLiteral("restricted");
    case SchedulingPermissionState::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

} // namespace SchedulingPermissionStates

namespace SchedulingPermissionKinds {

// Appends the pane's anchor to a fixed prefix. Notes uses the automation pane, not one of its own,
// and paneLabel() makes the same choice for the wording, so the two must change together or a
// message would name one pane while the button opens another.
QUrl systemSettingsURL(SchedulingPermissionKind kind)
{
    QString anchor;
    switch (kind) {
    case SchedulingPermissionKind::calendar:
        anchor = QStringLiteral("Privacy_Calendars");
        break;
    case SchedulingPermissionKind::reminders:
        anchor = QStringLiteral("Privacy_Reminders");
        break;
    case SchedulingPermissionKind::notes:
        anchor = QStringLiteral("Privacy_Automation");
        break;
    }
    return QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?") + anchor);
}

} // namespace SchedulingPermissionKinds

namespace {

// Keys of the text table below. A new key needs a row there with both languages.
enum class PermissionText {
    calendar,
    reminders,
    notes,
    automation,
    openSettings,
    unchecked,
    notDeterminedMessage,
    allow,
    allowed,
    addOnly,
    addOnlyMessage,
    notAllowed,
    deniedMessage,
    restricted,
    restrictedMessage,
    notesUnknownMessage,
    unknownMessage,
    check,
};

// Each row holds the key, the Japanese text and the English text. %1 stands for the kind's label
// and %2 for the settings pane's label; both languages of a row must use the same placeholders,
// because one argument list serves either.
constexpr TextEntry<PermissionText> kPermissionTexts[] = {
    {PermissionText::calendar, "カレンダー", "Calendar"},
    {PermissionText::reminders, "リマインダー", "Reminders"},
    {PermissionText::notes, "メモ", "Notes"},
    {PermissionText::automation, "オートメーション", "Automation"},
    {PermissionText::openSettings, "システム設定を開く", "Open System Settings"},
    {PermissionText::unchecked, "未確認", "Not Checked"},
    {PermissionText::notDeterminedMessage,
     "%1へのアクセスはまだ確認していません。「許可する」を押すと、macOSの確認が表示されます。",
     "Access to %1 hasn't been checked yet. Press Allow and the system asks you."},
    {PermissionText::allow, "許可する", "Allow"},
    {PermissionText::allowed, "許可済み", "Allowed"},
    {PermissionText::addOnly, "追加のみ許可", "Add Only"},
    {PermissionText::addOnlyMessage,
     "%1は「追加のみ」で許可されています。登録先を選ぶには、システム設定の［%2］でQuorlinを「フルアクセス」に"
     "してください。",
     "%1 is allowed to add only. To choose where things go, give Quorlin full access under %2 in the system "
     "settings."},
    {PermissionText::notAllowed, "許可されていません", "Not Allowed"},
    {PermissionText::deniedMessage,
     "%1へのアクセスが許可されていません。システム設定の［プライバシーとセキュリティ］＞［%2］でQuorlinを"
     "オンにしてください。",
     "Access to %1 isn't allowed. Turn Quorlin on under Privacy & Security > %2 in the system settings."},
    {PermissionText::restricted, "制限あり", "Restricted"},
    {PermissionText::restrictedMessage,
     "このMacの管理設定で%1の利用が制限されています。管理者に確認してください。",
     "This computer's management settings restrict %1. Ask your administrator."},
    {PermissionText::notesUnknownMessage,
     "メモへの操作の許可は、最初に保存するときにmacOSが確認します。「確認する」を押すと今すぐ確認できます。",
     "The system asks for permission to use Notes at the first save. Press Check to ask now."},
    {PermissionText::unknownMessage, "%1へのアクセスの状態を確認できませんでした。",
     "Couldn't check access to %1."},
    {PermissionText::check, "確認する", "Check"},
};

// The arguments go in placeholder order: first the one for %1, then the one for %2. Texts without
// placeholders leave the list empty.
QString text(PermissionText key, AppLanguage language, const QStringList& arguments = {})
{
    return tableText(kPermissionTexts, key, language, arguments);
}

// The notes case falls out to the final return, so the function returns a label on every path.
// Both guidance() and the public label() read from here, which keeps their names for a kind
// identical.
QString kindLabel(SchedulingPermissionKind kind, AppLanguage language)
{
    switch (kind) {
    case SchedulingPermissionKind::calendar:
        return text(PermissionText::calendar, language);
    case SchedulingPermissionKind::reminders:
        return text(PermissionText::reminders, language);
    case SchedulingPermissionKind::notes:
        break;
    }
    return text(PermissionText::notes, language);
}

// Differs from kindLabel() only for notes, whose switch is found under Automation; calendars and
// reminders have panes named like themselves.
QString paneLabel(SchedulingPermissionKind kind, AppLanguage language)
{
    return kind == SchedulingPermissionKind::notes ? text(PermissionText::automation, language)
                                                   : kindLabel(kind, language);
}

} // namespace

namespace SchedulingPermissionPolicy {

// Each state sets the status label and canAttemptSave; fields that a case does not touch keep the
// defaults of the struct, which mean no message and no button. For example, notes in the denied
// state in English fills %1 with "Notes" and %2 with "Automation", and its button opens the
// automation pane.
SchedulingPermissionGuidance guidance(SchedulingPermissionKind kind, SchedulingPermissionState state,
                                      AppLanguage language)
{
    using Action = SchedulingPermissionGuidance::Action;
    using T = PermissionText;
    const QString label = kindLabel(kind, language);
    // Shared by the writeOnly and denied cases, the two in which the user can change the answer in
    // the system settings.
    const Action settings{Action::Kind::openSystemSettings,
                          SchedulingPermissionKinds::systemSettingsURL(kind)};
    const QString openSettings = text(T::openSettings, language);
    SchedulingPermissionGuidance g;
    g.kind = kind;
    g.state = state;
    switch (state) {
    case SchedulingPermissionState::notDetermined:
        g.statusLabel = text(T::unchecked, language);
        g.message = text(T::notDeterminedMessage, language, {label});
        // The URL stays empty because only openSystemSettings uses it.
        g.action = {Action::Kind::request, {}};
        g.actionTitle = text(T::allow, language);
        // Saving stays possible before the user has been asked; only denied and restricted rule it
        // out.
        g.canAttemptSave = true;
        break;
    case SchedulingPermissionState::granted:
        // Message, action and button title stay at their defaults, since nothing is left for the
        // user to do.
        g.statusLabel = text(T::allowed, language);
        g.canAttemptSave = true;
        break;
    case SchedulingPermissionState::writeOnly:
        g.statusLabel = text(T::addOnly, language);
        g.message = text(T::addOnlyMessage, language, {label, paneLabel(kind, language)});
        g.action = settings;
        g.actionTitle = openSettings;
        // Adding is permitted in this state, so a save can still go ahead; the message concerns
        // only the choice of destination.
        g.canAttemptSave = true;
        break;
    case SchedulingPermissionState::denied:
        g.statusLabel = text(T::notAllowed, language);
        g.message = text(T::deniedMessage, language, {label, paneLabel(kind, language)});
        g.action = settings;
        g.actionTitle = openSettings;
        g.canAttemptSave = false;
        break;
    case SchedulingPermissionState::restricted:
        g.statusLabel = text(T::restricted, language);
        // No button is offered here: the message sends the user to an administrator instead of to
        // the settings.
        g.message = text(T::restrictedMessage, language, {label});
        g.canAttemptSave = false;
        break;
    case SchedulingPermissionState::unknown:
        g.statusLabel = text(T::unchecked, language);
        // Notes has its own text, without a placeholder, telling the user that the system asks at
        // the first save. That prompt depends on a save being attempted, so canAttemptSave must
        // stay true below.
        g.message = kind == SchedulingPermissionKind::notes ? text(T::notesUnknownMessage, language)
                                                            : text(T::unknownMessage, language, {label});
        g.action = {Action::Kind::request, {}};
        g.actionTitle = text(T::check, language);
        g.canAttemptSave = true;
        break;
    }
    return g;
}

} // namespace SchedulingPermissionPolicy

namespace SchedulingPermissionKinds {

QString label(SchedulingPermissionKind kind, AppLanguage language)
{
    return kindLabel(kind, language);
}

} // namespace SchedulingPermissionKinds
