/*
 * Runs the composed application on fake services and a temporary home, and checks how the settings
 * window, the first-run tutorial, the guide page and the launcher panel hand over to one another.
 * Tests act through real widgets, let queued events run with settle(), and then read the resulting
 * pages, sheets and stored settings. Whether setup is recorded as completed decides if showing the
 * window presents the tutorial, so the tests that don't want it set that flag before the first
 * show.
 */
#include "App/AppComposition.h"
#include "App/LauncherPanel.h"
#include "App/LauncherPanelController.h"
#include "App/SettingsWindowController.h"
#include "Models/AppSettings.h"
#include "Support/Eventually.h"
#include "Support/FakeAppEnvironment.h"
#include "Support/TemporaryHome.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Launcher/LauncherView.h"
#include "Views/Onboarding/FirstRunTutorialSheet.h"
#include "Views/Onboarding/GuideSettingsView.h"
#include "Views/Onboarding/OnboardingText.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shared/SettingsStatusBadge.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// Members are destroyed in reverse order of declaration, so the composition goes first, while the
// environment and the fakes it was built on still exist. Keep m_composition last.
class FirstRunTutorialWindowTest : public TemporaryHomeTest {
protected:
    void SetUp() override
    {
        // The fakes are adjusted before the environment and the composition are built from them,
        // so the application sees these values from its start.
        m_fakes.motion->reduced = true;
        // Removing the entry, rather than storing a refusal, stands for a permission that was
        // never asked. The guide page then shows reminders as “未確認” with a pending badge.
        m_fakes.scheduling->states.erase(SchedulingPermissionKind::reminders);
        m_environment = m_fakes.environment(m_home.dataFolder());
        m_composition = std::make_unique<AppComposition>(m_environment);
    }

