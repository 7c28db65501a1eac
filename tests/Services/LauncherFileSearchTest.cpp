#include "Models/AppSettings.h"
#include "Services/FileSearchService.h"
#include "Services/Launcher/LauncherModel.h"
#include "Support/FakeFileSearchBackend.h"
#include "Support/LauncherStoresTest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>

#include <gtest/gtest.h>

namespace {

QString g_folder; // the searched folder of the running test

QString f(const QString& name)
{
    return g_folder + "/" + name;
}

QString id(const QString& name)
{
    return "file:" + f(name);
}

SearchCandidate fileRow(const QString& id, const QString& title, double score,
                        CandidateKind kind = CandidateKind::application)
{
    SearchCandidate candidate;
    candidate.id = id;
    candidate.title = title;
    candidate.kind = kind;
    candidate.score = score;
    return candidate;
}

// Local rows by query; file rows named after the found paths, scored by `fileScores` (50 else).
class FileRowsSearch : public LauncherSearching {
public:
    QHash<QString, QList<SearchCandidate>> byQuery;
    QHash<QString, double> fileScores;
    QStringList fileQueries;

    QList<SearchCandidate> localCandidates(const QString& query) override { return byQuery.value(query); }
    QList<SearchCandidate> taggedCandidates(const QString&) override { return {}; }
    QList<SearchCandidate> fileCandidates(const QList<QUrl>& urls, const QString& query) override
    {
        fileQueries.append(query);
        QList<SearchCandidate> rows;
        for (const QUrl& url : urls) {
            const QString name = QFileInfo(url.toLocalFile()).fileName();
            rows.append(
                fileRow("file:" + url.toLocalFile(), name, fileScores.value(name, 50), CandidateKind::file));
            rows.last().action = CandidateActions::OpenFile{url};
        }
        return rows;
    }
    QList<SearchCandidate> recentFileCandidates(const QList<QUrl>& urls) override
    {
        return fileCandidates(urls, QStringLiteral("(recent)"));
    }
};

// The model over a real file search service whose backend answers what `m_answer` says.
class LauncherFileSearchTest : public LauncherStoresTest {
protected:
    LauncherFileSearchTest()
    {
        // The service keeps only paths that exist.
        g_folder = m_home.home() + "/files";
        for (const char* name : {"report.pdf", "pinned rep.pdf", "rep 10.txt", "rep 9.txt", "old.txt",
                                 "news.txt", "other.txt", "new.pdf", "old.pdf"}) {
            m_home.writeFile(QString("files/") + name, "x");
        }
        QFile old(f("old.pdf"));
        old.open(QIODevice::ReadWrite);
        old.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime);
        m_settings.setFileSearchEnabled(true);
        m_settings.setSearchScopes({g_folder});
        m_model = std::make_unique<LauncherModel>(
            launcherServices(m_search, LauncherServiceComposition{m_effects, nullptr, m_files}));
    }
    ~LauncherFileSearchTest() override
    {
        m_release.release(100);
        m_files->waitForIdle();
    }

    // Lets the typing pause pass and every answer arrive.
    void settle()
    {
        const QDeadlineTimer deadline(LauncherModel::fileSearchDelayMs * 3);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        m_files->waitForIdle();
        QCoreApplication::processEvents();
    }
    QStringList presentedIDs() const
    {
        QStringList ids;
        for (const SearchCandidate& candidate : m_model->presentedResults()) {
            ids.append(candidate.id);
        }
        return ids;
    }
    void type(const QString& text) { m_model->queryEdited(text); }

    std::function<QStringList(const FileSearchRequest&, int)> m_answer = [](const FileSearchRequest&, int) {
        return QStringList{f("report.pdf")};
    };
    QSemaphore m_release{0};
    std::shared_ptr<FakeFileSearchBackend> m_backend = std::make_shared<FakeFileSearchBackend>(
        [this](const FileSearchRequest& request, int call) -> std::optional<QStringList> {
            return m_answer(request, call);
        });
    std::shared_ptr<FileSearchService> m_files = std::make_shared<FileSearchService>(m_backend);
    std::shared_ptr<FileRowsSearch> m_search = std::make_shared<FileRowsSearch>();
    std::unique_ptr<LauncherModel> m_model;
};

