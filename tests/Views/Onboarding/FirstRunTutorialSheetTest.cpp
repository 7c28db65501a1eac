/*
 * These tests drive the onboarding sheet the way a user does, with clicks, Return, Space and
 * direct jumps, and read back its step, buttons, marks and the animated examples inside the
 * current step. Each test builds its own sheet from the fixture's settings and callbacks, so the
 * stored hot key, the language and the desktop's shortcut table can be set before the sheet exists
 * or changed under it. Later tests measure the laid-out widgets in each language and on several
 * screen sizes, and save pictures. The screen size and the application palette are process-wide
 * overrides, so a test that changes them holds a guard that puts them back.
 */
#include "Views/Onboarding/FirstRunTutorialSheet.h"
#include "Models/AppSettings.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TestPalettes.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Launcher/LauncherFilterChip.h"
#include "Views/Launcher/LauncherKindFilterBar.h"
#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Onboarding/TutorialCommandDemo.h"
#include "Views/Onboarding/TutorialFilterDemo.h"
#include "Views/Onboarding/TutorialHotKeyConflictNote.h"
#include "Views/Onboarding/TutorialHotKeyDemo.h"
#include "Views/Onboarding/TutorialLauncherDemo.h"
#include "Views/Onboarding/TutorialStepPreview.h"
#include "Views/Onboarding/TutorialStepRow.h"
#include "Views/Shared/DrawnLayout.h"
#include "Views/Shared/ScreenFittedSheet.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds what a sheet under test refers to. The callbacks from services() capture the fixture, so a
// sheet must not outlive it; a sheet that is local to a test body is gone before the members are.
class FirstRunTutorialSheetTest : public ::testing::Test {
protected:
    // With still set, the examples stand at their last frame, which keeps measurements and
    // pictures steady. Tests about playing or restarting pass false.
    OnboardingServices services(bool still = true)
    {
        OnboardingServices result;
        result.reducesMotion = [still] { return still; };
        // The lambda reads the member when it is called, not when the services are built, so a
        // test can replace the table while a sheet is open and the next look sees the new one.
        result.symbolicHotKeys = [this] { return m_symbolicHotKeys; };
        result.openKeyboardSettings = [this] { ++m_keyboardSettingsOpened; };
        return result;
    }

    // With every shortcut of the desktop off.
    static QVariantMap nothingBound()
    {
        QVariantMap table;
        // The entries are present and switched off rather than left out: an empty table means the
        // desktop's defaults, and those do bind some of the keys on offer.
        for (const char* id : {"60", "61", "64", "65"}) {
            table.insert(QString::fromLatin1(id), QVariantMap{{"enabled", false}});
        }
        return table;
    }

    // Must stay declared before m_settings, which is constructed from it; members are built in
    // declaration order.
    FakeUserDefaults m_defaults;
    AppSettings m_settings{m_defaults};
    // Starts with nothing bound so that no clash note appears by accident. Tests that want a clash
    // assign an empty map.
    QVariantMap m_symbolicHotKeys = nothingBound();
    int m_keyboardSettingsOpened = 0;
};

