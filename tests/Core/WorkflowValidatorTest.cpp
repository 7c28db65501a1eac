#include "Core/Workflow/WorkflowValidator.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Kind = WorkflowStep::Kind;
using Error = WorkflowValidationError;
using Outcome = std::optional<WorkflowValidationError>;

// Stands in for the desktop-entry check; these tests are about the rules, not the folders.
bool isTestApplication(const QString& path)
{
    // Looks at the ending only, so a path with {query} that ends in .desktop passes here. The
    // error expected for such a path must therefore come from the validator itself.
    return path.endsWith(".desktop");
}

// The baseline has to pass every rule; otherwise a case would report the baseline's error instead
// of the one it is about.
WorkflowDefinition valid()
{
    WorkflowDefinition definition;
    definition.id = "user.abc";
    definition.name = "Name";
    definition.steps = {{Kind::copyText, "{query}"}};
    return definition;
}

Outcome check(const WorkflowDefinition& definition)
{
    return WorkflowValidator::validate(definition, isTestApplication);
}

// Replaces the steps and leaves the other fields valid, so an error can only come from the steps.
Outcome checkSteps(QList<WorkflowStep> steps)
{
    WorkflowDefinition definition = valid();
    definition.steps = std::move(steps);
    return check(definition);
}

// change receives a fresh valid definition and may break several rules at once to show which one
// is reported.
struct FieldCase {
    const char* what;
    std::function<void(WorkflowDefinition&)> change;
    Outcome expected;
};

TEST(WorkflowValidatorTest, CommandFieldsInRuleOrder)
{
    // The two lists sit on either side of the limit of 20 steps.
    const QList<WorkflowStep> twentyOne(21, WorkflowStep{Kind::copyText, "x"});
    const QList<WorkflowStep> twenty(20, WorkflowStep{Kind::copyText, "x"});
    // Limits are tested at their last allowed and first refused value: ids run from 3 to 81
    // characters, keywords from 1 to 24, phrases up to 40. Length means visible characters: か with
    // a combining mark is two code units, so 40 of them are 80 units and still pass. Blanks around
    // a phrase or shortcut are tolerated, but a keyword with a leading blank is refused.
    const FieldCase cases[] = {
        {"valid", [](auto&) {}, std::nullopt},
        {"schema 1", [](auto& d) { d.schemaVersion = 1; }, std::nullopt},
        {"schema 4", [](auto& d) { d.schemaVersion = 4; }, Error::unsupportedSchemaVersion(4)},
        {"schema 0 before a bad id",
         [](auto& d) {
             // Both values are invalid, and the schema version is reported because it is checked
             // before the id.
             d.schemaVersion = 0;
             d.id = "X";
         },
         Error::unsupportedSchemaVersion(0)},
        {"id ab", [](auto& d) { d.id = "ab"; }, Error::invalidIdentifier},
        {"id Abc", [](auto& d) { d.id = "Abc"; }, Error::invalidIdentifier},
        {"id abc", [](auto& d) { d.id = "abc"; }, std::nullopt},
        {"id with . _ -", [](auto& d) { d.id = "user.3f2a-x_1"; }, std::nullopt},
        {"id starting with a dot", [](auto& d) { d.id = ".abc"; }, Error::invalidIdentifier},
        {"id of 81", [](auto& d) { d.id = QString(81, 'a'); }, std::nullopt},
        {"id of 82", [](auto& d) { d.id = QString(82, 'a'); }, Error::invalidIdentifier},
        {"blank name", [](auto& d) { d.name = " \n\t"; }, Error::emptyName},
        {"blank name beats 21 steps",
         [&](auto& d) {
             d.name = " ";
             d.steps = twentyOne;
         },
         Error::emptyName},
        {"no steps", [](auto& d) { d.steps.clear(); }, Error::noSteps},
        {"20 steps", [&](auto& d) { d.steps = twenty; }, std::nullopt},
        {"21 steps", [&](auto& d) { d.steps = twentyOne; }, Error::tooManySteps},
        {"keyword g",
         [](auto& d) {
             d.keywords = {"g", "A_b-9"};
         },
         std::nullopt},
        {"keyword go!",
         [](auto& d) {
             // The first keyword is valid, so the error shows that later ones are checked too.
             d.keywords = {"g", "go!"};
         },
         Error::invalidKeyword},
        {"keyword of 24", [](auto& d) { d.keywords = {QString(24, 'k')}; }, std::nullopt},
        {"keyword of 25", [](auto& d) { d.keywords = {QString(25, 'k')}; }, Error::invalidKeyword},
        {"keyword with a blank", [](auto& d) { d.keywords = {" g"}; }, Error::invalidKeyword},
        {"empty keyword", [](auto& d) { d.keywords = {""}; }, Error::invalidKeyword},
        {"phrase of 40 Japanese", [](auto& d) { d.triggerPhrases = {QString(40, QChar(0x3042))}; },
         std::nullopt},
        {"phrase of 41 Japanese", [](auto& d) { d.triggerPhrases = {QString(41, QChar(0x3042))}; },
         Error::invalidTriggerPhrase},
        {"phrase of 40 with marks", [](auto& d) { d.triggerPhrases = {QString("か\u3099").repeated(40)}; },
         std::nullopt},
        {"one letter between blanks", [](auto& d) { d.triggerPhrases = {"  a  "}; }, std::nullopt},
        {"blank removable phrase",
         [](auto& d) {
             // Removable phrases share the error of the trigger phrases.
             d.removablePhrases = {"ok", "  "};
         },
         Error::invalidTriggerPhrase},
        {"shortcut", [](auto& d) { d.globalShortcut = "⌘⇧K"; }, std::nullopt},
        {"blank shortcut", [](auto& d) { d.globalShortcut = " "; }, Error::invalidShortcut},
        {"shift-only shortcut", [](auto& d) { d.globalShortcut = "shift+k"; }, Error::invalidShortcut},
        {"bare special shortcut", [](auto& d) { d.globalShortcut = "space"; }, Error::invalidShortcut},
        {"shortcut padded", [](auto& d) { d.globalShortcut = " command+k"; }, std::nullopt},
        {"shortcut with a tab", [](auto& d) { d.globalShortcut = "command+\tk"; }, Error::invalidShortcut},
    };
    for (const FieldCase& c : cases) {
        // A new definition for each row keeps one row's change from reaching the next.
        WorkflowDefinition definition = valid();
        c.change(definition);
        EXPECT_EQ(check(definition), c.expected) << c.what;
    }
}

