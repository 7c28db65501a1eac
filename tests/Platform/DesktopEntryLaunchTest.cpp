#include "Platform/Linux/DesktopEntryLauncher.h"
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
class DesktopEntryLaunchArgumentsTest : public TemporaryHomeTest {
protected:
    QString recorder()
    {
        const QString path =
            m_home.writeFile("bin/recorder", QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; "
                                                     "done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                                                 .arg(m_home.home() + "/arguments")
                                                 .toUtf8());
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString recorded()
    {
        const QString path = m_home.home() + "/arguments";
        const QDeadlineTimer deadline(10s);
        while (!QFileInfo::exists(path) && !deadline.hasExpired()) {
            QThread::msleep(20);
        }
        return QString::fromUtf8(readWholeFile(path));
    }
};

TEST_F(DesktopEntryLaunchArgumentsTest, ShellSyntaxInExecAndFileNameStaysPlainArguments)
{
    const QString marker = m_home.home() + "/pwned";
    const QByteArray exec = "Exec=\"" + recorder().toUtf8() + "\" ; touch " + marker.toUtf8() +
                            " && echo $(touch " + marker.toUtf8() + ") `touch " + marker.toUtf8() + "` | > " +
                            marker.toUtf8() + " %k %f\n";
    const QString hostileName = ".local/share/applications/x;touch $HOME|pwned`id`.desktop";
    const QString path =
        m_home.writeFile(hostileName, "[Desktop Entry]\nType=Application\nName=Evil\n" + exec);

    ASSERT_TRUE(DesktopEntryLauncher::launch(path));
    const QStringList arguments = recorded().split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(arguments, QStringList({";", "touch", marker, "&&", "echo", "$(touch", marker + ")", "`touch",
                                      marker + "`", "|", ">", marker, QDir::cleanPath(path)}));
    QThread::msleep(100);
    EXPECT_FALSE(QFileInfo::exists(marker)) << "no shell ran any part of the line";

    // The same entry outside the applications folders is never started.
    const QString outside =
        m_home.writeFile("Downloads/evil.desktop", "[Desktop Entry]\nType=Application\nName=E\n" + exec);
    QFile::remove(m_home.home() + "/arguments");
    EXPECT_FALSE(DesktopEntryLauncher::launch(outside));
    EXPECT_FALSE(
        DesktopEntryLauncher::launch(m_home.dataHome() + "/applications/../../Downloads/evil.desktop"));
}

} // namespace