TEST_F(FirstRunTutorialSheetTest, FirstAndLastStepsShowTheirCounterProgressMarksAndButtons)
{
    // On a screen with room for it the sheet takes its own size; a small screen is the layout walk's.
    ScreenFittedSheet::setFreeAreaForTests(QSize(1440, 860));
    // The free area is static state, so without the guard a later test would inherit this screen
    // size. The guard also runs when an ASSERT leaves the test early.
    const auto screenBack = qScopeGuard([] { ScreenFittedSheet::setFreeAreaForTests(std::nullopt); });
    FirstRunTutorialSheet sheet(m_settings, services());
    sheet.show();
    EXPECT_EQ(sheet.size(), QSize(900, 660));
    EXPECT_EQ(sheet.selectedStep(), FirstRunTutorialStep::launch);
    EXPECT_EQ(sheet.counterText(), "1 / 7");
    // The step being shown already counts as progress: the first gives 1/7 rather than 0, and the
    // last gives a full 1.0.
    EXPECT_NEAR(sheet.progress(), 1.0 / 7, 1e-9);
    // isVisible() is true only once the window itself is shown, so these button checks depend on
    // show() having been called above.
    EXPECT_TRUE(sheet.skipButton()->isVisible());
    EXPECT_FALSE(sheet.backButton()->isVisible());
    EXPECT_TRUE(sheet.nextButton()->isVisible());
    EXPECT_FALSE(sheet.tryButton()->isVisible());
    EXPECT_EQ(sheet.stepRow(FirstRunTutorialStep::launch)->mark(), TutorialStepRow::Mark::current);
    EXPECT_EQ(sheet.stepRow(FirstRunTutorialStep::find)->mark(), TutorialStepRow::Mark::upcoming);

    sheet.goTo(FirstRunTutorialStep::permissions);
    EXPECT_EQ(sheet.counterText(), "7 / 7");
    EXPECT_NEAR(sheet.progress(), 1.0, 1e-9);
    EXPECT_FALSE(sheet.skipButton()->isVisible());
    EXPECT_TRUE(sheet.backButton()->isVisible());
    EXPECT_TRUE(sheet.permissionsButton()->isVisible());
    EXPECT_TRUE(sheet.tryButton()->isVisible());
    EXPECT_FALSE(sheet.nextButton()->isVisible());
    // The jump went from step one straight to step seven, so this step was never opened. It still
    // counts as passed: a mark follows the row's position before the current step, not a visit.
    EXPECT_EQ(sheet.stepRow(FirstRunTutorialStep::files)->mark(), TutorialStepRow::Mark::passed);
}

TEST_F(FirstRunTutorialSheetTest, ReturnStepsToTheEndAndFinishesWithTheLauncherWhileEscapeDoesNothing)
{
    FirstRunTutorialSheet sheet(m_settings, services());
    QSignalSpy finished(&sheet, &FirstRunTutorialSheet::finishRequested);
    sheet.show();
    sheet.activateWindow();
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_TRUE(sheet.isVisible());
    // Six presses lead from step one to step seven. The enum starts at zero, so the first press
    // gives value 1, and 1 + 1 matches step 2.
    for (int step = 2; step <= 7; ++step) {
        QTest::keyClick(&sheet, Qt::Key_Return);
        EXPECT_EQ(int(sheet.selectedStep()) + 1, step);
    }
    // Reaching the last step must not finish by itself; it takes a seventh press, made while that
    // step is showing.
    EXPECT_TRUE(finished.isEmpty());
    QTest::keyClick(&sheet, Qt::Key_Return);
    ASSERT_EQ(finished.size(), 1);
    // The signal's flag is true when the user asks for the permissions and false when they go on
    // to the launcher. Return on the last step therefore acts like the try button.
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    // The sheet does not close itself or record anything: the window does.
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(m_settings.initialSetupCompleted());
}

// Space presses whatever has the keyboard: through every step it stays on the main button, so the
// last press is "使ってみる" (not a sidebar row that sends the user back to the first step).
TEST_F(FirstRunTutorialSheetTest, SpaceWalksToTheEndAndPressesTryIt)
{
    FirstRunTutorialSheet sheet(m_settings, services());
    QSignalSpy finished(&sheet, &FirstRunTutorialSheet::finishRequested);
    sheet.show();
    sheet.activateWindow();
    // Keyboard focus is only settled in an active window, so the walk stops here if the window
    // never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    for (int step = 2; step <= 7; ++step) {
        // The focus widget is looked up again on each pass, and the key goes to whatever holds it.
        // Sending the key straight to the next button would hide a step that loses the focus or
        // hands it to a sidebar row.
        ASSERT_NE(sheet.focusWidget(), nullptr);
        QTest::keyClick(sheet.focusWidget(), Qt::Key_Space);
        EXPECT_EQ(int(sheet.selectedStep()) + 1, step);
    }
    // The next button is hidden on the last step, so the focus has to move to the button that
    // takes its place.
    EXPECT_EQ(sheet.focusWidget(), sheet.tryButton());
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Space);
    // Had the press landed on a sidebar row, the step would have changed; staying here with one
    // signal shows that it hit the finishing button.
    EXPECT_EQ(sheet.selectedStep(), FirstRunTutorialStep::permissions);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());

    // Back with Space keeps the keyboard on "back" while it stays, and hands it on when it hides.
    sheet.goTo(FirstRunTutorialStep::find);
    // The test starts from the second step because one press back then reaches the first, where
    // the back button hides while it holds the focus.
    sheet.backButton()->setFocus();
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Space);
    EXPECT_EQ(sheet.selectedStep(), FirstRunTutorialStep::launch);
    EXPECT_EQ(sheet.focusWidget(), sheet.nextButton());
}

