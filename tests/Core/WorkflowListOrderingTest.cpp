#include "Core/Workflow/WorkflowListPresentation.h"

#include <gtest/gtest.h>

namespace {

using Kind = WorkflowStep::Kind;
using Mode = WorkflowListSortMode;

WorkflowDefinition command(const QString& id, const QString& name, QList<WorkflowStep> steps = {})
{
    WorkflowDefinition definition;
    definition.id = id;
    definition.name = name;
    definition.steps = steps.isEmpty() ? QList<WorkflowStep>{{Kind::copyText, "x"}} : std::move(steps);
    return definition;
}

QStringList idsOf(const QList<WorkflowDefinition>& list)
{
    QStringList ids;
    for (const WorkflowDefinition& each : list) {
        ids.append(each.id);
    }
    return ids;
}

struct OrderCase {
    const char* what;
    QList<WorkflowDefinition> commands; // in the store's order
    Mode mode;
    QHash<QString, int> usage;
    QString search;
    QStringList expected;
};

TEST(WorkflowListOrdering, OrdersWithEveryTieBreak)
{
    const QList<WorkflowStep> toA{{Kind::openURL, "https://a.example/x"}};
    const QList<WorkflowStep> toB{{Kind::openURL, "https://b.example/"}};
    const QList<WorkflowStep> toBoth{{Kind::openURL, "https://a.example/"},
                                     {Kind::openURL, "https://b.example/"}};
    const QList<OrderCase> cases{
        {"manual keeps the store's order",
         {command("1", "b"), command("2", "a"), command("3", "c")},
         Mode::manual,
         {},
         {},
         {"1", "2", "3"}},
        {"usage without any records is the name order",
         {command("1", "b"), command("2", "A"), command("3", "c")},
         Mode::usage,
         {},
         {},
         {"2", "1", "3"}},
        {"equal counts go by name, a missing count is 0",
         {command("1", "Zed"), command("2", "beta"), command("3", "Alpha"), command("4", "Never")},
         Mode::usage,
         {{"1", 5}, {"2", 5}, {"3", 1}},
         {},
         {"2", "1", "3", "4"}},
        {"equal counts and equal names keep the store's order",
         {command("1", "Same"), command("2", "same"), command("3", "Same")},
         Mode::usage,
         {{"1", 5}, {"2", 5}, {"3", 5}},
         {},
         {"1", "2", "3"}},
        {"digit runs compare by value",
         {command("1", "x 10"), command("2", "x 2"), command("3", "x 1")},
         Mode::name,
         {},
         {},
         {"3", "2", "1"}},
        {"case is ignored and ties keep the store's order",
         {command("1", "b"), command("2", "B"), command("3", "a")},
         Mode::name,
         {},
         {},
         {"3", "1", "2"}},
        {"destination groups by key, then by name; several and none among the names",
         {command("1", "z", toB), command("2", "y", toBoth), command("3", "x"), command("4", "w", toA),
          command("5", "v", toA)},
         Mode::destination,
         {},
         {},
         // a.example, b.example, その他, 複合コマンド: the keys sort like any other name.
         {"5", "4", "1", "3", "2"}},
        {"the search is trimmed and sorted afterwards",
         {command("1", "item 10"), command("2", "Item 2"), command("3", "other")},
         Mode::name,
         {},
         "  item \n",
         {"2", "1"}},
        {"blanks inside the search must match",
         {command("1", "item  2"), command("2", "item 2")},
         Mode::manual,
         {},
         "item 2",
         {"2"}},
        {"a single destination is found by its name",
         {command("1", "one", toA), command("2", "two", toB)},
         Mode::manual,
         {},
         "B.EXAMPLE",
         {"2"}},
        {"several destinations are found by 複数",
         {command("1", "one", toBoth), command("2", "two", toA)},
         Mode::manual,
         {},
         "複数",
         {"1"}},
    };
    for (const OrderCase& each : cases) {
        EXPECT_EQ(idsOf(WorkflowListPresentation::visibleWorkflows(each.commands, each.search, each.mode, {},
                                                                   each.usage)),
                  each.expected)
            << each.what;
    }
}

TEST(WorkflowListOrdering, UserProfilesNameTheDestinationGroup)
{
    const WorkflowShortcutProfile wiki{"user.wiki", "Wiki", "book", {}, {"a.example"}};
    const QList<WorkflowDefinition> commands{
        command("1", "one", {{Kind::openURL, "https://b.example/"}}),
        command("2", "two", {{Kind::openURL, "https://a.example/"}}),
    };
    // "Wiki" sorts after "b.example" once the user's profile names a.example.
    EXPECT_EQ(idsOf(WorkflowListPresentation::visibleWorkflows(commands, {}, Mode::destination, {wiki}, {})),
              QStringList({"1", "2"}));
    EXPECT_EQ(idsOf(WorkflowListPresentation::visibleWorkflows(commands, {}, Mode::destination, {}, {})),
              QStringList({"2", "1"}));
    EXPECT_EQ(
        WorkflowListPresentation::groupKey(WorkflowDestinationClassifier::classify(commands[1], {wiki})),
        "Wiki");
}

TEST(WorkflowListOrdering, StoredModes)
{
    const QList<std::pair<QString, Mode>> cases{
        {"", Mode::manual},       {"colour", Mode::manual}, {"Usage", Mode::manual},
        {"usage", Mode::usage},   {"name", Mode::name},     {"destination", Mode::destination},
        {"manual", Mode::manual},
    };
    for (const auto& [raw, mode] : cases) {
        EXPECT_EQ(WorkflowListPresentation::storedSortMode(raw), mode) << raw.toStdString();
    }
}

} // namespace
