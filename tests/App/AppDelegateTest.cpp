/*
 * Drives the application delegate from launch to finished state against fake hot keys, alerts,
 * defaults and keyboard capture, with its data in a temporary home. A test arranges stored
 * defaults, shortcut bindings and alert answers first, then launches, since launch reads them;
 * afterwards it presses fake hot keys, changes settings or triggers menu actions and reads the
 * outcome back from the fakes. Work put off past launch, such as the clash notice, the tutorial
 * and the data backup, shows up after events have run or the task has been waited for. Tables of
 * cases relaunch inside one test, so state that outlives a delegate is reset between rounds.
 */
#include "App/AppDelegate.h"
#include "App/AppComposition.h"
#include "App/HotKeyController.h"
#include "App/HotKeyManager.h"
#include "App/LauncherPanel.h"
#include "App/LauncherPanelController.h"
#include "App/SettingsWindowController.h"
#include "Platform/DataWriteGate.h"
#include "Platform/Linux/SystemShortcutReader.h"
#include "Services/UpdateDataBackupTask.h"
#include "Support/Eventually.h"
#include "Support/FakeAppEnvironment.h"
#include "Support/TemporaryHome.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Settings/SettingsView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

namespace {

using Choice = AppSettings::HotKeyChoice;
using Role = SystemShortcutReader::Role;

// Modifier values for the bindings below. Each is a different single bit, so one binding's
// modifier can't be mistaken for another's.
constexpr qint64 kControl = 0x40000;
constexpr qint64 kOption = 0x80000;
constexpr qint64 kCommand = 0x100000;

// The fakes belong to the fixture and the delegate to the test body, so the delegate is destroyed
// first and never outlives what it was launched with.
class AppDelegateTest : public TemporaryHomeTest {
protected:
    AppDelegateTest()
    {
        // The first value is the index of the pressed button, the second whether the "don't show
        // again" box is ticked. Tests that care about the answer replace it before launching.
        m_fakes.answer = AlertAnswer{1, false};
        // Past the first run: its tutorial would open the settings window over these tests. The
        // tests of a fresh install start from empty defaults of their own.
        m_fakes.defaults->setObject(AppSettings::initialSetupCompletedKey, true);
    }

    // Launches over whatever the fakes hold at this moment; set m_bindings, the defaults and the
    // refused chords before calling it.
    std::unique_ptr<AppDelegate> launch()
    {
        // The table is built from m_bindings here, so a later change to m_bindings has no effect
        // until the next launch.
        m_fakes.symbolicHotKeys = SystemShortcutReader::tableFromBindings(m_bindings);
        auto delegate = std::make_unique<AppDelegate>(m_fakes.environment(m_home.dataFolder()));
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning a pointer can't do.
        EXPECT_TRUE(delegate->applicationDidFinishLaunching({}));
        return delegate;
    }

    // Stores a hot key explicitly, which a fresh install lacks. The two values are separate so
    // that a test can have a stored key with setup still unfinished.
    void makeExistingInstall(Choice hotKey, bool setupCompleted)
    {
        m_fakes.defaults->setObject(QStringLiteral("hotKey"), toRaw(hotKey));
        m_fakes.defaults->setObject(AppSettings::initialSetupCompletedKey, setupCompleted);
    }

    // The launcher hot key the fake grabs hold now.
    std::optional<KeyChord> grabbedChord() const
    {
        // Matches on the signature alone, because user shortcuts are registered in the same list
        // under another one. An empty result means that the launcher has no grab.
        for (const auto& registration : m_fakes.hotKeys->registrations) {
            if (registration.id.signature == HotKeyManager::signature) {
                return registration.chord;
            }
        }
        return std::nullopt;
    }

