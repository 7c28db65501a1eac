/*
 * Checks the path of a shortcut from typed text or captured keys to one canonical text, and from
 * there to the symbols shown. parse accepts several spellings and yields modifiers, key and key
 * code; canonicalValue writes them back in a fixed order. The recorder builds the same kind of
 * text from key events, and the global policy accepts fewer shortcuts than parse does.
 */
#include "Core/Workflow/WorkflowShortcut.h"
#include "Core/GlobalShortcutPolicy.h"
#include "Core/Workflow/WorkflowShortcutRecorder.h"

#include <gtest/gtest.h>

namespace {

using Modifier = WorkflowShortcut::Modifier;

// One spelling and its result. keyCode is not read when canonical is nullptr; in other rows 0 is a
// real code, the one for a.
struct ParseCase {
    const char* text;
    const char* canonical; // nullptr: must fail
    int keyCode;
};

TEST(WorkflowShortcutTest, ParsesEverySpellingIntoTheCanonicalForm)
{
    // Modifiers come out as command, control, option, shift, whatever their order in the text. A
    // modifier given twice is refused even when one is a word and the other a symbol. Spaces
    // around the plus are fine, a tab is not.
    const ParseCase cases[] = {
        {"Shift + Cmd + K", "command+shift+k", 40},
        {"⌘⇧K", "command+shift+k", 40},
        {"⇧⌘k", "command+shift+k", 40},
        {"ctrl+alt+delete", "control+option+delete", 51},
        {"⌘+k", "command+k", 40},
        {"OPTION+SHIFT+COMMAND+A", "command+option+shift+a", 0},
        {"⌃⌥⇧⌘space", "command+control+option+shift+space", 49},
        {"command+enter", "command+enter", 36},
        {"command+return", "command+return", 36},
        {"esc", "esc", 53},
        {"command+left-bracket", "command+left-bracket", 33},
        {"command+0", "command+0", 29},
        {"command+1", "command+1", 18},
        {"opt+k", nullptr, 0},
        {"fn+k", nullptr, 0},
        {"", nullptr, 0},
        {"+", nullptr, 0},
        {"command+", nullptr, 0},
        {"command+command+k", nullptr, 0},
        {"command+⌘k", nullptr, 0},
        {"command+shift+f1", nullptr, 0},
        {"command+\tk", nullptr, 0},
        {"command+forwarddelete", nullptr, 0},
    };
    for (const ParseCase& c : cases) {
        const auto parsed = WorkflowShortcut::parse(QString::fromUtf8(c.text), false);
        if (!c.canonical) {
            EXPECT_EQ(parsed, std::nullopt) << c.text;
            continue;
        }
        // ASSERT ends the test here, since the lines below dereference the result.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->canonicalValue(), c.canonical) << c.text;
        EXPECT_EQ(parsed->keyCode, c.keyCode) << c.text;
        EXPECT_EQ(WorkflowShortcut::parse(parsed->canonicalValue(), false), parsed)
            << "canonical text parses back";
    }
    // Both have key code 36, so equality must also look at the key's name.
    EXPECT_NE(WorkflowShortcut::parse("command+enter", false),
              WorkflowShortcut::parse("command+return", false));
    EXPECT_EQ(WorkflowShortcut::keyCodes().size(), 59);
    EXPECT_EQ(WorkflowShortcut::keyCodes().value("s"), 1);
    EXPECT_EQ(WorkflowShortcut::keyCodes().value("z"), 6);
}

TEST(WorkflowShortcutTest, BareKeysDependOnTheFlagExceptSpecialOnes)
{
    EXPECT_EQ(WorkflowShortcut::parse("k", false), std::nullopt);
    const auto bare = WorkflowShortcut::parse("k", true);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->modifiers.isEmpty());
    EXPECT_EQ(bare->key, "k");
    EXPECT_EQ(bare->keyCode, 40);
    // Special keys parse without a modifier even when the flag forbids bare keys.
    for (const char* special : {"return", "esc", "left"}) {
        EXPECT_TRUE(WorkflowShortcut::parse(special, false)) << special;
    }
    EXPECT_EQ(WorkflowShortcut::specialKeys().size(), 12);
    // Raw modifier names are matched with their case, while parse accepts OPTION.
    EXPECT_EQ(fromRaw<Modifier>("Command"), std::nullopt);
    EXPECT_EQ(fromRaw<Modifier>("option"), Modifier::option);
}

TEST(WorkflowShortcutTest, SymbolForm)
{
    // Text that is no shortcut, such as nonsense+key, is shown unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"shift+command+k", "⌘⇧K"},
        {"control+option+delete", "⌃⌥⌫"},
        {"space", "Space"},
        {"command+left-bracket", "⌘["},
        {"command+1", "⌘1"},
        {"OPTION+SHIFT+COMMAND+A", "⌘⌥⇧A"},
        {"command+backslash", "⌘\\"},
        {"command+grave", "⌘`"},
        {"nonsense+key", "nonsense+key"},
        {"k", "K"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(WorkflowShortcutRecorder::displayText(QString::fromUtf8(text)), QString::fromUtf8(shown))
            << text;
    }
}

TEST(WorkflowShortcutTest, RecordingCapturedKeys)
{
    using WorkflowShortcutRecorder::canonicalValue;
    EXPECT_EQ(canonicalValue(0, QString("A"), {Modifier::shift, Modifier::command}), "command+shift+a");
    EXPECT_EQ(canonicalValue(0, QString("A"), {}), std::nullopt);
    // Special keys are named by their code, so no character is needed; 53 gives escape, although
    // parse also knows esc.
    EXPECT_EQ(canonicalValue(53, std::nullopt, {}), "escape");
    EXPECT_EQ(canonicalValue(36, QString("\r"), {Modifier::command}), "command+return");
    EXPECT_EQ(canonicalValue(0, QString("ab"), {Modifier::command}), std::nullopt);
    EXPECT_EQ(canonicalValue(27, QString("-"), {Modifier::command}), std::nullopt);
    // The character decides here, not the code: 83 with the character 1 records as 1, whose own
    // code is 18.
    EXPECT_EQ(canonicalValue(83, QString("1"), {Modifier::control}), "control+1")
        << "keypad digits record as digits";
    // Code 0 alone is not taken for a; a letter needs its character.
    EXPECT_EQ(canonicalValue(0, std::nullopt, {Modifier::command}), std::nullopt);
}

TEST(WorkflowShortcutTest, GlobalShortcutsNeedAModifierOtherThanShift)
{
    EXPECT_EQ(GlobalShortcutPolicy::parseUsable(std::nullopt), std::nullopt);
    EXPECT_EQ(GlobalShortcutPolicy::parseUsable(QString(" \n")), std::nullopt);
    EXPECT_EQ(GlobalShortcutPolicy::parseUsable(QString("shift+a")), std::nullopt);
    // parse accepts a bare return, but a global shortcut still needs a modifier.
    EXPECT_EQ(GlobalShortcutPolicy::parseUsable(QString("return")), std::nullopt);
    EXPECT_EQ(GlobalShortcutPolicy::parseUsable(QString("a")), std::nullopt);
    EXPECT_EQ(GlobalShortcutPolicy::parseUsable(QString("option+space"))->canonicalValue(), "option+space");
}

} // namespace