    SettingsView& view() { return *m_composition->settingsWindow().view(); }
    // The cast gives null both when there is no sheet and when the sheet is of another type. Tests
    // that expect no sheet therefore check view().tutorialSheet() itself.
    FirstRunTutorialSheet* sheet() { return qobject_cast<FirstRunTutorialSheet*>(view().tutorialSheet()); }
    // Lets the window's queued steps run.
    static void settle()
    {
        // Handling one event can queue another, so a single pass may stop halfway through a chain.
        // The count is fixed, and a change that needs real time to pass has to be polled for
        // instead.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    FakeAppEnvironment m_fakes;
    AppEnvironment m_environment;
    std::unique_ptr<AppComposition> m_composition;
};

TEST_F(FirstRunTutorialWindowTest, AFirstShowingPresentsTheTutorialAndItsEndRecordsItAndOpensTheLauncher)
{
    SettingsWindowController& window = m_composition->settingsWindow();
    window.show();
    settle();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(sheet()->isVisible());
    EXPECT_EQ(sheet()->parentWidget(), window.window());
    // Window modality limits the block to the settings window the sheet belongs to, leaving the
    // application's other windows usable.
    EXPECT_EQ(sheet()->windowModality(), Qt::WindowModal);
    // Showing the window again brings the same sheet forward rather than a second one.
    FirstRunTutorialSheet* first = sheet();
    window.show();
    settle();
    EXPECT_EQ(sheet(), first);

    sheet()->goTo(FirstRunTutorialStep::permissions);
    // One click on the permissions step has four effects checked below: the sheet goes away,
    // completion is recorded, the settings window hides and the launcher appears.
    sheet()->tryButton()->click();
    settle();
    EXPECT_EQ(view().tutorialSheet(), nullptr);
    EXPECT_TRUE(m_composition->settings().initialSetupCompleted());
    // Reads the stored value as well as the settings object, so a flag that changed in memory
    // without being written would fail here.
    EXPECT_TRUE(m_fakes.defaults->object(AppSettings::initialSetupCompletedKey).toBool());
    EXPECT_FALSE(window.window()->isVisible());
    EXPECT_TRUE(m_composition->launcherPanel().isVisible());

    // Set up once: the window comes back without it.
    window.show();
    settle();
    EXPECT_EQ(view().tutorialSheet(), nullptr);
}

TEST_F(FirstRunTutorialWindowTest, GuidePageShowsTheTutorialAgainAndLeadsToTheSettingsItNames)
{
    m_composition->settings().setInitialSetupCompleted(true);
    SettingsWindowController& window = m_composition->settingsWindow();
    window.show();
    // Starts from the history category so that the later check for the basic category proves the
    // hot key button switched it.
    view().selectCategory(SettingsCategory::history);
    view().selectPage(SettingsPage::guide);
    auto* guide = view().currentPage()->findChild<GuideSettingsView*>();
    ASSERT_NE(guide, nullptr);
    // Calendars granted, reminders never asked; the fake X server offers key sending.
    const QList<SettingsStatusBadge*> badges = guide->badges();
    ASSERT_EQ(badges.size(), 3);
    EXPECT_EQ(badges[0]->text(), "カレンダー：許可済み");
    EXPECT_EQ(badges[0]->state(), SettingsStatusBadge::State::done);
    EXPECT_EQ(badges[1]->text(), "リマインダー：未確認");
    EXPECT_EQ(badges[1]->state(), SettingsStatusBadge::State::pending);
    EXPECT_EQ(badges[2]->text(), "キー操作：許可済み");
    EXPECT_EQ(badges[2]->state(), SettingsStatusBadge::State::done);
    m_fakes.trust->trusted = false;
    // Nothing tells the page that trust changed, so the test polls until the existing badge picks
    // it up by itself.
    EXPECT_TRUE(eventually([&] { return badges[2]->text() == "キー操作：未許可"; }))
        << badges[2]->text().toStdString();

    const QList<QLabel*> titles = guide->findChildren<QLabel*>("guide-release-title");
    // The list runs from the current release downwards. Adding one entry at the top makes the
    // count 18 and moves v0.25.4 from index 11 to 12, so both expectations change together.
    ASSERT_EQ(titles.size(), 17);
    EXPECT_TRUE(titles[0]->text().startsWith("v") && titles[0]->text().endsWith("（現在）"));
    EXPECT_EQ(titles[11]->text(), "v0.25.4");

    guide->button("guide-show-tutorial")->click();
    settle();
    ASSERT_NE(sheet(), nullptr);
    // Reopened from the guide, the tutorial begins at its launch step even though setup is already
    // completed.
    EXPECT_EQ(sheet()->selectedStep(), FirstRunTutorialStep::launch);
    sheet()->skipButton()->click();
    settle();

    window.show();
    view().selectPage(SettingsPage::guide);
    // The guide is looked up again after each page change, so no pointer kept from an earlier
    // visit is used.
    guide = view().currentPage()->findChild<GuideSettingsView*>();
    guide->button("guide-change-hotkey")->click();
    settle();
    EXPECT_EQ(view().selectedPage(), SettingsPage::settings);
    EXPECT_EQ(view().selectedCategory(), SettingsCategory::basic);
    // The keyboard is on the hot key's choice the button names, not on the page's tabs.
    QWidget* choice = view().currentPage()->findChild<QWidget*>("settings-hot-key");
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(window.window()->focusWidget(), choice);

    view().selectPage(SettingsPage::guide);
    view().currentPage()->findChild<GuideSettingsView*>()->button("guide-set-destinations")->click();
    settle();
    EXPECT_EQ(view().selectedPage(), SettingsPage::scheduling);
    view().selectPage(SettingsPage::guide);
    view().currentPage()->findChild<GuideSettingsView*>()->button("guide-make-command")->click();
    settle();
    EXPECT_EQ(view().selectedPage(), SettingsPage::commands);
}

// The permission sheets, from the tutorial's end or the settings page, are sheets of the settings
// window: they block that window only, so the launcher panel opened meanwhile takes what is typed.
TEST_F(FirstRunTutorialWindowTest, ThePermissionSheetsBlockTheSettingsWindowOnlyAndThePanelTakesTheKeys)
{
    m_composition->settings().setInitialSetupCompleted(true);
    SettingsWindowController& window = m_composition->settingsWindow();
    window.show();
    settle();
    // Looks through the top-level widgets because a dialog with a parent is still a window of its
    // own. The result is null when no dialog is visible, which the ASSERT in the loop catches.
    const auto openSheet = [] {
        QDialog* found = nullptr;
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(shown); dialog && dialog->isVisible()) {
                found = dialog;
            }
        }
        return found;
    };
    // Both routes to the permission help go through the same checks. Each call has to return while
    // its sheet is still open, or the loop could not go on to use the launcher.
    const auto open = std::array<std::function<void()>, 2>{
        [&] { view().showPermissionSetup(); },
        [&] {
            view().selectPage(SettingsPage::settings);
            view().currentPage()->findChild<QPushButton*>("settings-permission-help")->click();
        },
    };
    for (const auto& opening : open) {
        opening();
        settle();
        QPointer<QDialog> sheet = openSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        EXPECT_EQ(sheet->parentWidget()->window(), window.window());

        LauncherPanelController& launcher = m_composition->launcherPanel();
        launcher.show();
        settle();
        LauncherSearchField* field = launcher.view()->searchField();
        ASSERT_NE(field, nullptr);
        // The panel is reused in the second round, so text left from the first would give
        // “calccalc”.
        field->clear();
        field->setFocus();
        for (const char key : QByteArray("calc")) {
            // Keys go to the native window handle rather than straight to the field, so they pass
            // through Qt's modality and focus handling. A sheet that blocked the whole application
            // would swallow them.
            QTest::keyClick(field->window()->windowHandle(), key);
        }
        EXPECT_EQ(field->toPlainText(), "calc");
        EXPECT_TRUE(sheet->isVisible());
        launcher.hide();
        sheet->reject();
        // The pointer turns null when the dialog is destroyed, not when it closes. qWaitFor also
        // delivers deferred deletions, which plain processEvents calls can leave pending, and the
        // next round must not find the old sheet.
        EXPECT_TRUE(QTest::qWaitFor([&sheet] { return sheet.isNull(); }, 5000));
        window.show();
        settle();
    }
}

} // namespace
