/*
 * Checks how the text of a Linux process stat file yields a start time and an ended state, how a
 * process is read by its id, and how desktop file names are guessed from a RunningApplication. The
 * parsing cases use literal texts and need no real process; the reading case uses the test program
 * itself.
 */
#include "Platform/Linux/ProcessIdentity.h"
#include "Platform/RunningApplications.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace {

TEST(ProcessIdentityTest, StartTimeIsReadAfterTheLastParenthesisOfTheCommand)
{
    // A command name may hold spaces and parentheses of its own.
    const QByteArray stat =
        "4242 (evil) (1 2 3) S 1 4242 4242 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 1 0 987654 "
        "1000 10 18446744073709551615";
    // The start time is the 20th field after the last parenthesis, counting the state S as the
    // first. Counting from the first closing parenthesis would shift the fields by three and give
    // 0.
    EXPECT_EQ(ProcessIdentity::startTimeFromStat(stat), 987654u);
}

TEST(ProcessIdentityTest, AZombieHasEnded)
{
    // An ended process its parent has not collected yet still has a stat file; it runs no more.
    EXPECT_TRUE(
        ProcessIdentity::hasEnded("77 (quit app) Z 1 77 77 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 5000 0 0"));
    // The text breaks off right after the state, so hasEnded must not depend on later fields. In
    // the next case Z is only the command's name; the state is S.
    EXPECT_TRUE(ProcessIdentity::hasEnded("77 (a) X 1"));
    EXPECT_FALSE(ProcessIdentity::hasEnded("77 (Z) S 1 77 77 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 5000 0 0"));
}

TEST(ProcessIdentityTest, MalformedStatTextsGiveNoStartTime)
{
    // In the last text the 20th field is there but is no number. Failure is an empty optional, so
    // it can't be mistaken for a start time of 0.
    for (const QByteArray& stat :
         {QByteArray(""), QByteArray("4242 no parenthesis S 1 2 3"), QByteArray("4242 (short) S 1 2 3"),
          QByteArray("1 (x) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 notanumber 0")}) {
        EXPECT_FALSE(ProcessIdentity::startTimeFromStat(stat).has_value()) << stat.constData();
    }
}

TEST(ProcessIdentityTest, ReadsThisProcessAndNothingForAnEndedOne)
{
    const auto self = ProcessIdentity::read(qint32(QCoreApplication::applicationPid()));
    ASSERT_TRUE(self.has_value());
    EXPECT_GT(self->startTime, 0u);
    EXPECT_EQ(self->executablePath, QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    EXPECT_EQ(ProcessIdentity::read(qint32(QCoreApplication::applicationPid()))->startTime, self->startTime);

    EXPECT_FALSE(ProcessIdentity::read(0).has_value());
    EXPECT_FALSE(ProcessIdentity::read(-5).has_value());
    // 2147483632 still fits in a qint32 but lies far above the highest process id Linux hands out.
    EXPECT_FALSE(ProcessIdentity::read(0x7ffffff0).has_value());
}

TEST(DesktopFileIdGuessesTest, AnnouncedIdFirstThenWindowClassThenExecutable)
{
    RunningApplication app;
    app.desktopFileIdHint = "org.example.Editor";
    app.windowClass = "Editor";
    app.windowInstance = "editor";
    app.executablePath = "/usr/lib/editor/editor-bin";
    // Guesses that differ only in case are both kept, and the executable gives its file name
    // without the directory.
    EXPECT_EQ(desktopFileIdGuesses(app), (QStringList{"org.example.Editor.desktop", "Editor.desktop",
                                                      "editor.desktop", "editor-bin.desktop"}));
}

TEST(DesktopFileIdGuessesTest, SkipsEmptyAndPathLikeNamesAndKeepsAGivenSuffix)
{
    RunningApplication app;
    app.desktopFileIdHint = "org.example.Viewer.desktop";
    // A class of blanks counts as empty, and an instance holding slashes is dropped, so neither
    // adds a guess.
    app.windowClass = "  ";
    app.windowInstance = "../../evil";
    EXPECT_EQ(desktopFileIdGuesses(app), (QStringList{"org.example.Viewer.desktop"}));
    EXPECT_TRUE(desktopFileIdGuesses(RunningApplication()).isEmpty());
}

} // namespace