// All three buttons share one signal, and only its flag tells them apart. The sheet stays open
// after emitting, so one sheet can serve all three presses in turn.
TEST_F(FirstRunTutorialSheetTest, EachFinishingButtonSaysHowToGoOn)
{
    FirstRunTutorialSheet sheet(m_settings, services());
    QSignalSpy finished(&sheet, &FirstRunTutorialSheet::finishRequested);
    sheet.show();
    sheet.goTo(FirstRunTutorialStep::commands);
    sheet.skipButton()->click();
    // Skip is offered before the last step, while the other two buttons belong to the last one,
    // hence the jump between the presses.
    sheet.goTo(FirstRunTutorialStep::permissions);
    sheet.permissionsButton()->click();
    sheet.tryButton()->click();
    ASSERT_EQ(finished.size(), 3);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(finished.at(1).at(0).toBool());
    EXPECT_FALSE(finished.at(2).at(0).toBool());
}

TEST_F(FirstRunTutorialSheetTest, RowsJumpEitherWayAndTheSectionStartsAfresh)
{
    // Motion is allowed here because the test looks at whether examples are playing and where a
    // new one begins.
    FirstRunTutorialSheet sheet(m_settings, services(false));
    sheet.show();
    sheet.stepRow(FirstRunTutorialStep::files)->click();
    EXPECT_EQ(sheet.selectedStep(), FirstRunTutorialStep::files);
    EXPECT_TRUE(sheet.movingForward());
    // The address is kept to detect a rebuild: a section built again for the same step would
    // restart its example under the user's eyes.
    QWidget* section = sheet.stepSection();
    // The selected row changes nothing, not even the section.
    sheet.stepRow(FirstRunTutorialStep::files)->click();
    EXPECT_EQ(sheet.stepSection(), section);
    sheet.stepRow(FirstRunTutorialStep::find)->click();
    EXPECT_FALSE(sheet.movingForward());
    // Going backwards does not clear the marks of steps that still lie before the current one.
    EXPECT_EQ(sheet.stepRow(FirstRunTutorialStep::launch)->mark(), TutorialStepRow::Mark::passed);
    // Leaving a step ends its example; coming back plays a new one from the beginning.
    QPointer<TutorialLauncherDemo> demo = sheet.stepSection()->findChild<TutorialLauncherDemo*>();
    // The QPointer turns null when the example is destroyed, which a raw pointer could not show
    // without being read after deletion.
    ASSERT_NE(demo, nullptr);
    EXPECT_TRUE(demo->isLooping());
    sheet.move(1);
    // The test runs no event loop between the move and this check, so the old section has to be
    // destroyed during the move itself. A deleteLater() still waiting for the loop would fail
    // here.
    EXPECT_TRUE(demo.isNull());
    sheet.move(-1);
    auto* again = sheet.stepSection()->findChild<TutorialLauncherDemo*>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isLooping());
    // No time has passed for the animation to advance, so a fresh example has no results yet. A
    // count above zero would mean that old progress was carried over.
    EXPECT_EQ(again->shownResults(), 0);
}

// Users who switch animations off still need to see the outcome, so each example must show its
// finished state from the start, not its empty first frame.
TEST_F(FirstRunTutorialSheetTest, WithAnimationsOffEveryExampleStandsStillAtItsEnd)
{
    FirstRunTutorialSheet sheet(m_settings, services(true));
    sheet.show();
    auto* hotKey = sheet.stepSection()->findChild<TutorialHotKeyDemo*>();
    ASSERT_NE(hotKey, nullptr);
    EXPECT_TRUE(hotKey->showsBar());
    // The end state is the one after the key press: the bar is open and the key is already
    // released.
    EXPECT_FALSE(hotKey->isPressed());
    EXPECT_FALSE(hotKey->isLooping());

    sheet.goTo(FirstRunTutorialStep::find);
    auto* launcher = sheet.stepSection()->findChild<TutorialLauncherDemo*>();
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->typed(), 1);
    EXPECT_EQ(launcher->shownResults(), 3);
    EXPECT_FALSE(launcher->isLooping());

    sheet.goTo(FirstRunTutorialStep::filter);
    auto* filter = sheet.stepSection()->findChild<TutorialFilterDemo*>();
    ASSERT_NE(filter, nullptr);
    // The filter example ends with every kind switched on again, so its resting picture shows the
    // full bar.
    EXPECT_EQ(filter->filter(), LauncherKindFilter::everything());
    EXPECT_FALSE(filter->isLooping());

    sheet.goTo(FirstRunTutorialStep::commands);
    auto* command = sheet.stepSection()->findChild<TutorialCommandDemo*>();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->done(), 3);
    // Marks are counted from zero, so with three commands done index 2 is the latest. It rests
    // enlarged at 1.2 while the earlier ones are back at 1.0.
    EXPECT_DOUBLE_EQ(command->markScale(2), 1.2);
    EXPECT_DOUBLE_EQ(command->markScale(1), 1.0);

    sheet.goTo(FirstRunTutorialStep::permissions);
    auto* badge = sheet.stepSection()->findChild<TutorialReadyBadge*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isShown());
}

