/*
 * Checks that DataFile never loses what was on disk when reading or writing goes wrong. A failed
 * read marks the object unreadable, and its next write first moves the old file aside under a
 * dated name, so many tests read and then write through one object. A file-size limit and a tiny
 * mount would spoil the test process itself, so they are set in a forked child whose exit code
 * carries the verdict back. Tests that look at the log share g_dataFileLog, which a message
 * handler fills only while the calls under test run.
 */
#include "Platform/DataFile.h"
#include "Platform/ChildProcess.h"
#include "Support/FixedClock.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTimeZone>

#include <atomic>
#include <cerrno>
#include <thread>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using DataFileTest = TemporaryHomeTest;

// A decoder for readJson that asks for an object at the root with a string under `name`. The
// string is looked up only for the check, so valid JSON of the wrong shape, such as `{"name": 3}`,
// is refused too.
QJsonObject decodeNamed(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, "root");
    JsonRead::string(object, "name");
    return object;
}

// QDir leaves out dot files and, without the System flag, FIFOs and broken links. Both flags are
// needed for a leftover temporary file to show whatever its name or kind.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// In a forked child: puts a 16 KiB tmpfs on `folder`, in a mount namespace of the child's own so
// nothing outside sees it. Without root this needs unprivileged user namespaces.
bool mountTinyFileSystem(const QString& folder)
{
    // Root gets a mount namespace directly; anyone else must make a user namespace along with it,
    // in which the process may mount.
    if (::unshare(CLONE_NEWNS) != 0) {
        // The ids are read before unshare: inside a new user namespace without a mapping, getuid
        // and getgid give the overflow id instead of the real one.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        // The kernel lets an unprivileged process write gid_map only after setgroups is denied, so
        // this order matters. Each map covers a single id and keeps its number: uid 1000 writes
        // `1000 1000 1`.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeText("/proc/self/setgroups", "deny") ||
            !writeText("/proc/self/uid_map", QStringLiteral("%1 %1 1").arg(uid)) ||
            !writeText("/proc/self/gid_map", QStringLiteral("%1 %1 1").arg(gid))) {
            return false;
        }
    }
    // Where `/` is a shared mount, a new mount would spread back to the parent's namespace, so the
    // whole tree is made private before the tmpfs goes on.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=16k") == 0;
}