    // Must stay declared before the references below: members are initialized in declaration
    // order, and those bind to parts of this object.
    FakeAppEnvironment m_fakes;
    QList<SystemShortcutReader::SpaceBinding> m_bindings;
    QList<HotKeyAlertTexts::Alert>& m_alerts = m_fakes.alerts;
    AlertAnswer& m_answer = m_fakes.answer;
    int& m_keyboardSettingsOpened = m_fakes.keyboardSettingsOpened;
};

// Preference runs Super, Alt, Control, each with Space. With Super and Alt bound, the first free
// one is Control+Space; with all three bound there is nothing better to move to, so the default
// Super+Space stays.
TEST_F(AppDelegateTest, AFreshInstallTakesTheFirstFreeHotKeyOnlyWhenItsDefaultClashes)
{
    struct Case {
        const char* name;
        bool existing;
        QList<SystemShortcutReader::SpaceBinding> bindings;
        Choice expected;
    };
    const QList<Case> cases = {
        {"nothing bound", false, {}, Choice::commandSpace},
        {"Super+Space searches", false, {{Role::search, kCommand}}, Choice::optionSpace},
        {"Super and Alt taken",
         false,
         {{Role::search, kCommand}, {Role::fileSearch, kOption}},
         Choice::controlSpace},
        {"all three taken",
         false,
         {{Role::search, kCommand}, {Role::fileSearch, kOption}, {Role::previousInputSource, kControl}},
         Choice::commandSpace},
        {"existing install is never moved", true, {{Role::search, kCommand}}, Choice::commandSpace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *m_fakes.defaults = FakeUserDefaults();
        // The fakes live through the whole loop, so grabs left from the previous case would
        // otherwise be found by grabbedChord().
        m_fakes.hotKeys->registrations.clear();
        if (c.existing) {
            makeExistingInstall(Choice::commandSpace, true);
        }
        m_bindings = c.bindings;
        auto delegate = launch();
        EXPECT_EQ(delegate->settings()->hotKey(), c.expected);
        // The setting and the real grab are checked separately: moving the setting without
        // registering the new chord would leave the user with a dead key.
        EXPECT_EQ(grabbedChord(), HotKeyManager::chord(c.expected));
        // A fresh install is moved without asking. For the existing install this holds because the
        // notice is put off until after launch, and no events are run here.
        EXPECT_TRUE(m_alerts.isEmpty());
    }
}

TEST_F(AppDelegateTest, TheHotKeyTogglesTheLauncherAndFollowsTheSetting)
{
    auto delegate = launch();
    LauncherPanelController* launcher = delegate->launcherController();
    ASSERT_NE(launcher, nullptr);

    // The same press serves both directions: it shows a hidden launcher and hides a visible one.
    // Events are run after each press so that queued work is done before visibility is read.
    m_fakes.hotKeys->press(HotKeyId{HotKeyManager::signature, 1});
    QCoreApplication::processEvents();
    EXPECT_TRUE(launcher->isVisible());
    m_fakes.hotKeys->press(HotKeyId{HotKeyManager::signature, 1});
    QCoreApplication::processEvents();
    EXPECT_FALSE(launcher->isVisible());

    // Another choice replaces the grab; presses of other signatures are not the launcher's.
    delegate->settings()->setHotKey(Choice::controlSpace);
    EXPECT_EQ(grabbedChord(), HotKeyManager::chord(Choice::controlSpace));
    // One registration in total shows that the old chord was given up, not just joined by the new
    // one.
    EXPECT_EQ(m_fakes.hotKeys->registrations.size(), 1);
    m_fakes.hotKeys->registerHotKey(HotKeyId{fourCharCode("QRLG"), 1},
                                    KeyChord{MacKeyCode::space, MacModifier::shift});
    // The id number is 1 here too, so only the signature tells this press from the launcher's. The
    // launcher is hidden beforehand, so a wrongly handled press would show it.
    m_fakes.hotKeys->press(HotKeyId{fourCharCode("QRLG"), 1});
    QCoreApplication::processEvents();
    EXPECT_FALSE(launcher->isVisible());
}

TEST_F(AppDelegateTest, KeysTypedWhileThePanelAppearsAreHeldForItUntilItHasTheFocus)
{
    auto delegate = launch();
    LauncherPanelController* launcher = delegate->launcherController();
    FakeKeyboardCapture& capture = *m_fakes.keyboardCapture;

    m_fakes.hotKeys->press(HotKeyId{HotKeyManager::signature, 1});
    QCoreApplication::processEvents();
    ASSERT_TRUE(launcher->isVisible());
    // The count rises once per successful show and is compared again after hiding, where it must
    // still be 1.
    EXPECT_EQ(capture.captures, 1);
    EXPECT_EQ(capture.target, launcher->panel()->windowHandle());
    // Given back once the panel has the focus, or after the hold's time limit at the latest.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !capture.isCapturing(); },
                                HotKeyController::kKeyboardHoldMilliseconds + 1000));

