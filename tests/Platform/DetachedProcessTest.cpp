#include "Platform/Linux/DetachedProcess.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include <sys/types.h>
#include <unistd.h>

namespace {

// Runs the event loop until `done` holds or five seconds pass.
template <typename Done> bool spinUntil(Done done)
{
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The program runs where it is asked to, in a session of its own, with the signals this program
// ignores back at their defaults, and leaves no zombie behind once it ends.
TEST(DetachedProcessTest, AProgramStartsInItsFolderAndSessionWithDefaultSignalsAndIsReaped)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString script = folder.filePath("report.sh");
    const QString report = folder.filePath("report.txt");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "#!/bin/sh\n"
        "{ pwd; cut -d' ' -f6 /proc/$$/stat; grep SigIgn /proc/$$/status; echo \"$1|$2\"; } > \"$3.part\"\n"
        "mv \"$3.part\" \"$3\"\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString work = folder.filePath("work folder");
    ASSERT_TRUE(QDir().mkpath(work));

    // A broken pipe is ignored here, as a program that writes to sockets does.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const std::optional<qint64> pid = DetachedProcess::start(script, {"two words", "ünïcode", report}, work);
    std::signal(SIGPIPE, previous);
    ASSERT_TRUE(pid.has_value()) << std::strerror(errno);
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(report); }));
    const QStringList lines = readAll(report).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], work);
    EXPECT_EQ(lines[1].toLongLong(), *pid) << "the leader of a session of its own";
    EXPECT_NE(lines[1].toLongLong(), qint64(getsid(0)));
    const qulonglong ignored = lines[2].section('\t', 1).trimmed().toULongLong(nullptr, 16);
    EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0u) << "a broken pipe is not ignored there";
    EXPECT_EQ(lines[3], QStringLiteral("two words|ünïcode"));
    // A child that has ended but was never waited for still answers a signal of 0.
    EXPECT_TRUE(spinUntil([&] { return ::kill(pid_t(*pid), 0) != 0 && errno == ESRCH; }))
        << "the ended program is reaped";
}

TEST(DetachedProcessTest, AProgramThatCannotStartSaysWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        QString program;
        QString folder;
        int error;
    } cases[] = {
        {folder.filePath("missing"), QString(), ENOENT},
        {QStringLiteral("/bin/true"), folder.filePath("no such folder"), ENOENT},
        {folder.path(), QString(), EACCES},
    };
    for (const auto& each : cases) {
        errno = 0;
        EXPECT_FALSE(DetachedProcess::start(each.program, {}, each.folder)) << each.program.toStdString();
        EXPECT_EQ(errno, each.error) << each.program.toStdString();
    }
}
