#include "Services/UpdateDataBackupTask.h"

#include "Platform/DataFile.h"
#include "Platform/DataWriteGate.h"
#include "Services/WebsiteStore.h"
#include "Support/FakeUserDefaults.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

namespace Backup = UpdateDataBackupService;

const QDateTime kTaskNow = QDateTime::fromString("2026-03-01T12:34:56Z", Qt::ISODate);

QByteArray readBackupFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    for (QDeadlineTimer deadline(timeoutMs); !condition(); QThread::msleep(5)) {
        if (deadline.hasExpired()) {
            return false;
        }
    }
    return true;
}

RegisteredWebsite namedSite(const QString& name)
{
    RegisteredWebsite website;
    website.id = QUuid::createUuid();
    website.name = name;
    website.urlString = QStringLiteral("https://%1.example.com").arg(name.toLower());
    return website;
}

// A data folder whose websites were saved by an older version, and the store that opens them.
class UpdateDataBackupTaskTest : public ::testing::Test {
protected:
    UpdateDataBackupTaskTest()
    {
        QDir().mkpath(data());
        WebsiteStore older(data() + "/websites.json");
        EXPECT_FALSE(older.upsert(namedSite("Old")));
        m_oldWebsites = readBackupFile(data() + "/websites.json");
        m_defaults.setString(Backup::lastPreparedVersionKey, "1.0-1");
    }
    ~UpdateDataBackupTaskTest() override { DataWriteGate::shared().release(); }

    QString data() const { return m_home.filePath("Quorlin Public"); }
    Backup::Plan plan() { return *Backup::plan("2.0-2", data(), std::nullopt, m_defaults, kTaskNow); }

    QTemporaryDir m_home;
    FakeUserDefaults m_defaults;
    QByteArray m_oldWebsites;
};

// The program's main thread saves a website while the backup is still copying: the save waits
// until the backup holds the file as it was, then lands; quitting meanwhile waits for the backup
// and records it.
TEST_F(UpdateDataBackupTaskTest, AStoreWriteDuringTheBackupLandsOnlyAfterTheBackupHoldsTheOldFile)
{
    WebsiteStore store(data() + "/websites.json");
    std::atomic<bool> copying{false};
    std::atomic<bool> letCopy{false};
    UpdateDataBackupTask task(plan(), m_defaults,
                              [&](const QString& from, const QString& to, QString* error) {
                                  copying = true;
                                  while (!letCopy) {
                                      QThread::msleep(2);
                                  }
                                  return Backup::copyItem(from, to, error);
                              });
    task.start();
    ASSERT_TRUE(waitFor([&] { return copying.load(); }));

    // Lets the copy go on once the save below is waiting (or after a while, when nothing holds it).
    std::thread backupEnds([&] {
        waitFor([] { return DataWriteGate::shared().waitingWriters() == 1; });
        letCopy = true;
    });
    const auto saved = store.upsert(namedSite("New"));
    backupEnds.join();
    EXPECT_FALSE(saved);

    task.waitForFinished(); // as the quit does, without the event loop
    ASSERT_TRUE(task.outcome().backupFolder);
    EXPECT_EQ(readBackupFile(*task.outcome().backupFolder + "/websites.json"), m_oldWebsites);
    EXPECT_TRUE(readBackupFile(data() + "/websites.json").contains("New"));
    EXPECT_EQ(m_defaults.stringValue(Backup::lastPreparedVersionKey), "2.0-2");
    EXPECT_FALSE(DataWriteGate::shared().isHeld());
}

// A failed backup refuses writes of the files it should have copied (their stores report it and
// keep the file), not of other files; letting writes through ends the refusal.
TEST_F(UpdateDataBackupTaskTest, AFailedBackupRefusesWritesOfTheCopiedFilesUntilLetThrough)
{
    WebsiteStore store(data() + "/websites.json");
    const qsizetype sites = store.websites().size();
    UpdateDataBackupTask task(plan(), m_defaults, [](const QString&, const QString&, QString* error) {
        *error = "disk full";
        return false;
    });
    task.start();
    task.waitForFinished();
    EXPECT_EQ(task.outcome().error, "disk full");
    EXPECT_EQ(m_defaults.stringValue(Backup::lastPreparedVersionKey), "1.0-1");

    const auto refused = store.upsert(namedSite("New"));
    ASSERT_TRUE(refused);
    ASSERT_TRUE(std::holds_alternative<FileWriteError>(*refused));
    EXPECT_TRUE(std::get<FileWriteError>(*refused).message.contains("disk full"));
    EXPECT_EQ(readBackupFile(data() + "/websites.json"), m_oldWebsites);
    EXPECT_EQ(store.websites().size(), sites);

    // Files the backup does not copy, and files made since it started, hold no data it should have
    // kept: they are written as ever.
    WebsiteStore elsewhere(data() + "/Other/websites.json");
    EXPECT_FALSE(elsewhere.upsert(namedSite("Elsewhere")));
    EXPECT_TRUE(DataFile(data() + "/Workflows/new.json").write("{}"));
    EXPECT_TRUE(DataFile(data() + "/Workflows/new.json").write("{\"again\": true}"));

    DataWriteGate::shared().release();
    EXPECT_FALSE(store.upsert(namedSite("New")));
    EXPECT_TRUE(readBackupFile(data() + "/websites.json").contains("New"));
}

} // namespace
