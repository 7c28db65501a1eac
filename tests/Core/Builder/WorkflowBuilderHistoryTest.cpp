#include "Core/Builder/WorkflowBuilderHistory.h"

#include <gtest/gtest.h>

namespace {

WorkflowBuilderDraft named(const QString& name)
{
    WorkflowBuilderDraft draft;
    draft.id = "user.1";
    draft.name = name;
    return draft;
}

TEST(WorkflowBuilderHistoryTest, UndoAndRedoWalkBothWays)
{
    WorkflowBuilderHistory history;
    EXPECT_EQ(history.undo(named("x")), std::nullopt);
    EXPECT_TRUE(history.future().isEmpty());

    history.record(named("A"));
    history.record(named("B"));
    EXPECT_EQ(history.undo(named("C")), named("B"));
    EXPECT_EQ(history.redo(named("B")), named("C"));
    EXPECT_EQ(history.redo(named("C")), std::nullopt);
}

TEST(WorkflowBuilderHistoryTest, RepeatsAreStoredOnceAndKeepRedo)
{
    WorkflowBuilderHistory history;
    history.record(named("A"));
    history.record(named("B"));
    ASSERT_TRUE(history.undo(named("C")));
    history.record(named("A"));
    EXPECT_EQ(history.past().size(), 1);
    EXPECT_TRUE(history.canRedo());
    history.record(named("D"));
    EXPECT_FALSE(history.canRedo());
}

TEST(WorkflowBuilderHistoryTest, KeepsTheLatestFiftyAndTellsStepIdentitiesApart)
{
    WorkflowBuilderHistory history;
    for (int i = 0; i < 51; ++i) {
        history.record(named(QString::number(i)));
    }
    EXPECT_EQ(history.past().size(), 50);
    EXPECT_EQ(history.past().first().name, "1");

    WorkflowDefinition workflow;
    workflow.steps = {{WorkflowStep::Kind::wait, "1"}};
    WorkflowBuilderHistory steps;
    steps.record(WorkflowBuilderDraft(workflow));
    steps.record(WorkflowBuilderDraft(workflow));
    EXPECT_EQ(steps.past().size(), 2);
}

} // namespace
