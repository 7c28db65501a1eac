#include "Core/SchedulingPermissionPolicy.h"

#include <gtest/gtest.h>

namespace {

using GuidanceAction = SchedulingPermissionGuidance::Action;
using State = SchedulingPermissionState;
using PermissionKind = SchedulingPermissionKind;

TEST(SchedulingPermissionPolicyTest, EachStateGivesItsLabelActionAndSaveRule)
{
    struct Case {
        State state;
        QString label;
        GuidanceAction::Kind action;
        std::optional<QString> actionTitle;
        bool canSave;
        bool hasMessage;
    } cases[] = {
        {State::notDetermined, "未確認", GuidanceAction::Kind::request, "許可する", true, true},
        {State::granted, "許可済み", GuidanceAction::Kind::none, std::nullopt, true, false},
        {State::writeOnly, "追加のみ許可", GuidanceAction::Kind::openSystemSettings, "システム設定を開く",
         true, true},
        {State::denied, "許可されていません", GuidanceAction::Kind::openSystemSettings, "システム設定を開く",
         false, true},
        {State::restricted, "制限あり", GuidanceAction::Kind::none, std::nullopt, false, true},
        {State::unknown, "未確認", GuidanceAction::Kind::request, "確認する", true, true},
    };
    for (const PermissionKind kind :
         {PermissionKind::calendar, PermissionKind::reminders, PermissionKind::notes}) {
        for (const Case& c : cases) {
            const SchedulingPermissionGuidance g = SchedulingPermissionPolicy::guidance(kind, c.state);
            SCOPED_TRACE(SchedulingPermissionStates::name(c.state).toStdString() + " " +
                         toRaw(kind).toStdString());
            EXPECT_EQ(g.kind, kind);
            EXPECT_EQ(g.state, c.state);
            EXPECT_EQ(g.statusLabel, c.label);
            EXPECT_EQ(g.action.kind, c.action);
            EXPECT_EQ(g.actionTitle, c.actionTitle);
            EXPECT_EQ(g.canAttemptSave, c.canSave);
            EXPECT_EQ(g.message.has_value(), c.hasMessage);
            if (c.action == GuidanceAction::Kind::openSystemSettings) {
                EXPECT_EQ(g.action.url, SchedulingPermissionKinds::systemSettingsURL(kind));
            }
            EXPECT_EQ(g, SchedulingPermissionPolicy::guidance(kind, c.state));
        }
    }
}

TEST(SchedulingPermissionPolicyTest, MessagesNameTheKindAndItsPane)
{
    const auto message = [](PermissionKind kind, State state) {
        return SchedulingPermissionPolicy::guidance(kind, state).message.value_or("");
    };
    EXPECT_EQ(message(PermissionKind::notes, State::denied),
              "メモへのアクセスが許可されていません。システム設定の［プライバシーとセキュリティ］＞［オートメ"
              "ーション］でQuorlinをオンにしてください。");
    EXPECT_EQ(message(PermissionKind::calendar, State::writeOnly),
              "カレンダーは「追加のみ」で許可されています。登録先を選ぶには、システム設定の［カレンダー］でQu"
              "orlinを「フルアクセス」にしてください。");
    EXPECT_EQ(
        message(PermissionKind::reminders, State::notDetermined),
        "リマインダーへのアクセスはまだ確認していません。「許可する」を押すと、macOSの確認が表示されます。");
    EXPECT_EQ(message(PermissionKind::reminders, State::restricted),
              "このMacの管理設定でリマインダーの利用が制限されています。管理者に確認してください。");
    EXPECT_EQ(message(PermissionKind::calendar, State::unknown),
              "カレンダーへのアクセスの状態を確認できませんでした。");
    EXPECT_EQ(message(PermissionKind::notes, State::unknown),
              "メモへの操作の許可は、最初に保存するときにmacOSが確認し"
              "ます。「確認する」を押すと今すぐ確認できます。");
}

TEST(SchedulingPermissionPolicyTest, EnglishGuidanceHasNoJapaneseLeft)
{
    for (const PermissionKind kind :
         {PermissionKind::calendar, PermissionKind::reminders, PermissionKind::notes}) {
        for (const State state : {State::notDetermined, State::granted, State::writeOnly, State::denied,
                                  State::restricted, State::unknown}) {
            const SchedulingPermissionGuidance g =
                SchedulingPermissionPolicy::guidance(kind, state, AppLanguage::english);
            const QString all = g.statusLabel + g.message.value_or("") + g.actionTitle.value_or("");
            for (const QChar c : all) {
                EXPECT_LT(c.unicode(), 0x3000) << all.toStdString();
            }
        }
    }
    EXPECT_EQ(SchedulingPermissionPolicy::guidance(PermissionKind::notes, State::denied, AppLanguage::english)
                  .message,
              "Access to Notes isn't allowed. Turn Quorlin on under Privacy & Security > Automation in the "
              "system settings.");
}

TEST(SchedulingPermissionPolicyTest, KindsReadExactRawValuesAndLinkTheirPanes)
{
    EXPECT_EQ(fromRaw<PermissionKind>("reminders"), PermissionKind::reminders);
    EXPECT_EQ(fromRaw<PermissionKind>("Calendar"), std::nullopt);
    EXPECT_EQ(SchedulingPermissionKinds::systemSettingsURL(PermissionKind::notes).toString(),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_Automation");
}

} // namespace
