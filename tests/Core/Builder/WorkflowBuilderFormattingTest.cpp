#include "Core/Builder/WorkflowBuilderFormatting.h"
#include "Core/Builder/BuilderText.h"

#include <gtest/gtest.h>

namespace {

using Kind = WorkflowStep::Kind;
namespace F = WorkflowBuilderFormatting;

TEST(WorkflowBuilderFormattingTest, KindGroupsLeaveOutScriptsAndTheMenuLeavesOutNotion)
{
    const QList<Kind> cases = F::builderCases();
    EXPECT_EQ(cases.size(), 11);
    EXPECT_FALSE(cases.contains(Kind::runApprovedScript));
    for (const WorkflowBuilderKindGroup& group : F::kindGroups()) {
        EXPECT_FALSE(F::insertableKinds(group).contains(Kind::saveToNotion));
    }
    EXPECT_TRUE(builderTextTableIsComplete());
}

TEST(WorkflowBuilderFormattingTest, SafeFileNamesAndSeconds)
{
    EXPECT_EQ(F::safeFileName("a/b:c"), "a-b-c");
    EXPECT_EQ(F::safeFileName("  <>  "), "--");
    EXPECT_EQ(F::safeFileName("   "), "Quorlinコマンド");
    const struct {
        const char* value;
        const char* shown;
    } seconds[] = {{"2", "2.0"}, {" 2", "0.5"}, {"2 ", "0.5"}, {"", "0.5"}, {"abc", "0.5"}, {"1.26", "1.3"}};
    for (const auto& c : seconds) {
        EXPECT_EQ(F::seconds(c.value), c.shown) << c.value;
    }
}

TEST(WorkflowBuilderFormattingTest, EntryPointSummaryInBothLanguages)
{
    WorkflowDefinition workflow;
    workflow.acceptsAnyInput = true;
    workflow.keywords = {"tr", "yaku"};
    workflow.triggerPhrases = {"を翻訳"};
    workflow.globalShortcut = "command+option+f";
    workflow.steps = {{Kind::openApplication, "/usr/share/applications/org.example.Translate.desktop"}};
    const auto ja = F::entryPointSummary(workflow, AppLanguage::japanese);
    EXPECT_EQ(ja.triggerText, "すべての入力 ・ tr … ・ yaku … ・ を翻訳");
    EXPECT_EQ(ja.shortcutText, "⌘⌥F");
    EXPECT_EQ(ja.openingText, "org.example.Translate");
    EXPECT_TRUE(F::entryPointSummary(workflow, AppLanguage::english).triggerText.startsWith("Any Input ・ "));

    WorkflowDefinition bare;
    bare.globalShortcut = "";
    bare.steps = {{Kind::keyboardShortcut, "command+n"}, {Kind::openApplication, "/a.desktop"}};
    const auto none = F::entryPointSummary(bare, AppLanguage::japanese);
    EXPECT_EQ(none.triggerText, "言葉なし");
    EXPECT_EQ(none.shortcutText, "未設定");
    EXPECT_EQ(none.openingText, std::nullopt);
}

TEST(WorkflowBuilderFormattingTest, StepSummaries)
{
    const struct {
        Kind kind;
        const char* value;
        const char* summary;
    } cases[] = {
        {Kind::pasteText, "{query}", "Quorlinへ入力した本文"},
        {Kind::pasteText, " {query}", " {query}"},
        {Kind::wait, "2", "2.0秒"},
        {Kind::wait, "x", "0.5秒"},
        {Kind::keyboardShortcut, "command+shift+k", "⌘⇧K"},
        {Kind::openApplication, "/usr/share/applications/gedit.desktop", "gedit"},
        {Kind::createReminder, "{query}", "入力文からリマインダーを作成"},
        {Kind::openURL, "https://example.org/?q={query}", "https://example.org/?q={query}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(F::stepSummary({QUuid::createUuid(), c.kind, c.value}, AppLanguage::japanese), c.summary)
            << c.value;
    }
}

} // namespace
