#include "Core/JsonRead.h"
#include "Models/AppSettings.h"
#include "Services/ClipboardStore.h"
#include "Services/DraftStore.h"
#include "Services/SnippetStore.h"
#include "Support/FakeUserDefaults.h"
#include "Support/FixedClock.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

class TextStoresTest : public TemporaryHomeTest {
protected:
    QString draftPath() const { return m_home.dataFolder() + "/draft.json"; }
    FixedClock m_clock;
};

TEST_F(TextStoresTest, DraftKeepsTheQueryOnlyWhileEnabledAndNotSensitive)
{
    {
        DraftStore store(m_home.dataFolder(), m_clock.clock());
        store.save("天気", true);
        EXPECT_EQ(store.text(), "天気");
        EXPECT_TRUE(readWholeFile(draftPath()).contains("\"updatedAt\" : \"2026-06-11T01:20:00Z\""));
    }
    DraftStore store(m_home.dataFolder(), m_clock.clock());
    EXPECT_EQ(store.text(), "天気");
    store.save("my password=hunter2", true);
    EXPECT_EQ(store.text(), "");
    EXPECT_FALSE(QFile::exists(draftPath()));

    store.save("again", true);
    store.save("again", false);
    EXPECT_EQ(store.text(), "");
    EXPECT_FALSE(QFile::exists(draftPath()));

    store.save("", true);
    EXPECT_EQ(store.text(), "");
    EXPECT_FALSE(QFile::exists(draftPath())) << "an unchanged empty draft writes nothing";
}

TEST_F(TextStoresTest, DraftIsCutAndWrittenOnlyWhenItChanges)
{
    DraftStore store(m_home.dataFolder(), m_clock.clock());
    const QString long60k = QString(60'000, QChar(u'あ'));
    store.save(long60k, true);
    EXPECT_EQ(store.text().size(), 50'000);
    QFile::remove(draftPath());
    store.save(long60k + "more", true);
    EXPECT_FALSE(QFile::exists(draftPath())) << "typing beyond the cut changes nothing";

    // A longer stored draft is restored whole.
    m_home.writeFile(
        ".local/share/Quorlin Public/draft.json",
        QStringLiteral(R"({"text": "%1", "updatedAt": "2026-06-11T01:20:00Z"})").arg(long60k).toUtf8());
    DraftStore restored(m_home.dataFolder(), m_clock.clock());
    EXPECT_EQ(restored.text().size(), 60'000);
}

TEST_F(TextStoresTest, ASensitiveStoredDraftIsNeitherRestoredNorLeftBehindByClear)
{
    const QByteArray secret = R"({"text": "api_key=abc", "updatedAt": "2026-06-11T01:20:00Z"})";
    m_home.writeFile(".local/share/Quorlin Public/draft.json", secret);
    DraftStore store(m_home.dataFolder(), m_clock.clock());
    EXPECT_EQ(store.text(), "");
    EXPECT_EQ(readWholeFile(draftPath()), secret) << "starting does not delete it";
    QSignalSpy changes(&store, &DraftStore::textChanged);
    store.clear();
    EXPECT_FALSE(QFile::exists(draftPath()));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(TextStoresTest, AnUnreadableDraftIsKeptAsideAndKeystrokesWithDraftsOffLeaveTheDiskAlone)
{
    const QByteArray broken = R"({"text": 3})";
    m_home.writeFile(".local/share/Quorlin Public/draft.json", broken);
    DraftStore store(m_home.dataFolder(), m_clock.clock());
    store.save("k", false);
    EXPECT_FALSE(QFile::exists(draftPath()));
    const QStringList aside = QDir(m_home.dataFolder()).entryList({"draft.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readWholeFile(m_home.dataFolder() + "/" + aside.first()), broken);

    // Once the file is gone, further keystrokes do not go to the disk at all.
    const QString planted = m_home.writeFile(".local/share/Quorlin Public/draft.json", "planted");
    store.save("ke", false);
    store.save("key", false);
    EXPECT_EQ(readWholeFile(planted), "planted");

    // A saved draft is deleted again by the next clear.
    store.save("kept", true);
    store.save("kept", false);
    EXPECT_FALSE(QFile::exists(draftPath()));
}

TEST_F(TextStoresTest, ClipboardIsCutByAgeOnLoadAndClearedToAnEmptyList)
{
    FakeUserDefaults defaults;
    AppSettings settings(defaults);
    const QByteArray list = R"([
        {"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "text": "new", "capturedAt": "2026-06-10T01:20:00Z"},
        {"id": "7F9619FF-8B86-D011-B42D-00C04FC964FF", "text": "edge", "capturedAt": "2026-05-12T01:20:00Z",
         "sourceBundleIdentifier": "org.example.App"},
        {"id": "8F9619FF-8B86-D011-B42D-00C04FC964FF", "text": "old", "capturedAt": "2026-05-11T01:20:00Z"}])";
    const QString path = m_home.writeFile(".local/share/Quorlin Public/clipboard.json", list);
    ClipboardStore store(settings, m_home.dataFolder(), m_clock.clock());
    ASSERT_EQ(store.items().size(), 2);
    EXPECT_EQ(store.items()[0].sourceBundleIdentifier, std::nullopt);
    EXPECT_EQ(store.items()[1].sourceBundleIdentifier, "org.example.App");
    EXPECT_EQ(readWholeFile(path), list) << "pruning on load writes nothing";
    store.clear();
    EXPECT_EQ(readWholeFile(path), "[]");
}

TEST_F(TextStoresTest, SnippetsNeedEveryKey)
{
    m_home.writeFile(".local/share/Quorlin Public/snippets.json",
                     R"([{"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "name": "n", "keyword": "k", "body": "b", "tags": [], "createdAt": "2026-06-10T01:20:00Z",
        "updatedAt": "2026-06-10T01:20:00Z"}])");
    EXPECT_EQ(SnippetStore(m_home.dataFolder()).snippets().size(), 1);
    m_home.writeFile(".local/share/Quorlin Public/snippets.json",
                     R"([{"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "name": "n", "keyword": "k", "body": "b", "createdAt": "2026-06-10T01:20:00Z",
        "updatedAt": "2026-06-10T01:20:00Z"}])");
    EXPECT_TRUE(SnippetStore(m_home.dataFolder()).snippets().isEmpty());
}

} // namespace