    // Hiding takes nothing; a keyboard that cannot be taken still shows the panel.
    m_fakes.hotKeys->press(HotKeyId{HotKeyManager::signature, 1});
    QCoreApplication::processEvents();
    EXPECT_FALSE(launcher->isVisible());
    EXPECT_EQ(capture.captures, 1);
    // Makes the capture fail for the next show. Holding the keys is an extra, so the failure must
    // neither block the panel nor leave a hold behind.
    capture.available = false;
    m_fakes.hotKeys->press(HotKeyId{HotKeyManager::signature, 1});
    QCoreApplication::processEvents();
    EXPECT_TRUE(launcher->isVisible());
    EXPECT_FALSE(capture.isCapturing());
}

TEST_F(AppDelegateTest, AHotKeyThatCannotBeGrabbedShowsTheAlertAndANewChoiceIsTriedAgain)
{
    // Refuses this one chord only; Alt+Space can still be registered, which the end of the test
    // relies on.
    m_fakes.hotKeys->refused.append(
        {HotKeyManager::chord(Choice::commandSpace), HotKeyRegistrationError::takenByAnotherProgram});
    m_answer = AlertAnswer{0, false}; // "設定を開く"
    auto delegate = launch();

    // This alert is already there when launch returns, unlike the clash notice, which needs the
    // event loop.
    ASSERT_EQ(m_alerts.size(), 1);
    const auto expected = HotKeyAlertTexts::registrationFailed(Choice::commandSpace, AppLanguage::japanese);
    EXPECT_EQ(m_alerts.first().message, expected.message);
    EXPECT_EQ(m_alerts.first().buttons, expected.buttons);
    EXPECT_FALSE(grabbedChord().has_value());
    // The program keeps running without a hot key; the tray menu still opens the launcher.
    delegate->openLauncher();
    EXPECT_TRUE(delegate->launcherController()->isVisible());
    // Choosing to open the settings hides the launcher (the settings window is not there yet).
    delegate->openSettings();
    EXPECT_FALSE(delegate->launcherController()->isVisible());

    // Changing the setting is what triggers a new registration. It succeeds, so the alert count
    // below stays at 1.
    delegate->settings()->setHotKey(Choice::optionSpace);
    EXPECT_EQ(grabbedChord(), HotKeyManager::chord(Choice::optionSpace));
    EXPECT_EQ(m_alerts.size(), 1);
}

TEST_F(AppDelegateTest, TheClashNoticeComesAfterLaunchAndItsAnswersAct)
{
    makeExistingInstall(Choice::commandSpace, true);
    m_bindings = {{Role::search, kCommand}};
    m_answer = AlertAnswer{0, true}; // the suggested key, with "今後表示しない"
    auto delegate = launch();
    // Launch itself must not raise the notice; it arrives once events run, which the wait below
    // allows.
    EXPECT_TRUE(m_alerts.isEmpty());

    ASSERT_TRUE(eventually([&] { return !m_alerts.isEmpty(); }));
    ASSERT_EQ(m_alerts.size(), 1);
    // The expected texts are built from a hand-made conflict, which pins both the shortcut that
    // the notice names and the key it suggests: Super is taken, so Alt is the first free one.
    const SystemShortcutConflictPolicy::Conflict spotlight{64, QStringLiteral("Spotlight検索を表示"),
                                                           QStringLiteral("Show Spotlight search")};
    const auto expected = HotKeyAlertTexts::clashNotice(Choice::commandSpace, spotlight, Choice::optionSpace,
                                                        AppLanguage::japanese);
    EXPECT_EQ(m_alerts.first().message, expected.message);
    EXPECT_EQ(m_alerts.first().buttons, expected.buttons);
    EXPECT_EQ(m_alerts.first().suppressionTitle, expected.suppressionTitle);
    // Button 0 takes the suggested key, so the setting and the grab move together, and the
    // keyboard settings stay closed.
    EXPECT_EQ(delegate->settings()->hotKey(), Choice::optionSpace);
    EXPECT_EQ(grabbedChord(), HotKeyManager::chord(Choice::optionSpace));
    EXPECT_TRUE(delegate->settings()->systemShortcutNoticeSuppressed());
    EXPECT_EQ(m_keyboardSettingsOpened, 0);

    // Suppressed: never again.
    delegate->settings()->setHotKey(Choice::commandSpace);
    // The hot key is back on the bound chord, so the clash exists again and only the stored
    // suppression keeps the notice away.
    delegate->hotKeyController()->notifySystemShortcutConflictIfNeeded();
    EXPECT_EQ(m_alerts.size(), 1);
}

