/*
 * Tests the backup of the data folder that is made when the program's version changes. The
 * fixture's tests fill a temporary home, call run() and look at the backup folders and at the last
 * prepared version in the defaults. That version links one run to the next: it names where the
 * upgrade comes from, and a failed run leaves it alone, so setting it by hand stages an upgrade.
 * The time and the copy function are passed in, which makes folder names predictable and lets a
 * copy fail on demand.
 */
#include "Services/UpdateDataBackupService.h"

#include "Support/FakeUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace Backup = UpdateDataBackupService;

const QDateTime kNow = QDateTime::fromString("2026-03-01T12:34:56Z", Qt::ISODate);

// Creates missing parent folders as well, so a path inside Workflows needs no preparation.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as a marker text, so it is not mistaken for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class UpdateDataBackupServiceTest : public ::testing::Test {
protected:
    QString data() const { return home.filePath("Quorlin Public"); }
    QString root() const { return home.filePath("Quorlin Update Backups"); }
    QStringList backups() const
    {
        // Hidden entries and plain files are listed too, so a leftover from a broken backup shows
        // up under whatever name it has.
        return QDir(root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    Backup::Outcome run(const QString& version, const QDateTime& now = kNow,
                        const Backup::CopyItem& copy = Backup::copyItem)
    {
        return Backup::backupIfNeeded(version, data(), std::nullopt, defaults, now, copy);
    }

    QTemporaryDir home;
    FakeUserDefaults defaults;
};

TEST_F(UpdateDataBackupServiceTest, CopiesTheListedItemsOncePerVersion)
{
    writeFile(data() + "/Workflows/a.json", "command");
    writeFile(data() + "/Workflows/.hidden", "kept too");
    writeFile(data() + "/websites.json", "sites");
    writeFile(data() + "/usage.json", "not backed up");

    const Backup::Outcome first = run("1.4 beta/2-52");
    ASSERT_FALSE(first.error) << first.error->toStdString();
    // No earlier version is recorded, hence existing-data as the origin. The blank and the slash
    // of the version become hyphens in the folder name, while the defaults keep the version
    // unchanged.
    EXPECT_EQ(first.backupFolder, root() + "/backup-20260301-123456-existing-data-to-1.4-beta-2-52");
    EXPECT_EQ(readFile(*first.backupFolder + "/Workflows/a.json"), "command");
    EXPECT_EQ(readFile(*first.backupFolder + "/Workflows/.hidden"), "kept too");
    EXPECT_EQ(readFile(*first.backupFolder + "/websites.json"), "sites");
    EXPECT_FALSE(QFile::exists(*first.backupFolder + "/usage.json"));
    EXPECT_EQ(defaults.stringValue(Backup::lastPreparedVersionKey), "1.4 beta/2-52");

    // The same version again touches nothing.
    defaults.clearWrites();
    EXPECT_FALSE(run("1.4 beta/2-52").backupFolder);
    EXPECT_TRUE(defaults.writes().isEmpty());
    EXPECT_EQ(backups().size(), 1);

    // Two backups in one second for the same versions: the second gets a suffix.
    defaults.setString(Backup::lastPreparedVersionKey, "1.4 beta/2-52");
    const auto again = [&] {
        // The call before recorded 1.4.0-52, so without this the second one would find nothing to
        // do.
        defaults.setString(Backup::lastPreparedVersionKey, "1.3.2-40");
        return run("1.4.0-52").backupFolder.value_or(QString());
    };
    const QString a = again();
    const QString b = again();
    EXPECT_EQ(QFileInfo(a).fileName(), "backup-20260301-123456-1.3.2-40-to-1.4.0-52");
    EXPECT_TRUE(QFileInfo(b).fileName().startsWith("backup-20260301-123456-1.3.2-40-to-1.4.0-52-"));
    // Nine more characters: a hyphen and a suffix of eight.
    EXPECT_EQ(QFileInfo(b).fileName().size(), QFileInfo(a).fileName().size() + 9);
}

TEST_F(UpdateDataBackupServiceTest, FreshInstallationRecordsTheVersionWithoutAFolder)
{
    writeFile(data() + "/usage.json", "only files that are not backed up");
    EXPECT_FALSE(run("1.0-1").backupFolder);
    EXPECT_EQ(defaults.stringValue(Backup::lastPreparedVersionKey), "1.0-1");
    // Not even the empty parent folder may be left behind.
    EXPECT_FALSE(QFileInfo::exists(root()));
}

TEST_F(UpdateDataBackupServiceTest, KeepsTheThreeNewestBackups)
{
    writeFile(data() + "/snippets.json", "[]");
    // With the new backup there are five. The new one and those of April and March stay, and
    // January and February are deleted.
    for (const char* name : {"backup-20250101-000000-a-to-b", "backup-20250201-000000-a-to-b",
                             "backup-20250301-000000-a-to-b", "backup-20250401-000000-a-to-b"}) {
        QDir().mkpath(root() + "/" + name);
    }
    writeFile(root() + "/backup-notes.txt", "a file, not a backup");
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath("precious"), "never followed");
    // The zeros make this the oldest by name, but a link is neither counted among the three, nor
    // removed, nor followed to the files behind it.
    QFile::link(elsewhere.path(), root() + "/backup-00000000-000000-link");

    ASSERT_FALSE(run("2.0-9").error);
    EXPECT_EQ(backups(), QStringList({"backup-00000000-000000-link", "backup-20250301-000000-a-to-b",
                                      "backup-20250401-000000-a-to-b",
                                      "backup-20260301-123456-existing-data-to-2.0-9", "backup-notes.txt"}));
    EXPECT_EQ(readFile(elsewhere.filePath("precious")), "never followed");
}

