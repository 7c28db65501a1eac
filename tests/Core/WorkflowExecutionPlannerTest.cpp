#include "Core/Workflow/WorkflowExecutionPlanner.h"
#include "Core/Workflow/WorkflowTimingAdvisor.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using Kind = WorkflowStep::Kind;
namespace Op = WorkflowExecutionOperation;
using Commands = QList<WorkflowExecutionCommand>;

WorkflowDefinition plannedCommand(QList<WorkflowStep> steps)
{
    WorkflowDefinition definition;
    definition.id = "user.test";
    definition.name = "T";
    definition.steps = std::move(steps);
    return definition;
}

// Accepts a path by its ending alone, so the tests do not depend on which applications the machine
// has.
bool anyApplication(const QString& path)
{
    return path.endsWith(".desktop");
}

WorkflowExecutionPlanner::PlanResult planOf(QList<WorkflowStep> steps, const QString& query)
{
    return WorkflowExecutionPlanner::plan(plannedCommand(std::move(steps)), query, anyApplication);
}

// The expectation records a failure but lets the function go on, since a fatal assertion cannot be
// used where a value is returned. A refused plan then gives an empty list, so callers check the
// size before indexing.
Commands commandsOf(const WorkflowExecutionPlanner::PlanResult& result)
{
    EXPECT_TRUE(std::holds_alternative<Commands>(result));
    return std::holds_alternative<Commands>(result) ? std::get<Commands>(result) : Commands();
}

// Returns nothing when planning succeeded, so a test expecting an error fails in the comparison
// instead of throwing on the wrong alternative.
std::optional<WorkflowValidationError> planErrorOf(const WorkflowExecutionPlanner::PlanResult& result)
{
    if (const auto* error = std::get_if<WorkflowValidationError>(&result)) {
        return *error;
    }
    return std::nullopt;
}

TEST(WorkflowExecutionPlanner, EncodesTheInputInAddresses)
{
    // The input must not be able to change the structure of the address. In "a&b c" the & becomes
    // %26, so it cannot begin a second parameter, and the space becomes %20. Characters such as /
    // : @ ~ stay as they are, and 日本 turns into its six UTF-8 bytes.
    const struct {
        QString input;
        QString url;
    } cases[] = {
        {"a&b c", "https://example.com/s?q=a%26b%20c"},
        {"#1+1=2?", "https://example.com/s?q=%231%2B1%3D2%3F"},
        {"a/b:c@d~e", "https://example.com/s?q=a/b:c@d~e"},
        {"100%", "https://example.com/s?q=100%25"},
        {"日本", "https://example.com/s?q=%E6%97%A5%E6%9C%AC"},
        {"", "https://example.com/s?q="},
    };
    for (const auto& c : cases) {
        const Commands commands =
            commandsOf(planOf({{Kind::openURL, "https://example.com/s?q={query}"}}, c.input));
        ASSERT_EQ(commands.size(), 1);
        // Fully encoded output is needed because the default form of QUrl::toString may decode
        // escapes and hide the difference being tested.
        EXPECT_EQ(std::get<Op::OpenURL>(commands[0]).url.toString(QUrl::FullyEncoded), c.url)
            << c.input.toStdString();
    }
}

