#include "Services/WebsiteStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Services/WorkflowStore.h"
#include "Support/RunningQuorlin.h"
#include "Support/StoredCommand.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QUuid>

namespace {

using e2e::RunningQuorlin;

// The fields that record a key combination, under a window manager, with real key presses: a field
// holds the whole keyboard while it records, and the user takes a moment before pressing.
class KeyRecorderEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString();
        ASSERT_TRUE(m_windowManager.waitUntilRunning()) << "openbox is installed by scripts/setup";
    }

    // Clicks a control the program said is on screen since the last `forget`.
    bool click(RunningQuorlin& quorlin, const QString& name) { return quorlin.clickControl(name, m_seen); }
    void forget(RunningQuorlin& quorlin) { m_seen = quorlin.output().size(); }

    // Starts recording in the field, waits as a user would (taking a picture of the screen then,
    // when named), and presses the keys.
    bool record(RunningQuorlin& quorlin, const QString& field, const QString& keys,
                const QString& picture = QString())
    {
        if (!click(quorlin, field)) {
            return false;
        }
        QThread::msleep(1500);
        if (!picture.isEmpty()) {
            e2e::saveScreen(m_x.display(), e2e::screenshotsFolder() + "/" + picture + ".png");
        }
        return runXdotool(m_x.display(), {"key", keys});
    }

    static bool waitForFileText(const QString& path, const QString& text, int timeoutMs = 10000)
    {
        for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(100)) {
            if (QString::fromUtf8(readWholeFile(path)).contains(text)) {
                return true;
            }
        }
        return false;
    }

    XvfbSession m_x;
    e2e::WindowManagerSession m_windowManager{m_x, m_home};
    qsizetype m_seen = 0;
};

// A website's and an application's shortcut on their settings pages (Super counts as "command" and
// Ctrl as "control" for shortcuts the desktop grabs), and a row of the hotkeys page.
TEST_F(KeyRecorderEndToEndTest, SiteAndApplicationShortcutsRecordRealKeys)
{
    WebsiteStore sites(m_home.dataFolder() + "/websites.json");
    ASSERT_EQ(sites.upsert({QUuid::createUuid(), "Zebra Board", "https://zebra.example/", {}, {}, {}, {}}),
              std::nullopt);
    m_home.writeFile(".local/share/applications/fixture-editor.desktop",
                     "[Desktop Entry]\nType=Application\nName=Fixture Editor\nExec=/usr/bin/true\n");
    WorkflowShortcutLibraryStore library(m_home.dataFolder(), systemClock());
    CustomShortcutProfile notes = CustomShortcutProfile::make("Zebra Notes");
    notes.webHosts = {"zebra.example"};
    notes.shortcuts = {
        {QUuid::createUuid().toString(QUuid::WithoutBraces), "Copy", "command+c", "Copy", 0.5}};
    ASSERT_EQ(library.upsert(notes), std::nullopt);

    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();

    ASSERT_TRUE(click(quorlin, "settings-sidebar-websites")) << quorlin.output().toStdString();
    forget(quorlin);
    ASSERT_TRUE(record(quorlin, "website-shortcut-recorder", "ctrl+alt+t")) << quorlin.output().toStdString();
    forget(quorlin);
    ASSERT_TRUE(click(quorlin, "website-save")) << quorlin.output().toStdString();
    EXPECT_TRUE(waitForFileText(m_home.dataFolder() + "/websites.json", "control+option+t"))
        << readWholeFile(m_home.dataFolder() + "/websites.json").toStdString()
        << quorlin.output().toStdString();

    forget(quorlin);
    ASSERT_TRUE(click(quorlin, "settings-sidebar-applications")) << quorlin.output().toStdString();
    const std::optional<qsizetype> scanned = waitForApplicationsScanned(quorlin, m_seen);
    ASSERT_TRUE(scanned) << quorlin.output().toStdString();
    m_seen = *scanned;
    ASSERT_TRUE(click(quorlin, "applications-search")) << quorlin.output().toStdString();
    ASSERT_TRUE(record(quorlin, "application-shortcut-recorder", "ctrl+k")) << quorlin.output().toStdString();
    forget(quorlin);
    ASSERT_TRUE(click(quorlin, "application-save")) << quorlin.output().toStdString();
    EXPECT_TRUE(waitForFileText(m_home.dataFolder() + "/application-aliases.json", "control+k"))
        << quorlin.output().toStdString();

    // A row of the shortcut library: keys sent to a program, so Ctrl is "command".
    forget(quorlin);
    ASSERT_TRUE(click(quorlin, "settings-sidebar-hotkeys")) << quorlin.output().toStdString();
    forget(quorlin);
    ASSERT_TRUE(record(quorlin, "hotkey-keys-recorder", "ctrl+k", "key-recorder-library-recording-ja"))
        << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.waitForLine([](const QString& line) {
        return line.contains("settings control hotkey-keys-recorder at") &&
               line.endsWith("value \"command+k\"");
    })) << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().state(), QProcess::Running);
}

// A command's shortcut (grabbed by the desktop) and a key step (keys sent to a program, where Ctrl
// stands for "command") in the builder.
TEST_F(KeyRecorderEndToEndTest, TheBuildersShortcutAndKeyStepRecordRealKeys)
{
    const QString data = m_home.dataFolder();
    ASSERT_TRUE(
        storeOnlyCommand(data, "user.keys", "Keys", {{WorkflowStep::Kind::keyboardShortcut, "command+c"}}));

    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(click(quorlin, "settings-sidebar-commands")) << quorlin.output().toStdString();
    forget(quorlin);
    ASSERT_TRUE(click(quorlin, "triggerBlock")) << quorlin.output().toStdString();
    ASSERT_TRUE(record(quorlin, "builder-shortcut-recorder", "ctrl+alt+t")) << quorlin.output().toStdString();
    const QString file = data + "/Workflows/user.keys.json";
    EXPECT_TRUE(waitForFileText(file, "control+option+t")) << quorlin.output().toStdString();

    forget(quorlin);
    ASSERT_TRUE(click(quorlin, "stepCard")) << quorlin.output().toStdString();
    ASSERT_TRUE(record(quorlin, "builder-key-recorder", "ctrl+k")) << quorlin.output().toStdString();
    EXPECT_TRUE(waitForFileText(file, "command+k"))
        << readWholeFile(file).toStdString() << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().state(), QProcess::Running);
}

} // namespace