TEST_F(UpdateDataBackupServiceTest, AFailedCopyLeavesNoBackupAndNoRecordedVersion)
{
    writeFile(data() + "/Workflows/a.json", "command");
    writeFile(data() + "/websites.json", "sites");
    writeFile(data() + "/quick-commands.json", "quick");
    defaults.setString(Backup::lastPreparedVersionKey, "1.0-1");

    int copies = 0;
    const Backup::Outcome failed =
        run("2.0-2", kNow, [&](const QString& from, const QString& to, QString* error) {
            // The first copy succeeds and the second fails, so there is a partly filled backup to
            // clean up.
            if (++copies == 2) {
                *error = "disk full";
                return false;
            }
            return Backup::copyItem(from, to, error);
        });
    EXPECT_EQ(failed.error, "disk full");
    EXPECT_FALSE(failed.backupFolder);
    EXPECT_TRUE(backups().isEmpty()) << backups().join(", ").toStdString();
    // The old version has to stay recorded, because it is what makes the next run try again.
    EXPECT_EQ(defaults.stringValue(Backup::lastPreparedVersionKey), "1.0-1");

    // The next launch tries again and succeeds.
    ASSERT_FALSE(run("2.0-2").error);
    // A single folder without a suffix: the failed run left nothing that the name could clash
    // with.
    EXPECT_EQ(backups(), QStringList{"backup-20260301-123456-1.0-1-to-2.0-2"});
}

TEST(UpdateDataBackupIdentityTest, VersionIdentityAndSafeNames)
{
    EXPECT_EQ(Backup::versionIdentity({{"CFBundleShortVersionString", "1.4.0"}, {"CFBundleVersion", "52"}}),
              "1.4.0-52");
    // Here 52 is a number and not a text, and it counts as missing just like the absent short
    // version.
    EXPECT_EQ(Backup::versionIdentity({{"CFBundleVersion", 52}}), "unknown-unknown");
    EXPECT_EQ(Backup::safeComponent("1.4 beta/2"), "1.4-beta-2");
    // One hyphen for one character, although it takes three bytes in UTF-8.
    EXPECT_EQ(Backup::safeComponent("版"), "-");
    EXPECT_EQ(Backup::safeComponent(""), "unknown");
}

} // namespace