TEST_F(AppDelegateTest, TheClashNoticeStaysQuietOrOffersOnlyTheSettingsAsTheCaseWants)
{
    struct Case {
        const char* name;
        bool setupCompleted;
        QList<SystemShortcutReader::SpaceBinding> bindings;
        AlertAnswer answer;
        int alerts;
        int keyboardSettingsOpened;
    };
    // What a button index means depends on whether a key is free. With a suggestion, 0 takes it, 1
    // opens the keyboard settings and 2 is later; with every key taken there is no suggestion, so
    // 0 opens the settings and 1 is later. Hence {0, false} opens them in the three-binding case,
    // while {1, false} does so in the last one.
    const QList<Case> cases = {
        {"no clash", true, {}, {0, false}, 0, 0},
        {"first run", false, {{Role::search, kCommand}}, {0, false}, 0, 0},
        {"every key taken: the first button opens the keyboard settings",
         true,
         {{Role::search, kCommand}, {Role::fileSearch, kOption}, {Role::previousInputSource, kControl}},
         {0, false},
         1,
         1},
        {"later", true, {{Role::search, kCommand}}, {2, false}, 1, 0},
        {"open settings", true, {{Role::search, kCommand}}, {1, false}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *m_fakes.defaults = FakeUserDefaults();
        // The alerts and the counter are shared by all cases, so both start from zero for the
        // exact counts below.
        m_alerts.clear();
        m_keyboardSettingsOpened = 0;
        makeExistingInstall(Choice::commandSpace, c.setupCompleted);
        m_bindings = c.bindings;
        m_answer = c.answer;
        auto delegate = launch();
        // Asks for the notice directly instead of waiting for the deferred one, so the quiet cases
        // can be checked at once rather than after a timeout.
        delegate->hotKeyController()->notifySystemShortcutConflictIfNeeded();
        EXPECT_EQ(m_alerts.size(), c.alerts);
        EXPECT_EQ(m_keyboardSettingsOpened, c.keyboardSettingsOpened);
        // No answer in the table accepts a suggested key or ticks the box, so the hot key and the
        // suppression must be untouched in every case.
        EXPECT_EQ(delegate->settings()->hotKey(), Choice::commandSpace);
        EXPECT_FALSE(delegate->settings()->systemShortcutNoticeSuppressed());
        // Three bindings mark the case with every key taken, whose notice has two buttons because
        // there is no key to offer.
        if (c.alerts == 1 && c.bindings.size() == 3) {
            EXPECT_EQ(m_alerts.first().buttons,
                      (QStringList{QStringLiteral("システム設定を開く"), QStringLiteral("後で")}));
        }
    }
}

TEST_F(AppDelegateTest, TheMenusFollowTheInterfaceLanguageAndTheirActionsAct)
{
    auto delegate = launch();
    ASSERT_NE(delegate->statusMenu(), nullptr);
    EXPECT_EQ(menuTexts(delegate->statusMenu()),
              (QStringList{"Quorlinを開く", "設定…", "-", "再起動", "終了"}));
    // Separators count as actions: 0 opens the launcher, 1 is the settings, 2 the separator, 3
    // restart and 4 quit.
    EXPECT_EQ(delegate->statusMenu()->actions().at(4)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(delegate->editMenu()->title(), "編集");

    // The menus are read again from the same delegate, so they must be retitled in place, without
    // a relaunch.
    delegate->settings()->setAppLanguage(AppLanguage::english);
    EXPECT_EQ(menuTexts(delegate->statusMenu()),
              (QStringList{"Open Quorlin", "Settings…", "-", "Restart", "Quit"}));
    EXPECT_EQ(delegate->editMenu()->title(), "Edit");
    EXPECT_EQ(menuTexts(delegate->editMenu()),
              (QStringList{"Undo", "-", "Cut", "Copy", "Paste", "Select All"}));

    // "Open Quorlin" shows the launcher.
    delegate->statusMenu()->actions().at(0)->trigger();
    EXPECT_TRUE(delegate->launcherController()->isVisible());
}

TEST_F(AppDelegateTest, AFirstRunOpensTheSettingsWindowWithTheTutorialAfterTheScan)
{
    *m_fakes.defaults = FakeUserDefaults();
    // Set before launch, like the other fakes, so it already applies when the window opens.
    m_fakes.motion->reduced = true;
    auto delegate = launch();
    SettingsWindowController& window = delegate->composition()->settingsWindow();
    // Waits at most 100 times 50 ms, about 5 seconds, with events running. Running out is not a
    // failure here; the checks after the loop report it.
    for (int i = 0; i < 100 && !window.view()->tutorialSheet(); ++i) {
        QTest::qWait(50);
    }
    EXPECT_TRUE(window.window()->isVisible());
    EXPECT_NE(window.view()->tutorialSheet(), nullptr);
}

TEST_F(AppDelegateTest, EditActionsActOnTheFocusedTextField)
{
    auto delegate = launch();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The window owns the field and the layout, so they go with it at the end of the test.
    auto* field = new QLineEdit(QStringLiteral("ひらがな text"), &window);
    layout->addWidget(field);
    window.show();
    window.activateWindow();
    field->setFocus();
    // Qt reports no focus widget while the application has no active window, so the edit actions
    // would have no target without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(QApplication::focusWidget(), field);

    // Indexes include the separator after Undo: 0 is Undo, 2 Cut and 5 Select All.
    const auto action = [&](int index) { return delegate->editMenu()->actions().at(index); };
    action(5)->trigger(); // すべて選択
    EXPECT_EQ(field->selectedText(), "ひらがな text");
    // Depends on the selection made just before: cutting removes the selected text, here all of
    // it, and the undo after it then has one step to bring back.
    action(2)->trigger(); // カット
    EXPECT_EQ(field->text(), "");
    action(0)->trigger(); // 取り消す
    EXPECT_EQ(field->text(), "ひらがな text");
}

// A version change finds the user's data before any store opens it: the hand-made files are copied
// beside the data folder once, and the user's global shortcuts are grabbed at launch.
TEST_F(AppDelegateTest, AVersionChangeBacksUpTheDataAndGlobalShortcutsAreGrabbed)
{
    const QDir data(m_home.dataFolder());
    QDir().mkpath(data.path());
    QFile websites(data.filePath("websites.json"));
    ASSERT_TRUE(websites.open(QIODevice::WriteOnly));
    websites.write(R"({"schemaVersion": 1, "websites": [{"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "name": "News", "urlString": "https://news.example.com", "aliases": [], "globalShortcut": "control+option+n",
        "tags": []}]})");
    // Closing flushes the text to disk, so the launch finds a complete file to copy.
    websites.close();
    m_fakes.defaults->setObject(QStringLiteral("updateDataBackup.lastPreparedVersion"),
                                QStringLiteral("0.1-1"));

    auto delegate = launch();
    ASSERT_NE(delegate->updateDataBackup(), nullptr);
    // The backup may still be running when launch returns; the folder is only read once the task
    // has ended.
    delegate->updateDataBackup()->waitForFinished();
    // The backups sit beside the data folder, not inside it, so a backup never contains earlier
    // ones.
    QDir backups(QFileInfo(data.path()).dir().filePath("Quorlin Update Backups"));
    const QStringList made = backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made.first().contains("-0.1-1-to-")) << made.first().toStdString();
    EXPECT_TRUE(QFile::exists(backups.filePath(made.first() + "/websites.json")));
    // The stored version must move on after a successful backup, or the next launch would back up
    // the same change again.
    EXPECT_NE(m_fakes.defaults->stringValue(QStringLiteral("updateDataBackup.lastPreparedVersion")), "0.1-1");

    // The website's control+option+n is expected as the first registration under the user
    // shortcuts' signature, so a match proves that the file was also loaded.
    bool grabbed = false;
    for (const auto& registration : m_fakes.hotKeys->registrations) {
        grabbed |= registration.id == HotKeyId{fourCharCode("QRLG"), 1};
    }
    EXPECT_TRUE(grabbed);
}