TEST_F(FirstRunTutorialSheetTest, FilterChipsSwitchTheirRowsAtOnce)
{
    // The example is built on its own, without a sheet, and its callback reports that motion is
    // allowed. The clicks below therefore act on an example that is playing.
    TutorialFilterDemo demo(QStringLiteral("report"), TutorialStepPreview::filterRows(AppLanguage::japanese),
                            AppLanguage::japanese, [] { return false; });
    demo.resize(500, demo.sizeHint().height());
    demo.show();
    EXPECT_TRUE(demo.isLooping());
    LauncherFilterChip* file = demo.filterBar()->kindChip(LauncherFilterKind::file);
    // Taken before the click as the reference place; the tag chip shows whether the bar shifted
    // when another chip changed.
    const QRect tagPlace = demo.filterBar()->tagChip()->geometry();
    QTest::mouseClick(file, Qt::LeftButton);
    EXPECT_EQ(demo.filter().enabled.count(LauncherFilterKind::file), 0u);
    EXPECT_FALSE(file->isActive());
    // A chip going off keeps its width: the chips after it stay where they were.
    QCoreApplication::processEvents();
    // Qt puts a relayout off to the event loop. Without processing events first, this would
    // compare the old geometry with itself and pass even if the chips had moved.
    EXPECT_EQ(demo.filterBar()->tagChip()->geometry(), tagPlace);
    saveScreenshot(demo, QStringLiteral("tutorial-filter-file-off"));
    QTest::mouseClick(file, Qt::LeftButton);
    // A second click must undo the first exactly, leaving the same filter as an untouched bar.
    EXPECT_EQ(demo.filter(), LauncherKindFilter::everything());
    EXPECT_TRUE(file->isActive());
    // The menus choose nothing here.
    demo.filterBar()->fileTypeMenu()->actions().first()->trigger();
    demo.filterBar()->tagMenu();
    EXPECT_EQ(demo.filter(), LauncherKindFilter::everything());
    EXPECT_FALSE(demo.filterBar()->fileTypeChip()->isActive());
}