TEST_F(DataFileTest, AWriteOverTheFileSizeLimitFailsAndLeavesTheOldFileAsItWas)
{
    // The space before the colon is one that Qt's JSON writer would not produce, so comparing
    // bytes also catches a file that was read and written again.
    const QByteArray original = R"({"name" : "kept"})";
    const QString path = m_home.writeFile("data/usage.json", original);
    // The child writes 14336 bytes under a limit of 4096. It exits with 0 only if write() reports
    // failure; an exception gives 99 and death by a signal gives -1, so neither passes for a
    // refusal.
    const int code = runInChild([&] {
        limitFileSize(4096);
        return DataFile(path).write(largeContent()) ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the refused write must not report success";
    EXPECT_EQ(readWholeFile(path), original);
    EXPECT_EQ(filesIn(QFileInfo(path).absolutePath()), QStringList{"usage.json"})
        << "no temporary file is left";
}

TEST_F(DataFileTest, AWriteOnAFullFileSystemFailsAndLeavesTheOldFileAsItWas)
{
    const QString folder = m_home.home() + "/tiny";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The files are checked inside the child because the tmpfs exists only in its mount namespace;
    // the parent would see an empty folder.
    const int code = runInChild([&] {
        if (!mountTinyFileSystem(folder)) {
            return 77;
        }
        const QString path = folder + "/activity-history.json";
        DataFile file(path);
        if (!file.write("[]")) {
            return 2;
        }
        // With 4 KiB pages the file system has four. The old file holds one, and the 12 KiB left
        // cannot take 14 KiB while that file still stands.
        if (file.write(largeContent())) {
            return 1;
        }
        if (readWholeFile(path) != "[]") {
            return 3;
        }
        return filesIn(folder) == QStringList{"activity-history.json"} ? 0 : 4;
    });
    if (code == 77) {
        GTEST_SKIP() << "this machine gives no private tmpfs to an unprivileged test";
    }
    EXPECT_EQ(code, 0)
        << "1: success reported, 2: small write failed, 3: old file changed, 4: temporary file left";
}

TEST_F(DataFileTest, AFifoInPlaceOfTheFileIsUnreadableAtOnceAndKeptAside)
{
    const QString path = m_home.dataFolder() + "/preferences.json";
    ASSERT_TRUE(QDir().mkpath(m_home.dataFolder()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    DataFile file(path);
    EXPECT_EQ(file.readBytes(), std::nullopt); // no writer ever comes: a blocking open would hang here
    EXPECT_TRUE(file.isMarkedUnreadable());
    ASSERT_TRUE(file.write("{}"));
    // stat looks at the FIFO without opening it, which would block. Finding a FIFO also shows that
    // the thing itself was moved, not a copy of its content.
    struct stat aside {};
    ASSERT_EQ(::stat(QFile::encodeName(file.keptAsidePath()).constData(), &aside), 0);
    EXPECT_TRUE(S_ISFIFO(aside.st_mode));
    EXPECT_EQ(readWholeFile(path), "{}");
}

// A Qt message handler is a plain function and can capture nothing, so the messages go to a
// global. Each test that uses it clears it first.
QStringList g_dataFileLog;

void captureDataFileLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_dataFileLog.append(message);
}

// lstat does not follow links, so a link gives its own inode. 0 stands for a failed lookup.
ino_t inodeOf(const QString& path)
{
    struct stat found {};
    return ::lstat(QFile::encodeName(path).constData(), &found) == 0 ? found.st_ino : 0;
}

// A file far bigger than any store writes (sparse: no disk, no time) is refused before it is read,
// and moved aside by a rename. A dangling link that has the aside name already is left alone: the
// file goes to the next name instead of through the link.
TEST_F(DataFileTest, AnOutsizedFileIsUnreadableAtOnceAndRenamedAsideWithoutReplacingAnything)
{
    // The aside name carries the time in the clock's own zone: 10:20:05 in Tokyo gives `102005`,
    // where UTC would give `012005`.
    FixedClock clock(QDateTime(QDate(2026, 6, 11), QTime(10, 20, 5), QTimeZone("Asia/Tokyo")));
    const QString path = m_home.writeFile("data/usage.json", "");
    // One byte over the limit, so that the comparison is tried right at its edge.
    const qint64 size = DataFile::kMaximumReadBytes + 1;
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0);
    // Taken before the write: a rename keeps the inode, while a copy would get a new one.
    const ino_t inode = inodeOf(path);
    const QString taken = path + ".unreadable-20260611-102005";
    const QString elsewhere = m_home.home() + "/elsewhere.json";
    // An existence check that follows links says no for a dangling one, so it would take this name
    // for free.
    ASSERT_TRUE(QFile::link(elsewhere, taken));

    DataFile file(path, clock.clock());
    g_dataFileLog.clear();
    // The old handler goes back before the first assertion, since a failing ASSERT leaves the test
    // at once and would keep the capture installed for the tests after it.
    const QtMessageHandler previous = qInstallMessageHandler(captureDataFileLog);
    const std::optional<QByteArray> read = file.readBytes();
    qInstallMessageHandler(previous);
    EXPECT_EQ(read, std::nullopt);
    EXPECT_TRUE(file.isMarkedUnreadable());
    ASSERT_EQ(g_dataFileLog.size(), 1);
    EXPECT_TRUE(g_dataFileLog.first().startsWith("Quorlin: usage.json is unreadable ("))
        << g_dataFileLog.first().toStdString();

    ASSERT_TRUE(file.write("{}"));
    EXPECT_EQ(file.keptAsidePath().toStdString(), (taken + "-2").toStdString());
    EXPECT_EQ(inodeOf(taken + "-2"), inode) << "moved, not copied";
    EXPECT_EQ(QFileInfo(taken + "-2").size(), size);
    EXPECT_EQ(QFileInfo(taken).symLinkTarget(), elsewhere);
    EXPECT_FALSE(QFileInfo::exists(elsewhere)) << "nothing was written through the link";
    EXPECT_EQ(readWholeFile(path), "{}");
}

// A link to itself cannot be read through. It is what the user had there, so it is moved aside as
// it is, and the log says so.
TEST_F(DataFileTest, ALinkToItselfIsKeptAsideAsALinkAndTheLogSaysSo)
{
    ASSERT_TRUE(QDir().mkpath(m_home.dataFolder()));
    const QString path = m_home.dataFolder() + "/usage.json";
    // A relative target is resolved in the link's own folder, so `usage.json` leads back to the
    // link and opening it fails.
    ASSERT_EQ(::symlink("usage.json", QFile::encodeName(path).constData()), 0);

    DataFile file(path);
    g_dataFileLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureDataFileLog);
    const std::optional<QByteArray> read = file.readBytes();
    const bool written = file.write("{}");
    qInstallMessageHandler(previous);

    EXPECT_EQ(read, std::nullopt);
    ASSERT_TRUE(written) << g_dataFileLog.join('\n').toStdString();
    ASSERT_FALSE(file.keptAsidePath().isEmpty()) << g_dataFileLog.join('\n').toStdString();
    // The moved link still holds the text `usage.json`, which in the same folder resolves to the
    // original path.
    EXPECT_EQ(QFile::symLinkTarget(file.keptAsidePath()), path) << "the link itself, moved as it was";
    EXPECT_EQ(readWholeFile(path), "{}");
    // One message comes from the failed read, the other from the write that moved the link.
    ASSERT_EQ(g_dataFileLog.size(), 2) << g_dataFileLog.join('\n').toStdString();
    EXPECT_EQ(g_dataFileLog.last(),
              QStringLiteral("Quorlin: kept the unreadable symbolic link usage.json as %1")
                  .arg(QFileInfo(file.keptAsidePath()).fileName()));
}

TEST_F(DataFileTest, MissingFileIsQuietAndWritesMakeTheFolder)
{
    DataFile file(m_home.dataFolder() + "/sub/items.json");
    // A missing file also gives nullopt, but it is no damage: the object stays unmarked, so the
    // write has nothing to keep aside.
    EXPECT_EQ(file.readJson<QJsonObject>(decodeNamed), std::nullopt);
    EXPECT_FALSE(file.isMarkedUnreadable());
    ASSERT_TRUE(file.writeJson(QJsonObject{{"name", "x"}}));
    EXPECT_EQ(file.readJson<QJsonObject>(decodeNamed)->value("name"), "x");
}

TEST_F(DataFileTest, UnreadableFileIsKeptAsideBeforeTheFirstWrite)
{
    FixedClock clock(QDateTime(QDate(2026, 6, 11), QTime(10, 20, 5), QTimeZone("Asia/Tokyo")));
    // Only the first case fails as JSON. The other two parse and are refused by decodeNamed, which
    // must mark the file just the same.
    const QByteArray cases[] = {"{ not json", R"({"name": 3})", R"(["a list"])"};
    for (const QByteArray& broken : cases) {
        // The clock stands still, so an aside file from the round before would hold the expected
        // name and push this one to `-2`.
        QDir(m_home.dataFolder()).removeRecursively();
        const QString path = m_home.writeFile(".local/share/Quorlin Public/websites.json", broken);
        DataFile file(path, clock.clock());

        EXPECT_EQ(file.readJson<QJsonObject>(decodeNamed), std::nullopt) << broken.constData();
        EXPECT_TRUE(file.isMarkedUnreadable());
        EXPECT_EQ(readWholeFile(path), broken) << "reading must not touch the file";

        ASSERT_TRUE(file.writeJson(QJsonObject{{"name", "new"}}));
        const QString aside = path + ".unreadable-20260611-102005";
        EXPECT_EQ(file.keptAsidePath(), aside);
        EXPECT_EQ(readWholeFile(aside), broken);
        EXPECT_TRUE(readWholeFile(path).contains("new"));

        // Later writes go straight to the file.
        ASSERT_TRUE(file.writeJson(QJsonObject{{"name", "newer"}}));
        EXPECT_EQ(readWholeFile(aside), broken);
    }
}

TEST_F(DataFileTest, SecondUnreadableFileInTheSameSecondGetsItsOwnName)
{
    FixedClock clock(QDateTime(QDate(2026, 6, 11), QTime(10, 20, 5), QTimeZone("Asia/Tokyo")));
    const QString path = m_home.writeFile("data/usage.json", "garbage-1");
    {
        DataFile file(path, clock.clock());
        file.readBytes();
        // readBytes takes any bytes and does not parse them, so `garbage-1` reads well and the
        // mark has to be set by hand.
        file.markUnreadable("test");
        ASSERT_TRUE(file.write("{}"));
    }
    m_home.writeFile("data/usage.json", "garbage-2");
    // A fresh object on the same path with the same stopped clock: it arrives at the name already
    // taken and must add `-2` instead of replacing `garbage-1`.
    DataFile again(path, clock.clock());
    again.markUnreadable("test");
    ASSERT_TRUE(again.write("{}"));
    EXPECT_EQ(readWholeFile(path + ".unreadable-20260611-102005"), "garbage-1");
    EXPECT_EQ(readWholeFile(path + ".unreadable-20260611-102005-2"), "garbage-2");
}

TEST_F(DataFileTest, WriteIntoAnImpossibleFolderFailsAndKeepsTheOldFile)
{
    // A regular file stands where the parent folder should be, so the folder cannot be made.
    const QString blocker = m_home.writeFile("data/blocker", "a file, not a folder");
    DataFile file(blocker + "/inside.json");
    QString error;
    EXPECT_FALSE(file.write("{}", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readWholeFile(blocker), "a file, not a folder");
}

TEST_F(DataFileTest, AFolderThatTookTheFilesPlaceIsNamedAsAFolderNotAsAMissingPermission)
{
    // Read while it was a file, so the store writes without keeping anything aside first.
    const QString path = m_home.writeFile("data/websites.json", "{}");
    DataFile file(path);
    ASSERT_TRUE(file.readBytes());
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));

    EXPECT_FALSE(file.write("{}"));
    // Renaming a file over a folder fails with EISDIR; the code is kept so that the text can name
    // the real cause.
    EXPECT_EQ(file.writeProblem().code, EISDIR);
    EXPECT_TRUE(file.writeProblem().text(AppLanguage::japanese).contains("フォルダです"))
        << file.writeProblem().text(AppLanguage::japanese).toStdString();
    EXPECT_TRUE(file.writeProblem().text(AppLanguage::english).contains("it is a folder"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(DataFileTest, ReadersSeeEitherTheOldOrTheNewFileNeverAHalfOne)
{
    const QString path = m_home.dataFolder() + "/big.json";
    // Each content is a single repeated letter, so a cut or mixed read equals neither. The 2 MiB
    // size gives the reader time to fall into the middle of a write.
    const QByteArray a(2 * 1024 * 1024, 'a');
    const QByteArray b(2 * 1024 * 1024, 'b');
    DataFile file(path);
    ASSERT_TRUE(file.write(a));

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!done) {
            const QByteArray seen = readWholeFile(path);
            ++reads;
            if (seen != a && seen != b) {
                ++torn;
            }
        }
    });
    for (int i = 0; i < 40; ++i) {
        // The file starts as `a` and round 0 writes `b`, so every one of the 40 writes changes the
        // content.
        ASSERT_TRUE(file.write(i % 2 ? a : b));
    }
    done = true;
    reader.join();
    // Without a single read, the zero count of torn ones would prove nothing.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    // No temporary files are left beside it.
    EXPECT_EQ(QDir(m_home.dataFolder()).entryList(QDir::Files), QStringList({"big.json"}));
}

} // namespace