TEST(WorkflowExecutionPlanner, OneOperationPerStepWithTheInputVerbatim)
{
    // The input "a&b" contains a character that an address would escape, which shows that text,
    // built-in and script steps receive it unchanged.
    const Commands commands =
        commandsOf(planOf({{Kind::openURL, "HTTPS://example.com/"},
                           {Kind::openApplication, "~/.local/share/applications/a.desktop"},
                           {Kind::copyText, "[{query}]"},
                           {Kind::wait, "1.5"},
                           {Kind::keyboardShortcut, "return"},
                           {Kind::pasteText, "{query}{query}"},
                           {Kind::saveToNotion, "n: {query}"},
                           {Kind::runApprovedScript, "tools/run"}},
                          "a&b"));
    // Eight steps must give eight operations, so that each index below refers to the step at the
    // same position.
    ASSERT_EQ(commands.size(), 8);
    // A leading ~ is expanded to the home folder during planning, so the operation already carries
    // a full path.
    EXPECT_EQ(std::get<Op::OpenApplication>(commands[1]).location.toLocalFile(),
              QDir::homePath() + "/.local/share/applications/a.desktop");
    EXPECT_EQ(commands[2], WorkflowExecutionCommand(Op::CopyText{"[a&b]"}));
    EXPECT_EQ(commands[3], WorkflowExecutionCommand(Op::Wait{1.5}));
    EXPECT_EQ(std::get<Op::SendShortcut>(commands[4]).shortcut.canonicalValue(), "return");
    EXPECT_EQ(commands[5], WorkflowExecutionCommand(Op::PasteText{"a&ba&b"}));
    EXPECT_EQ(commands[6], WorkflowExecutionCommand(Op::BuiltIn{Kind::saveToNotion, "n: a&b"}));
    // The script's path and the input stay two separate values; they are not joined into one
    // command text.
    EXPECT_EQ(commands[7], WorkflowExecutionCommand(Op::RunApprovedScript{"tools/run", "a&b"}));
}

TEST(WorkflowExecutionPlanner, RefusesWhatMayNotRun)
{
    EXPECT_EQ(planErrorOf(planOf({{Kind::openURL, "ftp://example.com/"}}, "")),
              WorkflowValidationError::unsafeURL);
    // The number is not trimmed, so one leading space is enough for refusal.
    EXPECT_EQ(planErrorOf(planOf({{Kind::wait, " 1.5"}}, "")), WorkflowValidationError::invalidDelay);
    // 5,000 characters before the input goes in, 50,000 after.
    const QString input(10000, 'x');
    const QString fiveCopies = "{query}{query}{query}{query}{query}";
    EXPECT_TRUE(std::holds_alternative<Commands>(planOf({{Kind::pasteText, fiveCopies}}, input)));
    for (Kind kind : {Kind::copyText, Kind::pasteText, Kind::googleSearch}) {
        EXPECT_EQ(planErrorOf(planOf({{kind, fiveCopies + "!"}}, input)),
                  WorkflowValidationError::invalidTextTemplate);
    }
    EXPECT_EQ(planErrorOf(planOf({}, "")), WorkflowValidationError::noSteps);
}

TEST(WorkflowExecutionPlanner, SharedCommandsStopAtTheirFirstKeyOrPaste)
{
    const QUrl page("https://example.com/");
    // The final shortcut is left at its default because only its type matters to the cut.
    const Commands pasteFirst{Op::OpenURL{page}, Op::Wait{1}, Op::PasteText{"t"}, Op::SendShortcut{}};
    auto cut = WorkflowExecutionPlanner::sharedCommandPlan(pasteFirst);
    // The paste is replaced by a copy that the user can paste by hand, and what follows it is
    // dropped.
    EXPECT_EQ(cut.commands, Commands({Op::OpenURL{page}, Op::Wait{1}, Op::CopyForManualPaste{"t"}}));
    // The stop counts steps from 1, so the paste at index 2 is step 3. The flag is true for a
    // paste and false for a key press.
    EXPECT_EQ(cut.stop, (WorkflowExecutionPlanner::SharedStop{3, true}));
    EXPECT_FALSE(WorkflowExecutionPlanner::requiresAccessibility(cut.commands));
    EXPECT_TRUE(WorkflowExecutionPlanner::requiresAccessibility(pasteFirst));

    const Commands keyFirst{Op::OpenApplication{QUrl::fromLocalFile("/a.desktop")}, Op::SendShortcut{},
                            Op::PasteText{"t"}};
    // A key press has no manual replacement, so the plan ends before it, and the later paste is
    // dropped as well, without a copy.
    cut = WorkflowExecutionPlanner::sharedCommandPlan(keyFirst);
    EXPECT_EQ(cut.commands, Commands({Op::OpenApplication{QUrl::fromLocalFile("/a.desktop")}}));
    EXPECT_EQ(cut.stop, (WorkflowExecutionPlanner::SharedStop{2, false}));

    const Commands noInput{Op::CopyText{"c"}, Op::OpenURL{page}};
    // With no key or paste the plan passes through whole, and the empty stop tells the caller that
    // nothing was cut.
    cut = WorkflowExecutionPlanner::sharedCommandPlan(noInput);
    EXPECT_EQ(cut.commands, noInput);
    EXPECT_FALSE(cut.stop);
    EXPECT_FALSE(WorkflowExecutionPlanner::requiresAccessibility(noInput));
}

