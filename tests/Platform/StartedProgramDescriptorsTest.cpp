#include "Platform/Linux/DetachedProcess.h"
#include "Platform/Linux/LinuxDesktopServices.h"
#include "Platform/Linux/SystemShortcutReader.h"
#include "Services/ApprovedScriptRunner.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A program that records which descriptors it was started with into `report`, whatever arguments
// it is given: "ls -l" of /proc/self/fd, run by a script, holds what the script was started with
// (the shell keeps its own descriptors close-on-exec) and the folder it reads.
void writeDescriptorRecorder(const QString& path, const QString& report)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\nls -l /proc/self/fd > '%1.part' && mv '%1.part' '%1'\n")
                   .arg(report)
                   .toUtf8());
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The descriptor numbers of a recorded "ls -l" listing, each with what it leads to (ls's own left out).
QStringList recordedDescriptors(const QString& report)
{
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(report) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly)) {
        return {QStringLiteral("(nothing recorded)")};
    }
    QStringList descriptors;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const qsizetype arrow = line.indexOf(QLatin1String(" -> "));
        // The folder "ls" itself reads.
        if (arrow > 0 && !line.endsWith(QLatin1String("/fd"))) {
            descriptors.append(line.left(arrow).section(' ', -1) + QLatin1Char(' ') + line.mid(arrow + 4));
        }
    }
    return descriptors;
}

} // namespace

// Every way this program starts another one leaves it the standard input, output and error alone,
// whatever this program holds open without close-on-exec (a library's descriptor, say).
TEST(StartedProgramDescriptorsTest, AStartedProgramHoldsOnlyDescriptorsZeroToTwo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    // A descriptor numbered as the one a started program once wrote to, and an open file higher up.
    const int low = ::dup2(ends[1], 14);
    const int high = ::open("/dev/null", O_RDONLY);
    const int highest = ::dup2(high, 251);
    const auto closeAll = qScopeGuard([&] {
        for (const int descriptor : {ends[0], ends[1], low, high, highest}) {
            ::close(descriptor);
        }
    });
    ASSERT_EQ(low, 14);
    ASSERT_EQ(highest, 251);
    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(folder.path()) + ":" + path);

    const struct {
        const char* way;
        const char* program; // the recorder's name in the folder (first on PATH)
        std::function<void(const QString& recorder)> start;
    } ways[] = {
        {"an application (DetachedProcess)", "application",
         [](const QString& recorder) { ASSERT_TRUE(DetachedProcess::start(recorder, {"--new-window"})); }},
        {"an address (xdg-open)", "xdg-open",
         [](const QString&) { ASSERT_TRUE(LinuxDesktopServices().openUrl(QUrl("https://example.com/"))); }},
        {"a folder (its opener, a QProcess)", "folder-opener",
         [&folder](const QString& recorder) {
             LinuxDesktopServices::openFolderWithProgram(recorder, QUrl::fromLocalFile(folder.path()),
                                                         [](bool) {});
         }},
        {"the desktop's key settings (gsettings, a QProcess)", "gsettings",
         [](const QString&) {
             SystemShortcutReader::defaultGsettingsRunner()(
                 QStringLiteral("org.gnome.desktop.wm.keybindings"), QStringLiteral("switch-input-source"));
         }},
        {"an approved script (a QProcess)", "script",
         [&folder](const QString&) {
             auto* runner = new ApprovedScriptRunner(folder.path(), QCoreApplication::instance());
             runner->run(QStringLiteral("script"), QStringLiteral("text"), [](auto) {});
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        const QString report = folder.filePath(QString::fromLatin1(way.program) + ".fd");
        const QString recorder = folder.filePath(QString::fromLatin1(way.program));
        writeDescriptorRecorder(recorder, report);
        way.start(recorder);
        const QStringList descriptors = recordedDescriptors(report);
        QStringList numbers;
        for (const QString& descriptor : descriptors) {
            numbers.append(descriptor.section(' ', 0, 0));
        }
        EXPECT_EQ(numbers, (QStringList{"0", "1", "2"})) << descriptors.join(", ").toStdString();
    }
}