struct StepCase {
    const char* what;
    QList<WorkflowStep> steps;
    Outcome expected;
};

TEST(WorkflowValidatorTest, StepRules)
{
    // {query} is allowed in a URL but refused in application and script paths. Script paths must
    // be relative, and .. is refused only as a whole path component: a//../b.sh fails, a..b.sh
    // passes. The emoji with its skin tone is four UTF-16 units but one character, so 5000 of them
    // fit the text limit.
    const StepCase cases[] = {
        {"https with only the placeholder", {{Kind::openURL, "https://{query}"}}, std::nullopt},
        {"upper-case scheme, blanks", {{Kind::openURL, "HTTP://example.com/a b"}}, std::nullopt},
        {"ftp", {{Kind::openURL, "ftp://example.com"}}, Error::unsafeURL},
        {"no scheme", {{Kind::openURL, "example.com"}}, Error::unsafeURL},
        {"javascript", {{Kind::openURL, "javascript:alert(1)"}}, Error::unsafeURL},
        {"desktop entry",
         {{Kind::openApplication, "/usr/share/applications/org.gnome.Calculator.desktop"}},
         std::nullopt},
        {"placeholder in application",
         {{Kind::openApplication, "/usr/share/applications/{query}.desktop"}},
         Error::unsafeApplicationPath},
        {"not an application", {{Kind::openApplication, "/usr/bin/xterm"}}, Error::unsafeApplicationPath},
        {"text of 5000", {{Kind::pasteText, QString(5000, 'x')}}, std::nullopt},
        {"text of 5001", {{Kind::pasteText, QString(5001, 'x')}}, Error::invalidTextTemplate},
        {"text counted in characters",
         {{Kind::saveToNotion, QString("👍🏽").repeated(5000)}},
         std::nullopt},
        {"script in a folder", {{Kind::runApprovedScript, "tools/run.sh"}}, std::nullopt},
        {"empty script", {{Kind::runApprovedScript, ""}}, std::nullopt},
        {"a..b.sh", {{Kind::runApprovedScript, "a..b.sh"}}, std::nullopt},
        {"absolute script", {{Kind::runApprovedScript, "/usr/bin/say"}}, Error::unsafeScriptPath},
        {"parent script", {{Kind::runApprovedScript, "../x.sh"}}, Error::unsafeScriptPath},
        {"inner parent", {{Kind::runApprovedScript, "a//../b.sh"}}, Error::unsafeScriptPath},
        {"placeholder script", {{Kind::runApprovedScript, "run-{query}.sh"}}, Error::unsafeScriptPath},
        {"bad key name", {{Kind::keyboardShortcut, "command+f1"}}, Error::invalidShortcut},
        {"first step stops validation", {{Kind::wait, "x"}, {Kind::openURL, "ftp://a"}}, Error::invalidDelay},
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(checkSteps(c.steps), c.expected) << c.what;
    }
}