// One row of the advisor test. An expected warning holds the step number counted from 1, the
// seconds needed, the seconds actually waited and the reason.
struct TimingCase {
    const char* label;
    QList<WorkflowStep> steps;
    QList<WorkflowTimingWarning> expected;
};

TEST(WorkflowTimingAdvisor, WarnsWhereWaitingIsShort)
{
    const QString page = "https://example.com/";
    const QString app = "/usr/share/applications/a.desktop";
    // Waits add up from the latest page, application or key press: a page needs 1.2 seconds, an
    // application 0.8, a key 0.3. After an application, 0.5 + 0.3 = 0.8 just suffices, while 0.5 +
    // 0.2 = 0.7 brings a warning at step 4.
    const TimingCase cases[] = {
        {"page then key",
         {{Kind::openURL, page}, {Kind::keyboardShortcut, "return"}},
         {{2, 1.2, 0, "Webページの読み込み"}}},
        {"page, wait, key",
         {{Kind::openURL, page}, {Kind::wait, "1.2"}, {Kind::keyboardShortcut, "return"}},
         {}},
        {"app with enough waits",
         {{Kind::openApplication, app}, {Kind::wait, "0.5"}, {Kind::wait, "0.3"}, {Kind::pasteText, "x"}},
         {}},
        {"app with too little",
         {{Kind::openApplication, app}, {Kind::wait, "0.5"}, {Kind::wait, "0.2"}, {Kind::pasteText, "x"}},
         {{4, 0.8, 0.7, "アプリの起動"}}},
        {"key, key",
         {{Kind::keyboardShortcut, "tab"}, {Kind::keyboardShortcut, "tab"}},
         {{2, 0.3, 0, "直前の画面切替"}}},
        {"key, wait, key",
         {{Kind::keyboardShortcut, "tab"}, {Kind::wait, "0.3"}, {Kind::keyboardShortcut, "tab"}},
         {}},
        {"paste leaves no anchor", {{Kind::pasteText, "x"}, {Kind::keyboardShortcut, "tab"}}, {}},
        {"copy and built-in steps do not count",
         {{Kind::openURL, page},
          {Kind::copyText, "x"},
          {Kind::saveAppleNote, "x"},
          {Kind::keyboardShortcut, "tab"}},
         {{4, 1.2, 0, "Webページの読み込み"}}},
        {"waits before the open do not count",
         {{Kind::wait, "5"}, {Kind::openURL, page}, {Kind::pasteText, "x"}},
         {{3, 1.2, 0, "Webページの読み込み"}}},
        {"unreadable wait adds nothing",
         {{Kind::openURL, page}, {Kind::wait, "abc"}, {Kind::pasteText, "x"}},
         {{3, 1.2, 0, "Webページの読み込み"}}},
        {"no steps", {}, {}},
    };
    for (const TimingCase& c : cases) {
        EXPECT_EQ(WorkflowTimingAdvisor::warnings(plannedCommand(c.steps)), c.expected) << c.label;
    }
    // The identity is made of step number, needed seconds and reason. The 0.7 already waited is
    // left out, so a changed but still short wait keeps the same identity.
    EXPECT_EQ((WorkflowTimingWarning{4, 0.8, 0.7, "アプリの起動"}).identity(), "4-0.8-アプリの起動");
}

} // namespace
