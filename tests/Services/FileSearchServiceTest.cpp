#include "Services/FileSearchService.h"

#include "Core/FileSearchQuery.h"
#include "Support/Eventually.h"
#include "Support/FakeFileSearchBackend.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimeZone>

namespace {

QStringList pathsOf(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        paths.append(url.toLocalFile());
    }
    return paths;
}

class FileSearchServiceTest : public TemporaryHomeTest {
protected:
    QString folder(const QString& name)
    {
        const QString path = m_home.home() + "/" + name;
        QDir().mkpath(path);
        return path;
    }
    QString file(const QString& relative, const QDateTime& modified = {})
    {
        const QString path = m_home.writeFile(relative, "x");
        if (modified.isValid()) {
            QFile f(path);
            f.open(QIODevice::ReadWrite);
            f.setFileTime(modified, QFileDevice::FileModificationTime);
        }
        return path;
    }
    std::shared_ptr<FakeFileSearchBackend> backend(FakeFileSearchBackend::Answer answer = {})
    {
        return std::make_shared<FakeFileSearchBackend>(std::move(answer));
    }
};

TEST_F(FileSearchServiceTest, AsksTheBackendWithTheNamePredicateAndTypeClause)
{
    const QString a = folder("A");
    const QString b = folder("B");
    const QString pdf = file("A/plan.pdf");
    file("A/plan.txt");
    auto fake = backend([&](const FileSearchRequest&, int) { return QStringList{pdf, a + "/plan.txt"}; });
    FileSearchService service(fake);
    FileSearchParameters parameters{
        "plan", {a, b, m_home.home() + "/missing"}, {}, {}, false, false, LauncherFileType::pdf, 10};

    EXPECT_EQ(pathsOf(service.searchNow(parameters)), QStringList({pdf}));
    ASSERT_EQ(fake->requests().size(), 1);
    EXPECT_EQ(fake->requests()[0].folders, QStringList({a, b}));
    EXPECT_EQ(fake->requests()[0].predicate, FileSearchQuery::parse("plan")->metadataPredicate() + " && " +
                                                 LauncherFileTypes::metadataPredicate(LauncherFileType::pdf));
    EXPECT_EQ(fake->requests()[0].maximumResults, 2000);

    // Nothing to look for: the backend is not asked.
    parameters.query = "p";
    EXPECT_TRUE(service.searchNow(parameters).isEmpty());
    parameters = {"plan", {a}, {}, {}, false, false, std::nullopt, 10};
    EXPECT_TRUE(service.searchNow(parameters).isEmpty());
    EXPECT_EQ(fake->requests().size(), 1);
}

TEST_F(FileSearchServiceTest, TypedPathsAreDirectHitsUnlessExcluded)
{
    const QString scope = folder("Scope");
    folder("Scope2");
    const QString outside = file("Elsewhere/plan.txt");
    const QString relative = file("Scope2/docs/plan.txt");
    auto fake = backend();
    FileSearchService service(fake);

    FileSearchParameters parameters{outside, {scope}, {}, {}, true, true, std::nullopt, 10};
    EXPECT_EQ(pathsOf(service.searchNow(parameters)), QStringList({outside}));
    parameters.excludedPaths = {"Elsewhere"};
    EXPECT_TRUE(service.searchNow(parameters).isEmpty());

    parameters = {"docs/plan.txt", {scope, m_home.home() + "/Scope2"}, {}, {}, true, true, std::nullopt, 10};
    EXPECT_EQ(pathsOf(service.searchNow(parameters)), QStringList({relative}));
}

TEST_F(FileSearchServiceTest, FilesOrFoldersOnlyAndExclusionsOfFoundPaths)
{
    const QString scope = folder("S");
    const QString reportFolder = folder("S/report");
    const QString reportFile = file("S/report.txt");
    const QString hiddenByRule = file("S/node_modules/report.js");
    auto fake = backend([&](const FileSearchRequest&, int) {
        return QStringList{reportFolder, reportFile, hiddenByRule};
    });
    FileSearchService service(fake);
    FileSearchParameters parameters{"report", {scope}, {"node_modules"}, {}, false, true, std::nullopt, 10};
    EXPECT_EQ(pathsOf(service.searchNow(parameters)), QStringList({reportFolder}));
    parameters.includesFiles = true;
    parameters.includesFolders = false;
    EXPECT_EQ(pathsOf(service.searchNow(parameters)), QStringList({reportFile}));
    parameters.includesFolders = true;
    parameters.excludedExtensions = {".TXT"};
    EXPECT_EQ(pathsOf(service.searchNow(parameters)), QStringList({reportFolder}));
}

