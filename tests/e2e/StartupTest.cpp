#include "Support/TemporaryHome.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace {

class StartupTest : public TemporaryHomeTest {};

TEST_F(StartupTest, StartsReadsItsSettingsStaysUpAndEndsCleanlyOnSignals)
{
    XvfbSession x;
    ASSERT_TRUE(x.isRunning()) << x.error().toStdString();

    for (const int signal : {SIGTERM, SIGINT}) {
        QProcess quorlin;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", x.display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        quorlin.setProcessEnvironment(env);
        quorlin.setProcessChannelMode(QProcess::MergedChannels);
        quorlin.start(QStringLiteral(QUORLIN_BINARY), {});
        ASSERT_TRUE(quorlin.waitForStarted(5000));

        // Still running after a while: it has no window yet and must not quit for lack of one.
        EXPECT_FALSE(quorlin.waitForFinished(1500)) << quorlin.readAll().toStdString();
        ASSERT_EQ(quorlin.state(), QProcess::Running);

        ::kill(pid_t(quorlin.processId()), signal);
        ASSERT_TRUE(quorlin.waitForFinished(5000));
        EXPECT_EQ(quorlin.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(quorlin.exitCode(), 0);
        const QString output = QString::fromUtf8(quorlin.readAll());
        EXPECT_TRUE(output.contains("Quorlin: started")) << output.toStdString();
    }
    // Reading the settings on a fresh install stores the file-search answer, so the preferences exist.
    EXPECT_TRUE(QFileInfo::exists(m_home.configHome() + "/Quorlin/preferences.json"));
}

TEST_F(StartupTest, ASecondLaunchLeavesTheFirstRunningAndEnds)
{
    XvfbSession x;
    ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.display());
    env.insert("QT_QPA_PLATFORM", "xcb");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(QUORLIN_BINARY), {});
    ASSERT_TRUE(first.waitForStarted(5000));
    EXPECT_FALSE(first.waitForFinished(1000));

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QStringLiteral(QUORLIN_BINARY), {});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAll().contains("already running"));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace
