#include "Platform/DataFile.h"
#include "Support/FixedClock.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonObject>
#include <QTimeZone>

#include <atomic>
#include <thread>

namespace {

using DataFileTest = TemporaryHomeTest;

QJsonObject decodeNamed(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, "root");
    JsonRead::string(object, "name");
    return object;
}

TEST_F(DataFileTest, MissingFileIsQuietAndWritesMakeTheFolder)
{
    DataFile file(m_home.dataFolder() + "/sub/items.json");
    EXPECT_EQ(file.readJson<QJsonObject>(decodeNamed), std::nullopt);
    EXPECT_FALSE(file.isMarkedUnreadable());
    ASSERT_TRUE(file.writeJson(QJsonObject{{"name", "x"}}));
    EXPECT_EQ(file.readJson<QJsonObject>(decodeNamed)->value("name"), "x");
}

TEST_F(DataFileTest, UnreadableFileIsKeptAsideBeforeTheFirstWrite)
{
    FixedClock clock(QDateTime(QDate(2026, 6, 11), QTime(10, 20, 5), QTimeZone("Asia/Tokyo")));
    const QByteArray cases[] = {"{ not json", R"({"name": 3})", R"(["a list"])"};
    for (const QByteArray& broken : cases) {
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
        file.markUnreadable("test");
        ASSERT_TRUE(file.write("{}"));
    }
    m_home.writeFile("data/usage.json", "garbage-2");
    DataFile again(path, clock.clock());
    again.markUnreadable("test");
    ASSERT_TRUE(again.write("{}"));
    EXPECT_EQ(readWholeFile(path + ".unreadable-20260611-102005"), "garbage-1");
    EXPECT_EQ(readWholeFile(path + ".unreadable-20260611-102005-2"), "garbage-2");
}

TEST_F(DataFileTest, WriteIntoAnImpossibleFolderFailsAndKeepsTheOldFile)
{
    const QString blocker = m_home.writeFile("data/blocker", "a file, not a folder");
    DataFile file(blocker + "/inside.json");
    QString error;
    EXPECT_FALSE(file.write("{}", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readWholeFile(blocker), "a file, not a folder");
}

TEST_F(DataFileTest, ReadersSeeEitherTheOldOrTheNewFileNeverAHalfOne)
{
    const QString path = m_home.dataFolder() + "/big.json";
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
        ASSERT_TRUE(file.write(i % 2 ? a : b));
    }
    done = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    // No temporary files are left beside it.
    EXPECT_EQ(QDir(m_home.dataFolder()).entryList(QDir::Files), QStringList({"big.json"}));
}

} // namespace
