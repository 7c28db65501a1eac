#include "Support/RunningQuorlin.h"
#include "Support/TemporaryHome.h"
#include "Support/X11TestClient.h"
#include "Support/XvfbSession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using e2e::RunningQuorlin;

class FirstRunEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    bool windowNamed(const QString& name)
    {
        return runXdotool(m_x.display(), {"search", "--onlyvisible", "--name", name});
    }

    bool initialSetupRecorded()
    {
        const QJsonObject values =
            QJsonDocument::fromJson(readWholeFile(m_home.configHome() + "/Quorlin/preferences.json"))
                .object()
                .value("values")
                .toObject();
        return values.value("initialSetupCompletedV2").toObject().value("bool").toBool();
    }

    XvfbSession m_x;
};

TEST_F(FirstRunEndToEndTest, TheTutorialComesOnceOverTheSettingsWindowAndTheKeyboardWalksToItsEnd)
{
    {
        RunningQuorlin quorlin(m_x, m_home, {}, false, true);
        ASSERT_TRUE(quorlin.process().waitForStarted(5000));
        ASSERT_TRUE(quorlin.waitForText("first-run tutorial shown", 30000)) << quorlin.output().toStdString();
        // Said once the program asked for the windows; the window manager may map them a little later.
        EXPECT_TRUE(e2e::waitUntil([&] { return windowNamed("Quorlin 設定"); }));
        ASSERT_TRUE(e2e::waitUntil([&] { return windowNamed("Quorlin QUICK START"); }));
        EXPECT_FALSE(initialSetupRecorded());

        // Six steps forward with Return, then Space on the last presses "使ってみる", which has the
        // keyboard once "次へ" is gone.
        ASSERT_TRUE(runXdotool(m_x.display(), {"search", "--onlyvisible", "--name", "Quorlin QUICK START",
                                               "windowfocus", "--sync"}));
        for (int press = 0; press < 7; ++press) {
            ASSERT_TRUE(runXdotool(m_x.display(), {"key", press < 6 ? "Return" : "space"}));
            // Each step changes which button has the keyboard; nothing logged marks it.
            QThread::msleep(250);
        }
        ASSERT_TRUE(quorlin.waitForText("first-run tutorial finished", 10000))
            << quorlin.output().toStdString();
        EXPECT_TRUE(initialSetupRecorded());
        // The sheet and the settings window are gone; the launcher is open.
        EXPECT_TRUE(e2e::waitUntil([&] { return !windowNamed("Quorlin QUICK START"); }));
        EXPECT_TRUE(e2e::waitUntil([&] { return !windowNamed("Quorlin 設定"); }));
        EXPECT_TRUE(quorlin.waitForPanel(true));
    }
    {
        RunningQuorlin quorlin(m_x, m_home, {}, false, true);
        ASSERT_TRUE(quorlin.process().waitForStarted(5000));
        ASSERT_TRUE(quorlin.waitForText("applications indexed", 30000)) << quorlin.output().toStdString();
        // A tutorial would be asked for right after the scan, before the program takes any key: the
        // panel the hot key shows comes after it.
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
        ASSERT_TRUE(quorlin.waitForPanel(true)) << quorlin.output().toStdString();
        EXPECT_FALSE(quorlin.output().contains("first-run tutorial shown")) << quorlin.output().toStdString();
        EXPECT_FALSE(windowNamed("Quorlin QUICK START"));
    }
}

} // namespace
