#include "Core/SchedulingPermissionPolicy.h"

namespace SchedulingPermissionStates {

QString name(SchedulingPermissionState state)
{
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

QString label(SchedulingPermissionKind kind)
{
    switch (kind) {
    case SchedulingPermissionKind::calendar:
        return QStringLiteral("カレンダー");
    case SchedulingPermissionKind::reminders:
        return QStringLiteral("リマインダー");
    case SchedulingPermissionKind::notes:
        break;
    }
    return QStringLiteral("メモ");
}

} // namespace SchedulingPermissionKinds

namespace {
QString paneLabel(SchedulingPermissionKind kind)
{
    return kind == SchedulingPermissionKind::notes ? QStringLiteral("オートメーション")
                                                   : SchedulingPermissionKinds::label(kind);
}
} // namespace

namespace SchedulingPermissionPolicy {

SchedulingPermissionGuidance guidance(SchedulingPermissionKind kind, SchedulingPermissionState state)
{
    using Action = SchedulingPermissionGuidance::Action;
    const QString label = SchedulingPermissionKinds::label(kind);
    const Action settings{Action::Kind::openSystemSettings,
                          SchedulingPermissionKinds::systemSettingsURL(kind)};
    const QString openSettings = QStringLiteral("システム設定を開く");
    SchedulingPermissionGuidance g;
    g.kind = kind;
    g.state = state;
    switch (state) {
    case SchedulingPermissionState::notDetermined:
        g.statusLabel = QStringLiteral("未確認");
        g.message =
            label +
            QStringLiteral(
                "へのアクセスはまだ確認していません。「許可する」を押すと、macOSの確認が表示されます。");
        g.action = {Action::Kind::request, {}};
        g.actionTitle = QStringLiteral("許可する");
        g.canAttemptSave = true;
        break;
    case SchedulingPermissionState::granted:
        g.statusLabel = QStringLiteral("許可済み");
        g.canAttemptSave = true;
        break;
    case SchedulingPermissionState::writeOnly:
        g.statusLabel = QStringLiteral("追加のみ許可");
        g.message = label +
                    QStringLiteral("は「追加のみ」で許可されています。登録先を選ぶには、システム設定の［") +
                    paneLabel(kind) + QStringLiteral("］でQuorlinを「フルアクセス」にしてください。");
        g.action = settings;
        g.actionTitle = openSettings;
        g.canAttemptSave = true;
        break;
    case SchedulingPermissionState::denied:
        g.statusLabel = QStringLiteral("許可されていません");
        g.message =
            label +
            QStringLiteral(
                "へのアクセスが許可されていません。システム設定の［プライバシーとセキュリティ］＞［") +
            paneLabel(kind) + QStringLiteral("］でQuorlinをオンにしてください。");
        g.action = settings;
        g.actionTitle = openSettings;
        g.canAttemptSave = false;
        break;
    case SchedulingPermissionState::restricted:
        g.statusLabel = QStringLiteral("制限あり");
        g.message = QStringLiteral("このMacの管理設定で") + label +
                    QStringLiteral("の利用が制限されています。管理者に確認してください。");
        g.canAttemptSave = false;
        break;
    case SchedulingPermissionState::unknown:
        g.statusLabel = QStringLiteral("未確認");
        g.message = kind == SchedulingPermissionKind::notes
                        ? QStringLiteral("メモへの操作の許可は、最初に保存するときにmacOSが確認します。「確認"
                                         "する」を押すと今すぐ確認できます。")
                        : label + QStringLiteral("へのアクセスの状態を確認できませんでした。");
        g.action = {Action::Kind::request, {}};
        g.actionTitle = QStringLiteral("確認する");
        g.canAttemptSave = true;
        break;
    }
    return g;
}

} // namespace SchedulingPermissionPolicy