// The tutorial teaches the chips the launcher shows: the same bar, chip for chip, in the same words,
// 30 high under the field, its chips lined up with the card's content. Where the card has room they
// are set out as in the launcher; on the small screen's card they close up, every word whole.
TEST_F(FirstRunTutorialSheetTest, FilterDemonstrationShowsTheLaunchersChipBar)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        // This bar is the reference and is never shown, so only its texts, spacing and size hints
        // are compared, not its geometry.
        LauncherKindFilterBar launcher;
        launcher.setFilter(LauncherKindFilter::everything(), language);
        // The first width has room for the launcher's own spacing; the second stands for the small
        // screen's card, where the gaps may shrink but the words may not.
        for (const int width : {560, 452}) {
            SCOPED_TRACE(language.rawValue().toStdString() + " " + std::to_string(width));
            TutorialFilterDemo demo(QStringLiteral("report"), TutorialStepPreview::filterRows(language),
                                    language, [] { return true; });
            demo.resize(width, demo.sizeHint().height());
            demo.show();
            const auto* bar = demo.findChild<LauncherKindFilterBar*>();
            ASSERT_NE(bar, nullptr);
            // Puts text and tooltip into one string per kind, so one comparison covers both. The
            // list follows allLauncherFilterKinds(), so it does not prove the order on screen; the
            // file type and tag chips add their text alone.
            const auto chips = [](const LauncherKindFilterBar& shown) {
                QStringList texts;
                for (const LauncherFilterKind kind : allLauncherFilterKinds()) {
                    texts << shown.kindChip(kind)->text() + "/" + shown.kindChip(kind)->toolTip();
                }
                return texts << shown.fileTypeChip()->text() << shown.tagChip()->text();
            };
            EXPECT_EQ(chips(*bar), chips(launcher));
            const int inset = OnboardingStyle::cardInset;
            // The chip is nested inside the bar, so its own x is not relative to the card; mapTo()
            // gives the distance from the card's edge.
            EXPECT_EQ(bar->kindChip(LauncherFilterKind::website)->mapTo(&demo, QPoint(0, 0)).x(), inset);
            EXPECT_EQ(bar->geometry().top(), inset + TutorialLauncherDemo::fieldHeight + 6);
            EXPECT_EQ(bar->height(), 30);
            // The bar's minimum has to match its current spacing. A larger one would push the card
            // wider than the small screen allows, and a smaller one would let a layout cut the
            // last chip.
            EXPECT_EQ(bar->minimumSizeHint().width(), bar->widthNeeded(bar->spacing()));
            const LauncherFilterChip* tag = bar->tagChip();
            // Mapping the point at x = width() gives the edge just past the chip's last pixel. On
            // the 452 wide card that edge may be at most 448.
            EXPECT_LE(tag->mapTo(&demo, QPoint(tag->width(), 0)).x(), width - 4);
            EXPECT_EQ(tag->width(), tag->sizeHint().width());
            // The launcher's spacing is only required where there is room for it; the narrow card
            // closes up on purpose.
            if (width == 560) {
                EXPECT_EQ(bar->spacing().gap, launcher.spacing().gap);
                EXPECT_EQ(tag->width(), launcher.tagChip()->sizeHint().width());
            }
        }
    }
}

TEST_F(FirstRunTutorialSheetTest, HotKeyChoicesChangeTheRealKeyAndTheDemonstrationFollows)
{
    // Set before the sheet is built, so that the click on the other choice below is a real change.
    m_settings.setHotKey(AppSettings::HotKeyChoice::commandSpace);
    FirstRunTutorialSheet sheet(m_settings, services(false));
    sheet.show();
    auto* demo = sheet.stepSection()->findChild<TutorialHotKeyDemo*>();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->hotKeyTitle(), "⌘ Space");
    // The choices are found by object name, a fixed prefix followed by the name of the key choice.
    // Renaming either breaks these lookups.
    auto* option = sheet.stepSection()->findChild<QAbstractButton*>("tutorial-hotkey-optionSpace");
    auto* command = sheet.stepSection()->findChild<QAbstractButton*>("tutorial-hotkey-commandSpace");
    ASSERT_TRUE(option && command);
    EXPECT_TRUE(command->isChecked());
    option->click();
    EXPECT_EQ(m_settings.hotKey(), AppSettings::HotKeyChoice::optionSpace);
    // Reads the store beneath the settings object, to show that the choice is written through and
    // not only held in memory.
    EXPECT_EQ(m_defaults.object("hotKey").toString(), "optionSpace");
    EXPECT_EQ(demo->hotKeyTitle(), "⌥ Space");
    EXPECT_TRUE(option->isChecked());
    EXPECT_FALSE(command->isChecked());
    // The same demonstration keeps running.
    EXPECT_EQ(sheet.stepSection()->findChild<TutorialHotKeyDemo*>(), demo);
    // The example takes up the new key in place. Rebuilding the section would also show the right
    // title, but would start the animation again.
    EXPECT_TRUE(demo->isLooping());
}