// A backup that could not be made is put before the user, and the copied files are not written
// until they choose: trying again (after the cause is gone) makes the backup; saving without one
// lets the writes through and leaves the version for the next launch to back up.
TEST_F(AppDelegateTest, AFailedUpdateBackupAsksTheUserBeforeAnyCopiedFileIsWritten)
{
    struct Case {
        int answer;
        bool causeRemoved;
        bool backupMade;
    };
    // Answer 0 tries again and 1 saves without a backup. Each round has its own home and fakes
    // instead of the fixture's, so the blocking file and the stored version start afresh.
    for (const Case c : {Case{0, true, true}, Case{1, false, false}}) {
        SCOPED_TRACE(c.answer);
        TemporaryHome home;
        const QDir data(home.dataFolder());
        // writeFile() is given paths relative to the home, so the absolute data path is converted
        // first.
        home.writeFile(QDir(home.home()).relativeFilePath(data.filePath("snippets.json")), "[]");
        // A file where the backups' folder belongs: the backup cannot be made.
        const QString root = QFileInfo(data.path()).dir().filePath("Quorlin Update Backups");
        home.writeFile(QDir(home.home()).relativeFilePath(root), "in the way");
        FakeAppEnvironment fakes;
        fakes.defaults->setObject(AppSettings::initialSetupCompletedKey, true);
        fakes.defaults->setObject(QStringLiteral("updateDataBackup.lastPreparedVersion"),
                                  QStringLiteral("0.1-1"));
        fakes.alertPresenter->answer = c.answer;
        bool refusedWhileShown = false;
        // Runs while the alert is up, before the answer takes effect. That is the moment to see
        // that writes are refused, and to remove the obstacle so that the retry can succeed.
        fakes.alertPresenter->whileShown = [&] {
            refusedWhileShown = DataWriteGate::shared().isRefusing();
            if (c.causeRemoved) {
                QFile::remove(root);
            }
        };
        AppDelegate delegate(fakes.environment(data.path()));
        ASSERT_TRUE(delegate.applicationDidFinishLaunching({}));

        QDeadlineTimer deadline(10000);
        // All four conditions matter: the alert has appeared, the task has ended, and the gate
        // neither holds nor refuses writes. An idle gate alone could also be seen before the
        // alert.
        const auto settled = [&] {
            return !fakes.alertPresenter->shown.isEmpty() && delegate.updateDataBackup()->isFinished() &&
                   !DataWriteGate::shared().isHeld() && !DataWriteGate::shared().isRefusing();
        };
        // Events are run by hand because the answer and the task's result need the main thread;
        // the short sleep keeps the loop from spinning. It gives up after 10 seconds.
        while (!settled() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        ASSERT_EQ(fakes.alertPresenter->shown.size(), 1);
        const AlertRequest& alert = fakes.alertPresenter->shown.first();
        EXPECT_EQ(alert.title, "データをバックアップできませんでした");
        EXPECT_EQ(alert.buttons, QStringList({"もう一度試す", "バックアップなしで保存する"}));
        EXPECT_TRUE(refusedWhileShown);
        // The path began as a plain file, so being a folder now means that the retry created it;
        // without a backup the file is still in the way.
        EXPECT_EQ(QFileInfo(root).isDir(), c.backupMade);
        // The version changes exactly when a backup was made. Saving without one keeps "0.1-1", so
        // the next launch sees the version change again.
        EXPECT_EQ(fakes.defaults->stringValue(QStringLiteral("updateDataBackup.lastPreparedVersion")) !=
                      "0.1-1",
                  c.backupMade);
        // The gate is shared by the whole process rather than owned by a delegate, so it is let go
        // before the next round uses it.
        DataWriteGate::shared().release();
    }
}

} // namespace
