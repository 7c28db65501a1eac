#include "Services/AppleNotesService.h"
#include "Services/EventKitService.h"
#include "Support/FakeNotesBackend.h"
#include "Support/FakeSchedulingBackend.h"
#include "Support/FakeUserDefaults.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Permissions/PermissionSetupSheet.h"
#include "Views/Shared/SettingsStatusBadge.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QStringList visibleTexts(const QWidget& root)
{
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&root) && !label->text().isEmpty()) {
            texts.append(label->text());
        }
    }
    for (const QPushButton* button : root.findChildren<QPushButton*>()) {
        if (button->isVisibleTo(&root)) {
            texts.append(button->text());
        }
    }
    for (const QGroupBox* box : root.findChildren<QGroupBox*>()) {
        if (box->isVisibleTo(&root)) {
            texts.append(box->title());
        }
    }
    for (const SettingsStatusBadge* badge : root.findChildren<SettingsStatusBadge*>()) {
        texts.append(badge->text());
    }
    return texts;
}

QPushButton* buttonNamed(const QWidget& root, const QString& text)
{
    for (QPushButton* button : root.findChildren<QPushButton*>()) {
        if (button->text() == text && button->isVisibleTo(&root)) {
            return button;
        }
    }
    return nullptr;
}

TEST(PermissionTextTest, TableIsInKeyOrder)
{
    EXPECT_TRUE(permissionTextsInKeyOrder());
}

TEST(AccessibilityPermissionHelpSheetTest, FollowsTheMonitorAndReportsChecksAndRestartFailures)
{
    bool trusted = false;
    AccessibilityPermissionMonitor monitor([&] { return trusted; }, false);
    AccessibilityPermissionHelpSheet::Actions actions;
    actions.restart = [] { return std::optional<QString>("the program file is gone"); };
    AccessibilityPermissionHelpSheet sheet(monitor, CodeSignatureKind::adHoc, "/opt/quorlin/bin/quorlin",
                                           AppLanguage::japanese, actions);
    QStringList texts = visibleTexts(sheet);
    EXPECT_TRUE(texts.contains("このQuorlinはまだ許可されていません"));
    EXPECT_TRUE(texts.contains("一覧ではオンなのに未許可のとき"));
    EXPECT_TRUE(texts.contains(
        "このビルドは作り直すたびに署名が変わるため、一覧に残っているのは古いビルドへの許可です。"));
    EXPECT_EQ(buttonNamed(sheet, "アクセシビリティ設定を開く"), nullptr) << "no such pane on this desktop";

    sheet.restart();
    EXPECT_TRUE(visibleTexts(sheet).contains("the program file is gone"));
    sheet.recheck();
    texts = visibleTexts(sheet);
    EXPECT_FALSE(texts.contains("the program file is gone"));
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) {
        return t.startsWith("確認しました（") && t.endsWith("）：未許可のままです");
    }));

    trusted = true;
    monitor.refresh(); // as the monitor's own timer would
    texts = visibleTexts(sheet);
    EXPECT_TRUE(texts.contains("このQuorlinは許可済みです"));
    EXPECT_FALSE(texts.contains("一覧ではオンなのに未許可のとき"));
    EXPECT_EQ(buttonNamed(sheet, "Quorlinを再起動"), nullptr) << "hidden with its box";

    AccessibilityPermissionHelpSheet unsigned_(monitor, CodeSignatureKind::unknown, "/opt/q",
                                               AppLanguage::japanese, {});
    trusted = false;
    monitor.refresh();
    EXPECT_FALSE(visibleTexts(unsigned_).contains(
        "このビルドは作り直すたびに署名が変わるため、一覧に残っているのは古いビルドへの許可です。"));
}

struct SetupFixture {
    FakeNotesBackend notesBackend;
    FakeSchedulingBackend scheduling;
    FakeUserDefaults defaults;
    AppleNotesService notes{notesBackend};
    EventKitService eventKit{scheduling, defaults};
    bool trusted = false;
    AccessibilityPermissionMonitor monitor{[this] { return trusted; }, false};
};

TEST(PermissionSetupSheetTest, EachCardProbesItsStoreWhileTheOthersWait)
{
    SetupFixture fixture;
    fixture.scheduling.states[SchedulingPermissionKind::calendar] = SchedulingPermissionState::notDetermined;
    fixture.scheduling.stateAfterRequest = SchedulingPermissionState::granted;
    fixture.notesBackend.accountsFailure = "the notes folder cannot be read";
    PermissionSetupSheet sheet(fixture.notes, fixture.eventKit, fixture.monitor, AppLanguage::japanese, {});
    EXPECT_TRUE(visibleTexts(sheet).contains("未設定"));

    sheet.request(PermissionSetupSheet::Target::notes);
    for (QPushButton* button : sheet.findChildren<QPushButton*>()) {
        if (button->text() != "閉じる") {
            EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        }
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.feedback().has_value(); }, 3000));
    EXPECT_EQ(sheet.feedback(), AppleNotesError{"the notes folder cannot be read"}.description());
    EXPECT_TRUE(visibleTexts(sheet).contains("未許可"));

    sheet.request(PermissionSetupSheet::Target::calendar);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.feedback().has_value(); }, 3000));
    EXPECT_EQ(sheet.feedback(), "カレンダーを利用できます。");
    for (QPushButton* button : sheet.findChildren<QPushButton*>()) {
        EXPECT_TRUE(button->isEnabled());
    }

    fixture.trusted = true;
    fixture.monitor.refresh();
    EXPECT_NE(buttonNamed(sheet, "設定を確認"), nullptr);
}

// Both sheets as the user sees them, in both languages, for a look.
TEST(PermissionSheetsPictureTest, BothSheetsInBothLanguages)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        SetupFixture fixture;
        fixture.scheduling.states[SchedulingPermissionKind::reminders] = SchedulingPermissionState::denied;
        PermissionSetupSheet setup(fixture.notes, fixture.eventKit, fixture.monitor, language, {});
        setup.request(PermissionSetupSheet::Target::reminders);
        ASSERT_TRUE(QTest::qWaitFor([&] { return setup.feedback().has_value(); }, 3000));
        setup.show();
        saveScreenshot(setup, "permission-setup-" + language.rawValue());

        AccessibilityPermissionHelpSheet::Actions actions;
        actions.restart = [] { return std::nullopt; };
        AccessibilityPermissionHelpSheet help(fixture.monitor, CodeSignatureKind::unknown,
                                              "/home/user/.local/bin/quorlin", language, actions);
        help.recheck();
        help.show();
        QTest::qWait(300); // the check line's fade-in
        saveScreenshot(help, "permission-help-" + language.rawValue());
    }
}

} // namespace