// The chosen key pressed again, by a click or by Space, keeps its highlight and the key.
TEST_F(FirstRunTutorialSheetTest, PressingTheChosenKeyAgainKeepsItsHighlight)
{
    m_settings.setHotKey(AppSettings::HotKeyChoice::optionSpace);
    FirstRunTutorialSheet sheet(m_settings, services(true));
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    auto* option = sheet.stepSection()->findChild<QAbstractButton*>("tutorial-hotkey-optionSpace");
    auto* command = sheet.stepSection()->findChild<QAbstractButton*>("tutorial-hotkey-commandSpace");
    ASSERT_TRUE(option && command);
    ASSERT_TRUE(option->isChecked());

    // A checkable Qt button switches itself off when clicked again unless something holds it. Here
    // that would leave no choice highlighted although the setting still has one.
    QTest::mouseClick(option, Qt::LeftButton, {}, option->rect().center());
    EXPECT_TRUE(option->isChecked()) << "a click";
    EXPECT_EQ(m_settings.hotKey(), AppSettings::HotKeyChoice::optionSpace);

    option->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(option->hasFocus());
    QTest::keyClick(option, Qt::Key_Space);
    EXPECT_TRUE(option->isChecked()) << "the Space key";
    // Checked on the other button too: the highlight must neither vanish nor move across when the
    // chosen key is pressed again.
    EXPECT_FALSE(command->isChecked());

    // Another choice by Space moves the highlight, and the first press on it takes it.
    command->setFocus(Qt::TabFocusReason);
    QTest::keyClick(command, Qt::Key_Space);
    EXPECT_EQ(m_settings.hotKey(), AppSettings::HotKeyChoice::commandSpace);
    EXPECT_TRUE(command->isChecked());
    EXPECT_FALSE(option->isChecked());
    QTest::mouseClick(command, Qt::LeftButton, {}, command->rect().center());
    EXPECT_TRUE(command->isChecked());
}

// Without a clash the note under the choices takes no room: the card ends its inset below them.
// With one it shows between them and the card's edge.
TEST_F(FirstRunTutorialSheetTest, TheClashNoteTakesNoRoomWithoutAClash)
{
    m_settings.setHotKey(AppSettings::HotKeyChoice::optionSpace);
    FirstRunTutorialSheet sheet(m_settings, services(true));
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    auto* option = sheet.stepSection()->findChild<QWidget*>("tutorial-hotkey-optionSpace");
    ASSERT_NE(option, nullptr);
    QWidget* card = option->parentWidget();
    // Counts the free pixels under the choice. QRect::bottom() is the last row inside the
    // rectangle, hence the extra 1: in a card 100 high, a button at y 60 and 20 high has bottom
    // 79, which leaves 100 - 79 - 1 = 20. The button's geometry is relative to its parent, so the
    // card must be its direct parent.
    const auto below = [&] { return card->height() - option->geometry().bottom() - 1; };
    // Nested layouts need several turns of the event loop to settle, so the distance is polled
    // rather than read once.
    ASSERT_TRUE(eventually([&] { return below() == OnboardingStyle::cardInset; }, 1000)) << below();
    auto* note = card->findChild<TutorialHotKeyConflictNote*>();
    // The note exists even without a clash and is merely hidden, so the same pointer serves for
    // the whole test.
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());

    // The desktop binds Ctrl+Space to its input sources by default: choosing it brings the note.
    m_symbolicHotKeys = QVariantMap();
    auto* control = sheet.stepSection()->findChild<QAbstractButton*>("tutorial-hotkey-controlSpace");
    // The table was replaced while the sheet was open, so this also shows that choosing a key
    // looks at the desktop's current shortcuts and not at a copy from when the sheet was built.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    // Visibility changes at once with the click, whereas the card's growth needs the layouts to
    // run and is waited for below.
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(eventually([&] { return below() > OnboardingStyle::cardInset + 30; }, 1000)) << below();

    // Back to a free key: the room goes again.
    QTest::mouseClick(option, Qt::LeftButton, {}, option->rect().center());
    // The desktop's defaults still apply here; the note goes because this key is not among them,
    // not because the table changed.
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(eventually([&] { return below() == OnboardingStyle::cardInset; }, 1000)) << below();

    // Pictured in both languages.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    for (const AppLanguage language : AppLanguage::allCases()) {
        // The language is set before the sheet is constructed, and each language gets a sheet of
        // its own.
        m_settings.setAppLanguage(language);
        FirstRunTutorialSheet pictured(m_settings, services(true));
        pictured.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pictured));
        // Gives the nested layouts time to settle; a grab made right after showing could catch
        // them half done.
        QTest::qWait(50);
        pictured.grab().save(folder +
                             QStringLiteral("/tutorial-launch-no-clash-%1.png").arg(language.rawValue()));
    }
}