TEST(WorkflowValidatorTest, BareKeysNeedAnAnchorAndAPause)
{
    const WorkflowStep app{Kind::openApplication, "/usr/share/applications/a.desktop"};
    const WorkflowStep page{Kind::openURL, "https://example.com"};
    auto wait = [](const char* seconds) { return WorkflowStep{Kind::wait, seconds}; };
    auto key = [](const char* keys) { return WorkflowStep{Kind::keyboardShortcut, keys}; };
    // A bare key such as a needs an earlier anchor, an opened app or page or another key, and
    // waits of at least 0.3 in total since then. Waits add up, so 0.1 and 0.2 suffice. Each key
    // press starts the sum again: after command+l the earlier 0.3 no longer counts, and a is
    // refused. Pasting is neither an anchor nor a reset. Keys with a modifier and special keys
    // like return need none of this.
    const StepCase cases[] = {
        {"app, 0.3, a", {app, wait("0.3"), key("a")}, std::nullopt},
        {"app, 0.2, a", {app, wait("0.2"), key("a")}, Error::invalidShortcut},
        {"app, 0.1+0.2, a", {app, wait("0.1"), wait("0.2"), key("a")}, std::nullopt},
        {"a first", {key("a")}, Error::invalidShortcut},
        {"return first", {key("return")}, std::nullopt},
        {"modified key first", {key("command+a")}, std::nullopt},
        {"shortcut resets the pause",
         {page, wait("0.3"), key("command+l"), key("a")},
         Error::invalidShortcut},
        {"paste changes nothing", {page, wait("0.3"), {Kind::pasteText, "x"}, key("a")}, std::nullopt},
        {"a bare key is an anchor too", {page, wait("0.3"), key("a"), key("b")}, Error::invalidShortcut},
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(checkSteps(c.steps), c.expected) << c.what;
    }
}

TEST(WorkflowValidatorTest, WaitsAreStrictNumbersWithinBounds)
{
    // Both bounds, 0 and 10, are allowed. A sign, a missing digit on one side of the point and an
    // exponent are fine; 0.3E1 is 3.
    const char* accepted[] = {"10", "0", "1.2", "1e0", "+2", "3.", ".5", "0.3E1"};
    // The whole text must be a plain decimal number, so blanks, a decimal comma, hexadecimal, an
    // unfinished exponent and a full-width digit are refused.
    const char* refused[] = {"10.01", "-1", "", " 1", "1 ", "1,5", "nan", "inf", "0x1", "1e", "1.2.3", "１"};
    for (const char* value : accepted) {
        EXPECT_EQ(checkSteps({{Kind::wait, value}}), std::nullopt) << value;
    }
    for (const char* value : refused) {
        EXPECT_EQ(checkSteps({{Kind::wait, value}}), Error::invalidDelay) << value;
    }
    const WorkflowStep ten{Kind::wait, "10"};
    // Three waits of 10 reach the total limit of 30 exactly and pass; a further 0.01 exceeds it,
    // although each wait is within its own bounds.
    EXPECT_EQ(checkSteps({ten, ten, ten}), std::nullopt);
    EXPECT_EQ(checkSteps({ten, ten, ten, {Kind::wait, "0.01"}}), Error::excessiveTotalDelay);
    EXPECT_EQ(checkSteps({ten, ten, ten, {Kind::wait, "0.01"}, {Kind::openURL, "ftp://x"}}), Error::unsafeURL)
        << "the total is checked after every step passed";
}

} // namespace
