#include "Support/RunningQuorlin.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using e2e::RunningQuorlin;

// Quorlin beside a running stand-in assistant, under a window manager that keeps the desktop's
// window lists (quitting and activation go through it).
class RunningApplicationsEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString();
        ASSERT_TRUE(m_windowManager.waitUntilRunning()) << "openbox is installed by scripts/setup";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_x.display());
        env.insert("HOME", m_home.home());
        env.insert("QT_QPA_PLATFORM", "xcb"); // the tests themselves run offscreen
        m_log = m_home.home() + "/assistant.log";
        // Named after the program, as the window's class names it.
        m_home.writeFile(
            ".local/share/applications/assistant_stand_in.desktop",
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Helper Standin\nExec=%1 %2\n")
                .arg(ASSISTANT_STAND_IN, m_log)
                .toUtf8());
        m_assistant.setProcessEnvironment(env);
        m_assistant.start(ASSISTANT_STAND_IN, {m_log});
        ASSERT_TRUE(m_assistant.waitForStarted(5000));
        ASSERT_TRUE(waitForLog("started"));
    }
    void TearDown() override
    {
        m_assistant.kill();
        m_assistant.waitForFinished(3000);
    }
    bool waitForLog(const QString& line, int timeoutMs = 10000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            QFile file(m_log);
            if (file.open(QIODevice::ReadOnly) &&
                QString::fromUtf8(file.readAll()).split('\n').contains(line)) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    XvfbSession m_x;
    e2e::WindowManagerSession m_windowManager{m_x, m_home};
    QProcess m_assistant;
    QString m_log;
};

TEST_F(RunningApplicationsEndToEndTest, TheQuitRowsListTheRunningApplicationAndReturnClosesIt)
{
    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "quit helper"}));
    EXPECT_EQ(quorlin.firstRowFor("quit helper"), "Helper Standinを終了") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    // Asked politely through the window manager: the program closes its window and ends.
    EXPECT_TRUE(m_assistant.waitForFinished(10000)) << quorlin.output().toStdString();
    EXPECT_EQ(m_assistant.exitStatus(), QProcess::NormalExit);
}

// The program's own settings window is a window of a running application like any other, with no
// desktop entry behind it: "quit" offers the program beside it, never the program itself.
TEST_F(RunningApplicationsEndToEndTest, QuitNeverListsThisProgramsOwnWindows)
{
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.waitForText("settings places said")) << quorlin.output().toStdString();
    const QList<unsigned long> settingsWindows = e2e::programWindows(m_x.display());
    ASSERT_FALSE(settingsWindows.isEmpty()) << "the settings window is not shown";
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    // The panel is the program's window shown now; the keys go to it once it has the focus.
    ASSERT_NE(e2e::waitForNewFocusedWindow(m_x.display(), settingsWindows), 0UL)
        << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "quit"}));
    const QString prefix = QStringLiteral("Quorlin: launcher rows for \"quit\": ");
    QString rows;
    ASSERT_TRUE(quorlin.waitForLine([&](const QString& line) {
        if (line.startsWith(prefix)) {
            rows = line.mid(prefix.size());
        }
        return !rows.isEmpty();
    })) << quorlin.output().toStdString();
    // The quit rows lead the list; the other rows after them offer to search for the word.
    const QStringList quitRows = rows.split(QStringLiteral(" | ")).filter(QRegularExpression("を終了$"));
    EXPECT_EQ(quitRows.join(" | ").toStdString(), "Helper Standinを終了") << rows.toStdString();
    EXPECT_FALSE(rows.contains("Quorlin")) << rows.toStdString();
}

} // namespace
