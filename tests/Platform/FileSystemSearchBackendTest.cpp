/*
 * These tests build real files and folders below a temporary "scope" folder and check which paths
 * the backend's walk returns for a predicate. Most go through one helper that parses typed text
 * into a predicate, runs a fresh backend and sorts the answer; the date test passes predicates
 * directly. An answer without a value means the search failed, while an empty list means nothing
 * matched.
 */
#include "Platform/Linux/FileSystemSearchBackend.h"

#include "Core/FileSearchQuery.h"
#include "Models/LauncherFileType.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdio>

#include <sys/stat.h>

namespace {

class FileSystemSearchBackendTest : public TemporaryHomeTest {
protected:
    // An invalid date, the default, leaves the time at which the file was written.
    QString file(const QString& relative, const QDateTime& modified = {})
    {
        const QString path = m_home.writeFile("scope/" + relative, "x");
        if (modified.isValid()) {
            QFile f(path);
            // The time can only be set on an open file; ReadWrite opens it without cutting its
            // content.
            f.open(QIODevice::ReadWrite);
            f.setFileTime(modified, QFileDevice::FileModificationTime);
        }
        return path;
    }
    QString scope() const { return m_home.home() + "/scope"; }
    QStringList run(const QString& typed, QStringList excluded = {}, int maximum = 2000)
    {
        FileSystemSearchBackend backend;
        // The parse result is used unchecked, so the typed text must be one that parses. Files
        // ending in "bak" are left out of every run.
        const auto found = backend.paths(
            {FileSearchQuery::parse(typed)->metadataPredicate(), {scope()}, excluded, {"bak"}, maximum});
        EXPECT_TRUE(found);
        QStringList sorted = found.value_or(QStringList());
        // The order of a walk is not fixed, so the expected lists below are written in sorted
        // order: capitals first, then "a/", then "report-", then "reports".
        sorted.sort();
        return sorted;
    }
};

TEST_F(FileSystemSearchBackendTest, WalksTheScopesWithoutHiddenExcludedOrLinkedFolders)
{
    const QString report = file("Report_2024.pdf");
    const QString deep = file("a/b/c/old report.txt");
    const QString folder = scope() + "/reports";
    QDir().mkpath(folder);
    file(".cache/report.txt");
    file("node_modules/report.js");
    file("report.bak");
    file("notes.txt");
    m_home.writeFile("outside/report-outside.txt", "x");
    QFile::link(m_home.home() + "/outside", scope() + "/link");
    QFile::link(report, scope() + "/report-link.pdf");

    // A link to a file is listed under its own name, but a link to a folder is not entered, so the
    // file in "outside" stays away.
    EXPECT_EQ(run("report", {"node_modules"}),
              QStringList({report, deep, scope() + "/report-link.pdf", folder}));
    // Full-width letters match plain ones, and both words must occur, which leaves the one name
    // with 2024.
    EXPECT_EQ(run(QString::fromUtf8("Ｒｅｐｏｒｔ 2024")), QStringList({report}));
    // An exclusion may be a bare folder name or a whole path; the path drops "a/b/c/old
    // report.txt", so four matches become three.
    EXPECT_EQ(run("report", {"node_modules", scope() + "/a"}).size(), 3);
    EXPECT_EQ(run("report", {"node_modules"}, 2).size(), 2);
}

TEST_F(FileSystemSearchBackendTest, DateWindowsAndFailures)
{
    const QString fresh = file("fresh.md", QDateTime::currentDateTime().addSecs(-60));
    file("old.md", QDateTime::currentDateTime().addDays(-40));
    FileSystemSearchBackend backend;
    const QString type = LauncherFileTypes::metadataPredicate(LauncherFileType::text);
    // The 30-day window falls between the two ages, one minute and forty days.
    EXPECT_EQ(
        backend.paths({type + " && kMDItemFSContentChangeDate >= $time.today(-30)", {scope()}, {}, {}, 10}),
        QStringList({fresh}));
    EXPECT_EQ(backend.paths({type, {scope()}, {}, {}, 10})->size(), 2);
    // An unknown operator gives no value, whereas the missing folder below gives an empty list.
    EXPECT_FALSE(backend.paths({"kMDItemFSName ~ 'x'", {scope()}, {}, {}, 10}));
    EXPECT_EQ(backend.paths({type, {m_home.home() + "/missing"}, {}, {}, 10}), QStringList());
}

// A name that is not valid UTF-8 cannot be carried in a path the rest of the program opens: it is
// left out, and so is what lies in such a folder; every listed path names a real file.
TEST_F(FileSystemSearchBackendTest, NamesThatAreNotUtf8AreLeftOutRatherThanListedUnderAWrongPath)
{
    const QString plain = file("report-plain.txt");
    const QByteArray folder = QFile::encodeName(scope());
    // The bytes FF and FE never occur in valid UTF-8. The folder holds a validly named file, which
    // shows that its content is left out too.
    for (const QByteArray& name : {QByteArray("report-\xff.txt"), QByteArray("report-dir-\xfe")}) {
        const QByteArray path = folder + "/" + name;
        if (name.endsWith(".txt")) {
            FILE* handle = std::fopen(path.constData(), "w");
            ASSERT_NE(handle, nullptr);
            std::fclose(handle);
        } else {
            ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
            FILE* handle = std::fopen((path + "/report-inside.txt").constData(), "w");
            ASSERT_NE(handle, nullptr);
            std::fclose(handle);
        }
    }
    // A real replacement character in a valid name is kept.
    const QString replacement = file(QString::fromUtf8("report-\uFFFD.txt"));

    const QStringList found = run("report");
    // Decoding the FF byte to a replacement character would list this same valid path twice;
    // comparing the whole list catches that, where the existence check below would not.
    EXPECT_EQ(found, QStringList({plain, replacement}));
    for (const QString& path : found) {
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
}

} // namespace
