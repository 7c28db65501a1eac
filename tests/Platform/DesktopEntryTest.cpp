/*
 * Follows a desktop entry from its text to a running program. DesktopEntry::parse accepts or
 * refuses the text, commandLine turns Exec into a list of arguments, and DesktopEntryLauncher
 * starts the result for entries in the applications folders. The launch tests put a recorder
 * program in Exec and compare the arguments it wrote down. One of them takes the longer way, from
 * a workflow definition through WorkflowExecutor and the live environment.
 */
#include "Platform/Linux/DesktopEntry.h"
#include "Platform/Linux/DesktopEntryApplications.h"
#include "Platform/Linux/DesktopEntryLauncher.h"
#include "Services/WorkflowExecutor.h"
#include "Services/WorkflowInputEnvironment.h"
#include "Support/ArgumentRecorder.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace std::chrono_literals;

namespace {

TEST(DesktopEntry, ExecIsSplitByTheQuotingRules)
{
    // No shell is involved, so single quotes, `~` and `;` are ordinary characters. Quotes may
    // start inside a word, so `c"d e"f` becomes `cd ef`. File and URL codes vanish because no
    // files are passed: `--file=%f` leaves `--file=`, and a line of only `%U` has no program left
    // and gives nullopt.
    const struct {
        QString exec;
        std::optional<QStringList> arguments;
    } cases[] = {
        {"firefox %u", QStringList{"firefox"}},
        {"/opt/app/bin/app --new-window %U --flag",
         QStringList{"/opt/app/bin/app", "--new-window", "--flag"}},
        {R"("/opt/My App/run" "a b" c"d e"f)", QStringList{"/opt/My App/run", "a b", "cd ef"}},
        // The file's own escapes come first, so a backslash inside quotes is written four times.
        {R"(run "say \"hi\" \$HOME \\\\ \`x\`")", QStringList{"run", R"(say "hi" $HOME \ `x`)"}},
        {"run 100%% --file=%f", QStringList{"run", "100%", "--file="}},
        {"sh -c 'rm -rf ~; echo' ; reboot",
         QStringList{"sh", "-c", "'rm", "-rf", "~;", "echo'", ";", "reboot"}},
        {R"(run "unterminated)", std::nullopt},
        {R"(run "bad \q escape")", std::nullopt},
        {"run %z", std::nullopt},
        {"", std::nullopt},
        {"%U", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto entry = DesktopEntry::parse(
            "[Desktop Entry]\nType=Application\nName=A\nIcon=app-icon\nExec=" + c.exec.toUtf8() + "\n");
        // A bad Exec does not spoil parsing; it shows only when commandLine is asked.
        ASSERT_TRUE(entry) << c.exec.toStdString();
        EXPECT_EQ(entry->commandLine(), c.arguments) << c.exec.toStdString();
    }
    const auto withCodes = DesktopEntry::parse("[Desktop Entry]\nName=Editor\nIcon=ed\nExec=ed %i %c %k\n");
    // `%i` becomes two arguments, `--icon` and the icon's name; `%k` is the path given to
    // commandLine, as the parsed text does not know its own file.
    EXPECT_EQ(withCodes->commandLine("/x/ed.desktop"),
              QStringList({"ed", "--icon", "ed", "Editor", "/x/ed.desktop"}));
}

TEST(DesktopEntry, FilesAreReadStrictly)
{
    // Spaces around `=` are dropped and `\s` stands for a space. In a list `\;` is a semicolon
    // within an item, so Categories has three items, and the closing `;` adds no empty one.
    const auto entry =
        DesktopEntry::parse("# comment\n[Desktop Entry]\nName = Terminal\\sOne\nName[ja]=端末\n"
                            "Categories=System;Terminal\\;Emulator;TerminalEmulator;\n"
                            "[Desktop Action new]\nName=Other\nExec=other\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->value("Name"), "Terminal One");
    EXPECT_EQ(entry->value("Name[ja]"), "端末");
    EXPECT_EQ(entry->list("Categories"), QStringList({"System", "Terminal;Emulator", "TerminalEmulator"}));
    EXPECT_TRUE(entry->isTerminalEmulator());
    EXPECT_FALSE(entry->contains("Exec")) << "keys of other groups stay out";

    // In turn: a key before any group, a key given twice, a line without `=`, no Desktop Entry
    // group, bytes that are not UTF-8, and a space inside a key.
    for (const QByteArray& bad :
         {QByteArray("Name=x\n[Desktop Entry]\n"), QByteArray("[Desktop Entry]\nName=a\nName=b\n"),
          QByteArray("[Desktop Entry]\njust text\n"), QByteArray("[Other]\nName=x\n"),
          QByteArray("[Desktop Entry]\nName=\xff\xfe\n"), QByteArray("[Desktop Entry]\nNa me=x\n")}) {
        EXPECT_FALSE(DesktopEntry::parse(bad)) << bad.toStdString();
    }
}

using DesktopEntryLaunchTest = TemporaryHomeTest;

TEST_F(DesktopEntryLaunchTest, LaunchesOnlyEntriesInTheApplicationsFolders)
{
    const ArgumentRecorder recorder(m_home);
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Rec\nExec=\"" +
                             recorder.program().toUtf8() + "\" --one \"two words\" %U\n";
    const QString inside = m_home.writeFile(".local/share/applications/rec.desktop", entry);
    const QString outside = m_home.writeFile("Downloads/rec.desktop", entry);

    EXPECT_FALSE(DesktopEntryLauncher::launch(outside));
    DesktopEntryApplications applications;
    EXPECT_FALSE(
        WorkflowInputEnvironment::live({.applications = &applications}).open(QUrl::fromLocalFile(outside)));
    // Must come before the allowed launch, which creates the record; its absence shows that
    // neither refused call started the program.
    EXPECT_FALSE(QFileInfo::exists(recorder.recordPath()));

    ASSERT_TRUE(DesktopEntryLauncher::launch(inside));
    // The recorder writes one argument per line: the quoted pair stays together and `%U` leaves
    // nothing behind.
    EXPECT_EQ(recorder.recorded(), "--one\ntwo words\n");

    // Each entry sits in an allowed folder and has one reason to be refused: a link type, a need
    // for a terminal, Hidden, an unknown program, or a TryExec that is not found although Exec is
    // fine.
    for (const char* refused :
         {"[Desktop Entry]\nType=Link\nName=L\nExec=/bin/true\n",
          "[Desktop Entry]\nType=Application\nName=T\nTerminal=true\nExec=/bin/true\n",
          "[Desktop Entry]\nType=Application\nName=H\nHidden=true\nExec=/bin/true\n",
          "[Desktop Entry]\nType=Application\nName=M\nExec=no-such-program-here\n",
          "[Desktop Entry]\nType=Application\nName=X\nTryExec=no-such-program\nExec=/bin/true\n"}) {
        const QString path = m_home.writeFile(".local/share/applications/refused.desktop", refused);
        EXPECT_FALSE(DesktopEntryLauncher::launch(path)) << refused;
    }
}

TEST_F(DesktopEntryLaunchTest, ACommandStartsAnApplicationThroughTheLiveSystem)
{
    const ArgumentRecorder recorder(m_home);
    const QString entry = m_home.writeFile(".local/share/applications/rec.desktop",
                                           "[Desktop Entry]\nType=Application\nName=Rec\nExec=\"" +
                                               recorder.program().toUtf8() + "\" --one \"two words\" %F\n");
    WorkflowDefinition definition;
    definition.id = "user.launch";
    definition.name = "Launch";
    definition.steps = {{WorkflowStep::Kind::openApplication, entry}};
    // The environment gets a pointer to this object, so it is declared before the executor and
    // outlives it.
    DesktopEntryApplications applications;
    WorkflowExecutor executor(WorkflowInputEnvironment::live({.applications = &applications}));
    std::optional<WorkflowRunResult> result;
    executor.execute(definition, "", [&](WorkflowRunResult r) { result = r; });
    // No event loop runs here, so the callback must have come before execute returned.
    ASSERT_TRUE(result);
    EXPECT_TRUE(std::holds_alternative<WorkflowRunOutcome>(*result));
    EXPECT_EQ(recorder.recorded(), "--one\ntwo words\n");
}

} // namespace
