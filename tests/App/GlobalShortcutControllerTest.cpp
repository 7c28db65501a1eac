/*
 * Drives the controller end to end with real stores in a temporary home and a fake hot-key
 * backend. The fixture's actions append a word to `done` instead of acting, so a test reads that
 * list to see what a press caused and in which order. Data flows from a saved store entry to a
 * grab in `keys.registrations`, and from a fake press through the event loop to `done`. Shortcuts
 * are addressed by their number in the controller's list, counted from 1.
 */
#include "App/GlobalShortcutController.h"

#include "App/GlobalShortcutManager.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Support/FakeGlobalHotKeys.h"
#include "Support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

constexpr quint32 kShortcuts = GlobalShortcutManager::signature;

class GlobalShortcutControllerTest : public TemporaryHomeTest {
protected:
    void SetUp() override
    {
        workflows = std::make_unique<WorkflowStore>(m_home.dataFolder());
        websites = std::make_unique<WebsiteStore>(QDir(m_home.dataFolder()).filePath("websites.json"));
        applications = std::make_unique<ApplicationAliasStore>(m_home.dataFolder());
        GlobalShortcutController::Actions actions;
        actions.hideWindows = [this] { done << "hide"; };
        actions.runCommand = [this](const WorkflowDefinition& command) { done << "run " + command.id; };
        actions.openURL = [this](const QUrl& url) { done << "open " + url.toString(); };
        actions.launchApplication = [this](const QString& path) {
            done << "launch " + QFileInfo(path).fileName();
        };
        controller =
            std::make_unique<GlobalShortcutController>(keys, *workflows, *websites, *applications, actions);
    }

    void addCommand(const QString& id, const QString& shortcut, bool enabled = true)
    {
        WorkflowDefinition command;
        command.id = id;
        command.name = "Command " + id;
        command.globalShortcut = shortcut;
        command.isEnabled = enabled;
        command.steps = {{WorkflowStep::Kind::openURL, "https://example.com"}};
        // A failed ASSERT leaves only this helper; the calling test goes on, with the failure
        // recorded.
        ASSERT_EQ(workflows->add(command), std::nullopt);
    }

    // Presses the n-th shortcut and lets the queued trigger run.
    QStringList press(quint32 number)
    {
        // Entries of earlier presses go first, so the result holds what this press alone caused
        // and an empty list means it did nothing.
        done.clear();
        keys.press({kShortcuts, number});
        QCoreApplication::processEvents();
        return done;
    }

    FakeGlobalHotKeys keys;
    std::unique_ptr<WorkflowStore> workflows;
    std::unique_ptr<WebsiteStore> websites;
    std::unique_ptr<ApplicationAliasStore> applications;
    // Declared after the keys and the stores it works on, so it is destroyed before them; members
    // go in reverse order.
    std::unique_ptr<GlobalShortcutController> controller;
    QStringList done;
};

TEST_F(GlobalShortcutControllerTest, FollowsTheStoresAndPerformsEachKindOfTarget)
{
    addCommand("user.one", "control+option+k");
    // The command is already stored here, so start itself has to grab it. The website and the
    // application below are saved later and test that the controller follows store changes.
    controller->start();
    ASSERT_EQ(keys.registrations.size(), 1);
    EXPECT_EQ(keys.registrations[0].id, (HotKeyId{kShortcuts, 1}));
    EXPECT_EQ(keys.registrations[0].chord, (KeyChord{40, MacModifier::control | MacModifier::option}));
    EXPECT_EQ(press(1), QStringList({"hide", "run user.one"}));

    // A new website is grabbed as soon as it is saved; numbers follow the list order.
    RegisteredWebsite site{QUuid::createUuid(), "Site", "https://example.com/news", {}, {},
                           "command+shift+n",   {}};
    ASSERT_EQ(websites->upsert(site), std::nullopt);
    ASSERT_EQ(keys.registrations.size(), 2);
    EXPECT_EQ(press(2), QStringList({"hide", "open https://example.com/news"}));

    // The entry has to be a real file: once it is removed further down, the same press hides the
    // windows but launches nothing.
    const QString entry = QDir(m_home.dataHome()).filePath("applications/editor.desktop");
    QDir().mkpath(QFileInfo(entry).path());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=true\n");
    file.close();
    ASSERT_EQ(applications->save(IndexedApplication("Editor", "editor.desktop", QUrl::fromLocalFile(entry)),
                                 {}, QString("command+option+e"), std::nullopt),
              std::nullopt);
    ASSERT_EQ(keys.registrations.size(), 3);
    EXPECT_EQ(press(3), QStringList({"hide", "launch editor.desktop"}));

    // Gone or disabled since the grab: the windows hide and nothing else happens.
    QFile::remove(entry);
    EXPECT_EQ(press(3), QStringList{"hide"});
    // Built by hand and performed directly, so it still names the command after the store has
    // dropped it, whatever the removal did to the grabs.
    const GlobalShortcutAssignment stale{
        GlobalShortcutAssignment::Workflow{"user.one"}, "Command user.one", {}};
    ASSERT_EQ(workflows->remove("user.one"), std::nullopt);
    done.clear();
    controller->perform(stale);
    EXPECT_EQ(done, QStringList{"hide"});
}

TEST_F(GlobalShortcutControllerTest, RefusedCombinationsAreReportedAndTheOthersStillHold)
{
    addCommand("user.taken", "control+option+g");
    addCommand("user.free", "control+option+h");
    addCommand("user.off", "control+option+j", false);
    // The refusal must be in place before start, which does the grabbing. Key 5 with control and
    // option is the chord of "control+option+g", so only user.taken meets it.
    keys.refused.append({KeyChord{5, MacModifier::control | MacModifier::option},
                         HotKeyRegistrationError::takenByAnotherProgram});
    controller->start();
    EXPECT_EQ(controller->refusedOwners(), QStringList{"Command user.taken"});
    ASSERT_EQ(keys.registrations.size(), 1);
    // The refused command keeps number 1, so user.free is number 2 although it is the only grab.
    // The disabled command is neither grabbed nor reported as refused.
    EXPECT_EQ(keys.registrations[0].id, (HotKeyId{kShortcuts, 2}));
    EXPECT_EQ(press(2), QStringList({"hide", "run user.free"}));
    EXPECT_TRUE(press(1).isEmpty());

    // The launcher hot key's presses are not ours.
    keys.registerHotKey({fourCharCode("QRLN"), 2}, KeyChord{49, MacModifier::command});
    done.clear();
    // Number 2 is also user.free's, so the signature alone keeps this press apart.
    keys.press({fourCharCode("QRLN"), 2});
    QCoreApplication::processEvents();
    EXPECT_TRUE(done.isEmpty());

    // A press queued before a shorter list arrives finds no number and does nothing.
    keys.press({kShortcuts, 2});
    // Has to come before processEvents, or the queued press would still find user.free and run it.
    // The empty list also releases the grab, as the last check shows.
    controller->registerGlobalShortcuts({});
    QCoreApplication::processEvents();
    EXPECT_TRUE(done.isEmpty());
    EXPECT_FALSE(keys.isRegistered({kShortcuts, 2}));
}

} // namespace