TEST_F(FirstRunTutorialSheetTest, SampleRowsFollowTheLanguageAndKeepTheirNames)
{
    const QList<SearchCandidate> english = TutorialStepPreview::findRows(AppLanguage::english);
    ASSERT_EQ(english.size(), 3);
    EXPECT_EQ(english[0].title, "Obsidian");
    EXPECT_EQ(english[0].subtitle, "Also matches the letter o");
    EXPECT_EQ(english[1].title, "News Page");
    EXPECT_EQ(english[2].title, "Thank-you Email Draft");
    EXPECT_EQ(english[2].subtitle, "Command");
    // The same index is the same sample in each language, so this is the row called "News Page"
    // above. Reordering one language's rows breaks the pairing.
    EXPECT_EQ(TutorialStepPreview::findRows(AppLanguage::japanese)[1].title, "お知らせページ");
    EXPECT_EQ(TutorialStepPreview::filterRows(AppLanguage::english)[0].title, "Weekly Report");
    EXPECT_EQ(TutorialStepPreview::fileRows(AppLanguage::japanese)[1].title, "2026_提案書_最終.pdf");
    const QList<SearchCandidate> englishFiles = TutorialStepPreview::fileRows(AppLanguage::english);
    EXPECT_EQ(englishFiles[1].title, "2026_Proposal_Final.pdf");
    EXPECT_EQ(englishFiles[1].subtitle, "~/Documents/Projects/2026_Proposal");
    // These rows take no language, as a site's name reads the same in both.
    EXPECT_EQ(TutorialStepPreview::websiteRows()[0].title, "YouTube");
}

// Every step's title is whole in the sidebar, in both languages, on a roomy screen and on the
// smallest one, where the sidebar is narrower.
TEST_F(FirstRunTutorialSheetTest, EveryStepTitleFitsItsRow)
{
    // Created before the loop so that an early exit from any pass still restores the real screen.
    const auto screenBack = qScopeGuard([] { ScreenFittedSheet::setFreeAreaForTests(std::nullopt); });
    for (const QSize screen : {QSize(1440, 860), QSize(752, 527)}) {
        ScreenFittedSheet::setFreeAreaForTests(screen);
        for (const AppLanguage language : AppLanguage::allCases()) {
            m_settings.setAppLanguage(language);
            FirstRunTutorialSheet sheet(m_settings, services(true));
            sheet.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
            for (const TutorialStepRow* row : sheet.findChildren<TutorialStepRow*>()) {
                // A row narrower than its needed width would have to shorten its title. The
                // message names the row and the screen, since one test covers every combination.
                EXPECT_GE(row->width(), row->widthNeeded())
                    << row->text().toStdString() << " at " << screen.width() << "x" << screen.height();
            }
        }
    }
}

// Pictures of every step in both languages, with a clash shown on the first step.
TEST_F(FirstRunTutorialSheetTest, EveryStepIsPicturedInBothLanguages)
{
    m_symbolicHotKeys = QVariantMap(); // the desktop binds Super+Space and Ctrl+Space by default
    // Chosen before any sheet is built, so the first step opens with the clash note already
    // showing, which makes it taller than usual.
    m_settings.setHotKey(AppSettings::HotKeyChoice::commandSpace);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    for (const AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        FirstRunTutorialSheet sheet(m_settings, services(true));
        sheet.show();
        for (const FirstRunTutorialStep step : FirstRunTutorialSteps::allCases()) {
            sheet.goTo(step);
            // Each nested layout settles on its own turn of the event loop.
            const auto settled = [&sheet] {
                // The section is asked for on each poll because changing the step replaces it.
                const QWidget* section = sheet.stepSection();
                // Wrapped text needs more height the narrower it is, so the section counts as
                // settled only once it is as tall as its layout asks for at its present width.
                return section->height() >= section->layout()->heightForWidth(section->width());
            };
            ASSERT_TRUE(eventually(settled, 1000));
            // The number in the file name is the enum value plus one, so it matches the counter in
            // the picture.
            const QString path =
                folder + QStringLiteral("/tutorial-%1-%2.png").arg(language.rawValue()).arg(int(step) + 1);
            ASSERT_TRUE(sheet.grab().save(path)) << path.toStdString();
            // Nothing of the step is cut at the bottom: the section ends above the buttons.
            const QWidget* section = sheet.stepSection();
            // The point at y = height() lies just past the section's last row, so a section that
            // touches the buttons' top edge still passes.
            const QPoint sectionBottom = section->mapTo(&sheet, QPoint(0, section->height()));
            // The first step has no back button and the last has no next button, so whichever is
            // visible marks the top of the button row.
            const QPoint buttons = sheet.backButton()->isVisible()
                                       ? sheet.backButton()->mapTo(&sheet, QPoint(0, 0))
                                       : sheet.nextButton()->mapTo(&sheet, QPoint(0, 0));
            EXPECT_LE(sectionBottom.y(), buttons.y()) << path.toStdString();
            EXPECT_GE(section->height(), section->layout()->heightForWidth(section->width()))
                << path.toStdString();
        }
    }
}

