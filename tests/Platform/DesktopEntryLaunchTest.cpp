#include "Platform/Linux/DesktopEntryLauncher.h"
#include "Support/ArgumentRecorder.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace std::chrono_literals;

namespace {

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
    QThread::msleep(100);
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