TEST_F(FileSearchServiceTest, SecondPassIgnoresSeparatorsOnlyAfterAnEmptyFirstRun)
{
    const QString scope = folder("S");
    const QString found = file("S/report_2024.pdf");
    const QString firstPredicate = FileSearchQuery::parse("report2024")->metadataPredicate();
    auto fake = backend([&](const FileSearchRequest& request, int) -> std::optional<QStringList> {
        if (request.predicate == firstPredicate) {
            return QStringList();
        }
        return QStringList{found};
    });
    FileSearchService service(fake);
    FileSearchParameters parameters{"report2024", {scope}, {}, {}, true, true, std::nullopt, 10};
    EXPECT_EQ(pathsOf(service.searchNow(parameters)), QStringList({found}));
    EXPECT_EQ(fake->requests().size(), 2);

    auto failing = backend([](const FileSearchRequest&, int) { return std::nullopt; });
    FileSearchService failingService(failing);
    EXPECT_TRUE(failingService.searchNow(parameters).isEmpty());
    EXPECT_EQ(failing->requests().size(), 1) << "a failed first run is not followed by a second";
}

TEST_F(FileSearchServiceTest, RecentFilesWidenTheWindowAndComeNewestFirst)
{
    const QString scope = folder("S");
    QStringList files;
    const QDateTime base(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc());
    for (int i = 0; i < 10; ++i) {
        files.append(file(QString("S/f%1.md").arg(i), base.addDays(i)));
    }
    files.append(file("S/same-b.md", base));
    files.append(file("S/same-a.md", base));
    // Ties go by code point: U+FF46 before U+1F600, though its UTF-16 unit is the greater one.
    files.append(file("S/\U0001F600.md", base));
    files.append(file("S/\uFF46.md", base));
    auto fake = backend([&](const FileSearchRequest&, int) { return files + QStringList{scope + "/x.pdf"}; });
    FileSearchService service(fake);
    const QStringList result = pathsOf(service.recentFilesNow(LauncherFileType::text, {scope}, {}, {}, 40));
    ASSERT_EQ(fake->requests().size(), 5);
    const QString type = LauncherFileTypes::metadataPredicate(LauncherFileType::text);
    EXPECT_EQ(fake->requests()[0].predicate, type + " && kMDItemFSContentChangeDate >= $time.today(-1)");
    EXPECT_EQ(fake->requests()[3].predicate, type + " && kMDItemFSContentChangeDate >= $time.today(-365)");
    EXPECT_EQ(fake->requests()[4].predicate, type);
    ASSERT_EQ(result.size(), 14);
    EXPECT_EQ(result.first(), files[9]);
    EXPECT_EQ(result.mid(9), QStringList({files[0], scope + "/same-a.md", scope + "/same-b.md",
                                          scope + "/\uFF46.md", scope + "/\U0001F600.md"}));

    // Enough in the first window: one run. A failure in any window: nothing at all.
    EXPECT_EQ(service.recentFilesNow(LauncherFileType::text, {scope}, {}, {}, 5).size(), 5);
    EXPECT_EQ(fake->requests().size(), 6);
    auto failsThird = backend([&](const FileSearchRequest&, int call) -> std::optional<QStringList> {
        return call == 3 ? std::nullopt : std::optional<QStringList>(files.mid(0, 2));
    });
    FileSearchService failing(failsThird);
    EXPECT_TRUE(failing.recentFilesNow(LauncherFileType::text, {scope}, {}, {}, 40).isEmpty());
}

TEST_F(FileSearchServiceTest, OnlyTheNewestRequestIsAnswered)
{
    const QString scope = folder("S");
    const QString first = file("S/alpha.txt");
    const QString second = file("S/beta.txt");
    auto fake = backend([&](const FileSearchRequest& request, int) {
        return QStringList{request.predicate.contains("alpha") ? first : second};
    });
    FileSearchService service(fake);
    QList<QStringList> answers;
    const auto record = [&answers](const QList<QUrl>& urls) { answers.append(pathsOf(urls)); };
    service.search({"alpha", {scope}, {}, {}, true, true, std::nullopt, 10}, record);
    service.search({"beta", {scope}, {}, {}, true, true, std::nullopt, 10}, record);
    ASSERT_TRUE(eventually([&] { return answers.size() == 1; }, 5000)) << answers.size();
    // Every request has run and every answer it sent has been handled.
    service.waitForIdle();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(answers, QList<QStringList>({{second}}));
    // The first may have been skipped as stale before it started; the newest always ran, last.
    ASSERT_GE(fake->requests().size(), 1);
    EXPECT_TRUE(fake->requests().last().predicate.contains("beta"));

    service.search({"alpha", {scope}, {}, {}, true, true, std::nullopt, 10}, record);
    service.cancelPending();
    service.waitForIdle();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(answers.size(), 1);
}

} // namespace