// Every step as it is drawn, on a common screen and on the smallest (800 x 600, its panel taking a
// line), in both languages, light and dark: each control and text whole, and the examples fitting
// across, so that nothing of them (the last kind chip, say) lies under the step's scroll bar.
TEST_F(FirstRunTutorialSheetTest, EveryStepIsDrawnWholeOnEveryScreenInBothLanguagesAndSchemes)
{
    const QPalette light = QApplication::palette();
    // Both overrides outlive the sheet, so both are put back together, even when an ASSERT ends
    // the test halfway. The palette is captured by copy, as it was before the first change.
    const auto restore = qScopeGuard([light] {
        ScreenFittedSheet::setFreeAreaForTests(std::nullopt);
        QApplication::setPalette(light);
    });
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? darkTestPalette() : light);
        // The sizes are the free area, not the whole screen: 600 less 25 for the panel leaves 575.
        for (const QSize screen : {QSize(1440, 875), QSize(800, 575)}) {
            ScreenFittedSheet::setFreeAreaForTests(screen);
            for (const AppLanguage language : AppLanguage::allCases()) {
                m_settings.setAppLanguage(language);
                FirstRunTutorialSheet sheet(m_settings, services(true));
                sheet.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
                for (const FirstRunTutorialStep step : FirstRunTutorialSteps::allCases()) {
                    sheet.goTo(step);
                    // Geometry read before the layouts settle would report faults that no user
                    // sees, so the pass stops here if they do not.
                    ASSERT_TRUE(laidOut(&sheet));
                    const QString name = QStringLiteral("tutorial-drawn-%1-%2-%3x%4-%5")
                                             .arg(language.rawValue(), dark ? "dark" : "light")
                                             .arg(screen.width())
                                             .arg(screen.height())
                                             .arg(int(step) + 1);
                    saveScreenshot(sheet, name);
                    // Faults are gathered and reported together, so a single failure lists
                    // everything wrong with that drawing.
                    QStringList faults;
                    for (const DrawnLayout::Fault& fault : DrawnLayout::faults(&sheet)) {
                        faults << DrawnLayout::describe(fault);
                    }
                    // Every chip lies whole inside its card, over none of its edges.
                    for (const TutorialFilterDemo* demo : sheet.findChildren<TutorialFilterDemo*>()) {
                        // Two pixels are taken off each side for the card's edges. In a card 500
                        // wide, a chip may cover x from 2 to 497.
                        const QRect card = demo->rect().adjusted(2, 0, -2, 0);
                        for (const LauncherFilterChip* chip :
                             demo->filterBar()->findChildren<LauncherFilterChip*>()) {
                            const QRect place(chip->mapTo(demo, QPoint(0, 0)), chip->size());
                            // Two separate conditions: a chip may lie inside the card and still be
                            // squeezed below the width its text needs.
                            if (!card.contains(place) || chip->width() < chip->sizeHint().width()) {
                                faults
                                    << QStringLiteral("chip %1 at %2..%3 (of %4 wide) outside the card's %5")
                                           .arg(chip->text())
                                           .arg(place.left())
                                           .arg(place.right())
                                           .arg(chip->sizeHint().width())
                                           .arg(demo->width());
                            }
                        }
                    }
                    for (const QAbstractScrollArea* area : sheet.findChildren<QAbstractScrollArea*>()) {
                        // A horizontal scroll bar that shows means the content is wider than its
                        // view, even if each control alone is drawn whole. Hidden areas are passed
                        // over.
                        if (area->isVisible() && area->horizontalScrollBar()->isVisible()) {
                            faults << area->objectName() + QStringLiteral(" scrolls across");
                        }
                    }
                    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n"
                                                  << faults.join('\n').toStdString();
                }
            }
        }
    }
}

} // namespace
