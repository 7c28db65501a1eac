/*
 * Checks the rows offered for quitting running applications. filter decides whether a query asks
 * for quitting and which name it gives, and candidates turns the matching applications into rows,
 * leaving out the process whose id is passed as its own. normalizedPath is checked separately as a
 * key for telling whether two paths mean one application.
 */
#include "Core/RunningApplicationQuitPolicy.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace RunningApplicationQuitPolicy;

// Without a desktop file id the row is named by its process, and without a path it has no icon.
RunningApplication runningApp(qint32 pid, const QString& name,
                              const std::optional<QString>& desktopFileId = {},
                              const std::optional<QString>& path = {})
{
    RunningApplication a;
    a.processId = pid;
    a.name = name;
    a.desktopFileId = desktopFileId;
    a.desktopFilePath = path;
    return a;
}

// An empty filter means any application, and no value means the query is not about quitting. The
// word stands alone, before a name with white space between, or after a name joined by を. "を終了"
// has no name before the を and is no quit query, and neither is "quitfirefox".
TEST(RunningApplicationQuitPolicyTest, RecognisesQuitQueries)
{
    struct Case {
        QString query;
        std::optional<QString> filter;
    } cases[] = {
        {"終了", ""},
        {" quit ", ""},
        {"QUIT", ""},
        {"しゅうりょう", ""},
        {"起動中", ""},
        {"きどうちゅう", ""},
        {"QUIT   Firefox", "Firefox"},
        {"終了 ターミナル", "ターミナル"},
        {"quitfirefox", std::nullopt},
        {"終了ターミナル", std::nullopt},
        {"Firefoxを終了", "Firefox"},
        {"Firefox をしゅうりょう", "Firefox"},
        {"を終了", std::nullopt},
        {"Firefox", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filter(c.query), c.filter) << c.query.toStdString();
    }
}

TEST(RunningApplicationQuitPolicyTest, RowsForQuittableApplications)
{
    const QList<RunningApplication> running{
        runningApp(10, "Firefox", "firefox.desktop", "/usr/share/applications/firefox.desktop"),
        runningApp(12, "Finder", "com.apple.finder"),
        runningApp(13, "xterm"),
        runningApp(14, "Files", "org.gnome.Nautilus.desktop"),
    };
    // Four applications give three rows, because Finder is never offered. No application here has
    // process 99, so none is left out as this program itself.
    const auto all = candidates("終了", running, 99, AppLanguage::japanese);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].id, "quit:firefox.desktop");
    EXPECT_EQ(all[0].title, "Firefoxを終了");
    EXPECT_EQ(all[0].subtitle, "起動中 · Enterで終了");
    EXPECT_EQ(all[0].kind, CandidateKind::command);
    EXPECT_EQ(all[0].score, 10000);
    EXPECT_EQ(all[0].searchableText, "Firefox");
    EXPECT_EQ(all[0].iconURL, QUrl::fromLocalFile("/usr/share/applications/firefox.desktop"));
    const auto* quit = std::get_if<CandidateActions::QuitApplication>(&all[0].action);
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->processID, 10);
    EXPECT_EQ(quit->name, "Firefox");
    // xterm has no desktop file id, so its process number 13 stands in the row id.
    EXPECT_EQ(all[1].id, "quit:13");
    EXPECT_FALSE(all[1].iconURL);

    // Part of a name is enough and case is ignored: "fire" finds Firefox.
    const auto english = candidates("quit fire", running, 0, AppLanguage::english);
    ASSERT_EQ(english.size(), 1);
    EXPECT_EQ(english[0].title, "Quit Firefox");
    EXPECT_EQ(english[0].subtitle, "Running · Press Return to quit");

    EXPECT_TRUE(candidates("quit zzz", running, 0, AppLanguage::english).isEmpty());
    EXPECT_TRUE(candidates("Firefox", running, 0, AppLanguage::english).isEmpty());
}

// This program's own windows are known by their process, whatever they are called or matched to:
// never offered, while another program's window beside them is.
TEST(RunningApplicationQuitPolicyTest, ThisProgramsOwnProcessIsNeverOffered)
{
    const qint32 own = 4321;
    const struct {
        const char* what;
        RunningApplication self;
    } cases[] = {
        {"a window with no desktop-file id", runningApp(own, "Quorlin")},
        {"a window matched to our desktop entry", runningApp(own, "Quorlin", "quorlin.desktop")},
        {"a window named like another program", runningApp(own, "Editor", "org.example.Editor.desktop")},
        {"a window with no name", runningApp(own, "?")},
    };
    for (const auto& c : cases) {
        // The other window has the next process number and, in the third case, the same name and
        // desktop id as our own, so the process is all that can separate them.
        const RunningApplication other = runningApp(own + 1, "Editor", "org.example.Editor.desktop");
        for (const QString& query :
             {QStringLiteral("終了"), QStringLiteral("quit"), c.self.name + "を終了"}) {
            QList<qint32> offered;
            for (const SearchCandidate& row :
                 candidates(query, {c.self, other}, own, AppLanguage::japanese)) {
                offered.append(std::get<CandidateActions::QuitApplication>(row.action).processID);
            }
            // The other window is expected when the filter is empty or the query starts with its
            // name. For "Quorlinを終了" neither holds, and the list must be empty, since our own
            // window is the only match.
            const bool othersName =
                query.startsWith(other.name) || RunningApplicationQuitPolicy::filter(query) == "";
            EXPECT_EQ(offered, othersName ? QList<qint32>{own + 1} : QList<qint32>{})
                << c.what << " / " << query.toStdString();
        }
    }
}

TEST(RunningApplicationQuitPolicyTest, NormalizedPathsCompareOneApplication)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString real = dir.filePath("Editor.desktop");
    // Opening for writing creates the file, so the link made next points at something that exists.
    QFile(real).open(QIODevice::WriteOnly);
    const QString link = dir.filePath("link.desktop");
    ASSERT_TRUE(QFile::link(real, link));
    // The link is followed, so both addresses give one key.
    EXPECT_EQ(normalizedPath(QUrl::fromLocalFile(link)), normalizedPath(QUrl::fromLocalFile(real)));
    // The result is for comparing only: it is in lower case and has lost its outer slashes, so it
    // no longer works as a path to open.
    EXPECT_EQ(normalizedPath(QUrl::fromLocalFile("/Applications/Foo.app/")), "applications/foo.app");
}

} // namespace