TEST_F(LauncherFileSearchTest, TypingSearchesOnceItPausesAndMergesFilesByScoreWithLocalRowsWinning)
{
    m_search->byQuery["rep"] = {
        fileRow("app:/a.desktop", "Reporter", 40),
        fileRow(id("pinned rep.pdf"), "pinned rep.pdf (pinned)", 30, CandidateKind::file)};
    m_search->fileScores = {
        {"report.pdf", 45}, {"pinned rep.pdf", 90}, {"rep 10.txt", 45}, {"rep 9.txt", 45}};
    m_answer = [](const FileSearchRequest&, int) {
        return QStringList{f("report.pdf"), f("pinned rep.pdf"), f("rep 10.txt"), f("rep 9.txt")};
    };
    type("r");
    type("re");
    type("rep");
    EXPECT_TRUE(m_backend->requests().isEmpty()); // nothing walks the disk while the user types
    m_model->select(3);
    settle();

    ASSERT_EQ(m_backend->requests().size(), 1);
    EXPECT_EQ(m_search->fileQueries, QStringList{"rep"});
    // Higher score first; equal scores by title with numbers by value; the pinned row keeps its own.
    EXPECT_EQ(presentedIDs(), (QStringList{id("rep 9.txt"), id("rep 10.txt"), id("report.pdf"),
                                           "app:/a.desktop", id("pinned rep.pdf")}));
    EXPECT_EQ(m_model->presentedResults().last().title, "pinned rep.pdf (pinned)");
    EXPECT_EQ(m_model->selectedIndex(), 0); // a keystroke reset it; the merge keeps it in range
}

TEST_F(LauncherFileSearchTest, ShortAssistantTaggedAndSwitchedOffQueriesSearchNoFiles)
{
    struct Case {
        const char* query;
        bool fileSearchOn;
        std::optional<QString> tag;
        bool searches;
    };
    const Case cases[] = {
        {"r", true, std::nullopt, false},          {"ai 猫の写真", true, std::nullopt, false},
        {"AI 猫の写真", true, std::nullopt, true}, {"猫の", true, std::nullopt, true},
        {"report", true, "work", false},           {"report", false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        m_settings.setFileSearchEnabled(c.fileSearchOn);
        m_model->selectTag(std::nullopt);
        if (c.tag) {
            m_model->selectTag(*c.tag);
        }
        const qsizetype before = m_backend->requests().size();
        type(c.query);
        settle();
        // A search with no hit asks once more with a looser name, so count searches, not requests.
        EXPECT_EQ(m_backend->requests().size() > before, c.searches);
        type(QString());
    }
}

TEST_F(LauncherFileSearchTest, AnAnswerForAnOlderTextNeverReachesTheListAndTypingNeverWaitsForIt)
{
    QSemaphore started;
    m_answer = [this, &started](const FileSearchRequest& request, int call) {
        if (call == 1) {
            started.release();
            m_release.acquire(); // a slow folder
            return QStringList{f("old.txt")};
        }
        return QStringList{request.predicate.contains("news") ? f("news.txt") : f("other.txt")};
    };
    type("olds");
    const QDeadlineTimer deadline(5000);
    while (started.available() == 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(started.available(), 1);
    // The walk is still running: every key is taken at once.
    for (const char* text : {"n", "ne", "new", "news"}) {
        type(text);
    }
    EXPECT_EQ(m_model->query(), "news");
    m_release.release();
    settle();
    EXPECT_EQ(presentedIDs(), QStringList{id("news.txt")});
}

TEST_F(LauncherFileSearchTest, AChosenTypeListsItsNewestFilesAndTheTagAndTypeReplaceEachOther)
{
    m_settings.setFileSearchEnabled(false); // a chosen type searches all the same
    m_answer = [](const FileSearchRequest& request, int) {
        return request.predicate.contains("pdf") ? QStringList{f("new.pdf"), f("old.pdf")} : QStringList{};
    };
    m_model->selectFileType(LauncherFileType::pdf);
    settle();
    EXPECT_EQ(presentedIDs(), (QStringList{id("new.pdf"), id("old.pdf")}));
    EXPECT_EQ(m_search->fileQueries, QStringList{"(recent)"});

    m_model->selectTag("Work");
    EXPECT_EQ(m_model->selectedFileType(), std::nullopt);
    // The chosen tag again, in another case and width, clears it.
    m_model->selectTag("ＷＯＲＫ");
    EXPECT_EQ(m_model->selectedTag(), std::nullopt);

    m_model->selectFileType(LauncherFileType::image);
    m_model->selectTag("work");
    EXPECT_EQ(m_model->selectedFileType(), std::nullopt);
    m_model->selectFileType(LauncherFileType::image);
    EXPECT_EQ(m_model->selectedTag(), std::nullopt);
    m_model->selectFileType(LauncherFileType::image);
    EXPECT_EQ(m_model->selectedFileType(), std::nullopt);
}

TEST_F(LauncherFileSearchTest, TheFileChipsTurnFileSearchOnAndTheFolderChipAlsoFolders)
{
    m_settings.setFileSearchEnabled(false);
    m_settings.setIncludeFoldersInSearch(false);
    m_model->toggleKindFilter(LauncherFilterKind::file);
    EXPECT_TRUE(m_settings.fileSearchEnabled());
    EXPECT_FALSE(m_settings.includeFoldersInSearch());
    m_model->toggleKindFilter(LauncherFilterKind::folder);
    EXPECT_TRUE(m_settings.includeFoldersInSearch());
    EXPECT_TRUE(m_settings.launcherKindFilter().count(LauncherFilterKind::folder));
    m_model->toggleKindFilter(LauncherFilterKind::website);
    EXPECT_FALSE(m_settings.launcherKindFilter().count(LauncherFilterKind::website));
}

} // namespace
