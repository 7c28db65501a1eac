#include "Platform/Linux/MarkdownNotesBackend.h"
#include "Services/AppleNotesService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MarkdownNotesBackendTest : public ::testing::Test {
protected:
    QStringList notesIn(const QString& folder) const
    {
        return QDir(m_root + "/" + folder).entryList(QStringList{"*.md"}, QDir::Files, QDir::Name);
    }
    QByteArray read(const QString& path) const
    {
        QFile file(m_root + "/" + path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QString m_root = m_dir.filePath("Notes");
    QDateTime m_now = QDateTime(QDate(2026, 3, 5), QTime(9, 30, 15));
    MarkdownNotesBackend m_backend{m_root, [this] { return m_now; }};
    AppleNotesService m_service{m_backend};
};

TEST_F(MarkdownNotesBackendTest, SavesTheTextAsTypedUnderAccountAndFolder)
{
    EXPECT_EQ(m_service.createNote("\n\nShopping list\nmilk & eggs <2> \"x\" 'y'\n", " ", ""), std::nullopt);
    ASSERT_EQ(notesIn("iCloud/Quorlin"), QStringList({"2026-03-05 093015 Shopping-list.md"}));
    EXPECT_EQ(read("iCloud/Quorlin/2026-03-05 093015 Shopping-list.md"),
              "Shopping list\nmilk & eggs <2> \"x\" 'y'\n");
    EXPECT_EQ(m_service.lastSavedTitle(), "Shopping list");
    EXPECT_EQ(std::get<QStringList>(m_service.accountNames()), QStringList({"iCloud"}));
}

// A note that holds an address with a password is saved as typed, since the user confirmed it;
// its file name never carries the password, however the address is written or cut.
TEST_F(MarkdownNotesBackendTest, AFileNameNeverCarriesAPassword)
{
    const struct {
        QString body;
        QString file;
    } cases[] = {
        {u"\u200Bhttps://user:secret@wiki.example/"_qs, "2026-03-05 093015 https-wiki-example.md"},
        {"see https:user:secret@wiki.example/page today",
         "2026-03-05 093015 see-https-wiki-example-page-today.md"},
        {u"https://user:secret\u2028@wiki.example/"_qs, "2026-03-05 093015 https-wiki-example.md"},
        {QString(50, 'a') + " https://user:secret@wiki.example/",
         "2026-03-05 093015 " + QString(40, 'a') + ".md"},
        {"https://a@b:secret@wiki.example/ and ftp://me:secret@files.example",
         "2026-03-05 093015 https-wiki-example-and-ftp-files-example.md"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        QDir(m_root).removeRecursively();
        ASSERT_EQ(m_service.createNote(c.body, "Quorlin", "iCloud"), std::nullopt);
        EXPECT_EQ(notesIn("iCloud/Quorlin"), QStringList({c.file}));
        EXPECT_EQ(read("iCloud/Quorlin/" + c.file), c.body.trimmed().toUtf8() + "\n");
        EXPECT_FALSE(m_service.lastSavedTitle().value_or("").contains("secret"));
    }
    // Whatever title a caller gives.
    EXPECT_EQ(MarkdownNotesBackend::slug("HTTPS://USER:SECRET@WIKI.EXAMPLE"), "HTTPS-WIKI-EXAMPLE");
    EXPECT_EQ(MarkdownNotesBackend::slug(u"h\nttps:user:secret@wiki.example"_qs), "https-wiki-example");
}

TEST_F(MarkdownNotesBackendTest, NotesWithTheSameTitleInTheSameSecondAreAllKept)
{
    for (const char* body : {"会議メモ\none", "会議メモ\ntwo", "会議メモ\nthree"}) {
        EXPECT_EQ(m_service.createNote(body, "Work", "Mine"), std::nullopt);
    }
    EXPECT_EQ(notesIn("Mine/Work"),
              QStringList({"2026-03-05 093015 会議メモ 2.md", "2026-03-05 093015 会議メモ 3.md",
                           "2026-03-05 093015 会議メモ.md"}));
    EXPECT_EQ(read("Mine/Work/2026-03-05 093015 会議メモ.md"), "会議メモ\none\n");
    EXPECT_EQ(read("Mine/Work/2026-03-05 093015 会議メモ 3.md"), "会議メモ\nthree\n");
}

TEST_F(MarkdownNotesBackendTest, NamesThatLeaveTheirFolderAreRefused)
{
    const struct {
        QString folder, account;
    } cases[] = {
        {"../escape", "iCloud"}, {"a/b", "iCloud"},     {"a\\b", "iCloud"},
        {"..", "iCloud"},        {".hidden", "iCloud"}, {"Quorlin", ".."},
        {"Quorlin", "."},        {"Quorlin", "/etc"},   {QString("nul") + QChar(0) + "x", "iCloud"},
    };
    for (const auto& c : cases) {
        const std::optional<AppleNotesError> error = m_service.createNote("text", c.folder, c.account);
        ASSERT_TRUE(error) << c.folder.toStdString() << " / " << c.account.toStdString();
        EXPECT_TRUE(error->description().startsWith("Appleメモへ保存できませんでした。"));
    }
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("escape")));
    EXPECT_TRUE(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(MarkdownNotesBackendTest, ALinkedFolderOutsideTheNotesIsRefused)
{
    QDir().mkpath(m_root + "/iCloud");
    QDir().mkpath(m_dir.filePath("elsewhere"));
    ASSERT_TRUE(QFile::link(m_dir.filePath("elsewhere"), m_root + "/iCloud/Linked"));
    ASSERT_TRUE(m_service.createNote("text", "Linked", "iCloud"));
    EXPECT_TRUE(QDir(m_dir.filePath("elsewhere")).isEmpty());
    EXPECT_EQ(m_service.lastSavedTitle(), std::nullopt);
}

// An account folder that links out of the notes is refused before anything is made through it,
// and so is a link that leads nowhere.
TEST_F(MarkdownNotesBackendTest, ALinkedAccountOutsideTheNotesIsRefusedBeforeCreatingAnything)
{
    QDir().mkpath(m_root);
    QDir().mkpath(m_dir.filePath("elsewhere"));
    ASSERT_TRUE(QFile::link(m_dir.filePath("elsewhere"), m_root + "/iCloud"));
    ASSERT_TRUE(QFile::link(m_dir.filePath("missing"), m_root + "/Dangling"));
    for (const QString account : {"iCloud", "Dangling"}) {
        const std::optional<AppleNotesError> error = m_service.createNote("text", "Quorlin", account);
        ASSERT_TRUE(error) << account.toStdString();
        EXPECT_TRUE(error->message.japanese().contains("外を指しています")) << account.toStdString();
        EXPECT_TRUE(error->description(AppLanguage::english).contains("points outside the notes location"))
            << error->description(AppLanguage::english).toStdString();
    }
    EXPECT_TRUE(QDir(m_dir.filePath("elsewhere")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("missing")));
}

} // namespace
