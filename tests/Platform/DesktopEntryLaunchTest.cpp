#include "Platform/Linux/DesktopEntryLauncher.h"
#include "Support/ArgumentRecorder.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace std::chrono_literals;

namespace {

// Whether a process other than this one was started with `home` as its home: what a launch of this
// test started, and anything that started in turn.
bool desktopEntryLaunchSomethingRunsIn(const QString& home)
{
    const QByteArray variable = "HOME=" + home.toLocal8Bit();
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid == self || pid.toLongLong() == 0) {
            continue;
        }
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(variable)) {
            return true;
        }
    }
    return false;
}

// An application whose Exec line and file name are full of shell syntax: launching it must hand
// every piece to the program as a plain argument and never let a shell see it.
using DesktopEntryShellSafetyTest = TemporaryHomeTest;

TEST_F(DesktopEntryShellSafetyTest, ShellSyntaxInExecAndFileNameStaysPlainArguments)
{
    const ArgumentRecorder recorder(m_home);
    const QString marker = m_home.home() + "/pwned";
    const QByteArray exec = "Exec=\"" + recorder.program().toUtf8() + "\" ; touch " + marker.toUtf8() +
                            " && echo $(touch " + marker.toUtf8() + ") `touch " + marker.toUtf8() + "` | > " +
                            marker.toUtf8() + " %k %f\n";
    const QString hostileName = ".local/share/applications/x;touch $HOME|pwned`id`.desktop";
    const QString path =
        m_home.writeFile(hostileName, "[Desktop Entry]\nType=Application\nName=Evil\n" + exec);

    ASSERT_TRUE(DesktopEntryLauncher::launch(path));
    const QStringList arguments = recorder.recorded().split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(arguments, QStringList({";", "touch", marker, "&&", "echo", "$(touch", marker + ")", "`touch",
                                      marker + "`", "|", ">", marker, QDir::cleanPath(path)}));
    // A shell would run the rest of the line after the recorder: wait until nothing started here runs.
    for (const QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(10)) {
        if (!desktopEntryLaunchSomethingRunsIn(m_home.home())) {
            break;
        }
    }
    EXPECT_FALSE(desktopEntryLaunchSomethingRunsIn(m_home.home()));
    EXPECT_FALSE(QFileInfo::exists(marker)) << "no shell ran any part of the line";

    // The same entry outside the applications folders is never started.
    const QString outside =
        m_home.writeFile("Downloads/evil.desktop", "[Desktop Entry]\nType=Application\nName=E\n" + exec);
    QFile::remove(recorder.recordPath());
    EXPECT_FALSE(DesktopEntryLauncher::launch(outside));
    EXPECT_FALSE(
        DesktopEntryLauncher::launch(m_home.dataHome() + "/applications/../../Downloads/evil.desktop"));
}

} // namespace
