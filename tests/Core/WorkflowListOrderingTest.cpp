/*
 * Checks how the workflow list is filtered, ordered and split into groups. The ordering tests pass
 * commands in the store's order to visibleWorkflows and compare the ids that come back, so a wrong
 * filter and a wrong order both show. In destination order a command sorts by its group's shown
 * name: a user profile's name, the host, or a word in the list's language. groups then turns
 * destinations, already in list order, into headers with member positions.
 */
#include "Core/Workflow/WorkflowListPresentation.h"

#include <gtest/gtest.h>

namespace {

using Kind = WorkflowStep::Kind;
using Mode = WorkflowListSortMode;

// Without steps the command gets one copyText step, which opens nothing, so in destination order
// it joins the group of commands without a destination.
WorkflowDefinition listCommand(const QString& id, const QString& name, QList<WorkflowStep> steps = {})
{
    WorkflowDefinition definition;
    definition.id = id;
    definition.name = name;
    definition.steps = steps.isEmpty() ? QList<WorkflowStep>{{Kind::copyText, "x"}} : std::move(steps);
    return definition;
}

QStringList listIdsOf(const QList<WorkflowDefinition>& list)
{
    QStringList ids;
    for (const WorkflowDefinition& each : list) {
        ids.append(each.id);
    }
    return ids;
}

// One row of the ordering table. usage is keyed by command id, and an id without an entry counts
// as 0. An empty search keeps every command.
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
    // The path plays no part in the key, so toA is grouped as a.example. toBoth opens two
    // different hosts and therefore belongs to the group for several destinations, not to either
    // host.
    const QList<WorkflowStep> toA{{Kind::openURL, "https://a.example/x"}};
    const QList<WorkflowStep> toB{{Kind::openURL, "https://b.example/"}};
    const QList<WorkflowStep> toBoth{{Kind::openURL, "https://a.example/"},
                                     {Kind::openURL, "https://b.example/"}};
    // Ties fall through from count to name to store order. With counts 5, 5, 1 and none, beta goes
    // before Zed, then come Alpha with 1 and Never with 0, giving 2, 1, 3, 4. In the destination
    // row a.example holds 5 and 4, because v sorts before w; then follow b.example with 1, その他
    // with 3 and 複合コマンド with 2.
    const QList<OrderCase> cases{
        {"manual keeps the store's order",
         {listCommand("1", "b"), listCommand("2", "a"), listCommand("3", "c")},
         Mode::manual,
         {},
         {},
         {"1", "2", "3"}},
        {"usage without any records is the name order",
         {listCommand("1", "b"), listCommand("2", "A"), listCommand("3", "c")},
         Mode::usage,
         {},
         {},
         {"2", "1", "3"}},
        {"equal counts go by name, a missing count is 0",
         {listCommand("1", "Zed"), listCommand("2", "beta"), listCommand("3", "Alpha"),
          listCommand("4", "Never")},
         Mode::usage,
         {{"1", 5}, {"2", 5}, {"3", 1}},
         {},
         {"2", "1", "3", "4"}},
        {"equal counts and equal names keep the store's order",
         {listCommand("1", "Same"), listCommand("2", "same"), listCommand("3", "Same")},
         Mode::usage,
         {{"1", 5}, {"2", 5}, {"3", 5}},
         {},
         {"1", "2", "3"}},
        {"digit runs compare by value",
         {listCommand("1", "x 10"), listCommand("2", "x 2"), listCommand("3", "x 1")},
         Mode::name,
         {},
         {},
         {"3", "2", "1"}},
        {"case is ignored and ties keep the store's order",
         {listCommand("1", "b"), listCommand("2", "B"), listCommand("3", "a")},
         Mode::name,
         {},
         {},
         {"3", "1", "2"}},
        {"destination groups by key, then by name; several and none among the names",
         {listCommand("1", "z", toB), listCommand("2", "y", toBoth), listCommand("3", "x"),
          listCommand("4", "w", toA), listCommand("5", "v", toA)},
         Mode::destination,
         {},
         {},
         // a.example, b.example, その他, 複合コマンド: the keys sort like any other name.
         {"5", "4", "1", "3", "2"}},
        {"the search is trimmed and sorted afterwards",
         {listCommand("1", "item 10"), listCommand("2", "Item 2"), listCommand("3", "other")},
         Mode::name,
         {},
         "  item \n",
         {"2", "1"}},
        {"blanks inside the search must match",
         {listCommand("1", "item  2"), listCommand("2", "item 2")},
         Mode::manual,
         {},
         "item 2",
         {"2"}},
        {"a single destination is found by its name",
         {listCommand("1", "one", toA), listCommand("2", "two", toB)},
         Mode::manual,
         {},
         "B.EXAMPLE",
         {"2"}},
        {"several destinations are found by 複数",
         {listCommand("1", "one", toBoth), listCommand("2", "two", toA)},
         Mode::manual,
         {},
         "複数",
         {"1"}},
    };
    for (const OrderCase& each : cases) {
        // The empty fourth argument means no user profiles, so single destinations are named by
        // their hosts.
        EXPECT_EQ(listIdsOf(WorkflowListPresentation::visibleWorkflows(each.commands, each.search, each.mode,
                                                                       {}, each.usage)),
                  each.expected)
            << each.what;
    }
}

TEST(WorkflowListOrdering, UserProfilesNameTheDestinationGroup)
{
    // The profile claims the host a.example, so the second command is shown as Wiki while the
    // first keeps the name b.example.
    const WorkflowShortcutProfile wiki{"user.wiki", "Wiki", "book", {}, {"a.example"}};
    const QList<WorkflowDefinition> commands{
        listCommand("1", "one", {{Kind::openURL, "https://b.example/"}}),
        listCommand("2", "two", {{Kind::openURL, "https://a.example/"}}),
    };
    // "Wiki" sorts after "b.example" once the user's profile names a.example.
    EXPECT_EQ(
        listIdsOf(WorkflowListPresentation::visibleWorkflows(commands, {}, Mode::destination, {wiki}, {})),
        QStringList({"1", "2"}));
    // Without the profile both keys are hosts and the order flips, which shows that sorting uses
    // the shown name and not the host behind it.
    EXPECT_EQ(listIdsOf(WorkflowListPresentation::visibleWorkflows(commands, {}, Mode::destination, {}, {})),
              QStringList({"2", "1"}));
    EXPECT_EQ(
        WorkflowListPresentation::groupKey(WorkflowDestinationClassifier::classify(commands[1], {wiki})),
        "Wiki");
}

// Makes a single destination whose id is the lower-cased name. Slack and slack thus share the id
// web:slack, which lets the test below tell grouping by exact name from grouping by id.
WorkflowDestinationSummary groupedAt(const QString& name, const QString& symbol)
{
    return {WorkflowDestinationSummary::single,
            WorkflowDestinationDescriptor{"web:" + name.toLower(), name, symbol, std::nullopt, std::nullopt}};
}

// The destination order's groups, as the list's headers show them.
TEST(WorkflowListOrdering, GroupsAreOpenedPerExactNameAndTakeTheirLastCommandsSymbol)
{
    using Summary = WorkflowDestinationSummary;
    struct GroupCase {
        const char* what;
        QList<Summary> destinations; // of the listed commands, in list order
        QStringList expected;        // "key symbol: members"
    };
    // groups does not sort; a group opens where its first member stands. Slack at 0 and 2 becomes
    // one group with the symbol from position 2, message, and slack at 1 follows as its own.
    const QList<GroupCase> cases{
        {"one destination name under two symbols",
         {groupedAt("Wiki", "globe"), groupedAt("Wiki", "book")},
         {"Wiki book: 0 1"}},
        {"names equal but for case are groups of their own, met in list order",
         {groupedAt("Slack", "globe"), groupedAt("slack", "bubble"), groupedAt("Slack", "message")},
         {"Slack message: 0 2", "slack bubble: 1"}},
        {"several destinations and none",
         {Summary{Summary::composite, std::nullopt}, Summary{}, groupedAt("a.example", "globe"), Summary{}},
         {"複合コマンド square.3.layers.3d: 0", "その他 command: 1 3", "a.example globe: 2"}},
        {"no commands, no groups", {}, {}},
    };
    for (const GroupCase& each : cases) {
        QStringList shown;
        for (const WorkflowListPresentation::ListGroup& group :
             WorkflowListPresentation::groups(each.destinations)) {
            QStringList members;
            // Members are positions in the destinations passed in, not command ids, so they only
            // fit a command list kept in the same order.
            for (const qsizetype member : group.members) {
                members.append(QString::number(member));
            }
            shown.append(group.key + ' ' + group.symbol + ": " + members.join(' '));
        }
        EXPECT_EQ(shown, each.expected) << each.what;
    }
}

TEST(WorkflowListOrdering, StoredModes)
{
    // The stored text must match a mode's name exactly, case included. Anything else, such as an
    // empty text or Usage, falls back to manual.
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

namespace {

// In English the groups of several destinations and of none sort by the words their headers
// show, among the destinations' names; in Japanese by theirs, after the Latin names.
TEST(WorkflowListOrdering, TheWordGroupsSortByTheirShownNames)
{
    // Each command lands in a group of its own, so the keys alone decide and the names never have
    // to break a tie.
    const QList<WorkflowDefinition> commands{
        listCommand("composite", "c",
                    {{Kind::openURL, "https://a.example/"}, {Kind::openURL, "https://b.example/"}}),
        listCommand("none", "n"),
        listCommand("zulu", "z", {{Kind::openURL, "https://zulu.example/"}}),
        listCommand("alpha", "a", {{Kind::openURL, "https://alpha.example/"}}),
        listCommand("papa", "p", {{Kind::openURL, "https://papa.example/"}}),
    };
    const auto classify = [](const WorkflowDefinition& definition) {
        return WorkflowDestinationClassifier::classify(definition, {});
    };
    // visibleWorkflows writes the destinations of the listed commands here, in list order. groups
    // reads them below, so the English call has to come directly before that loop.
    QList<WorkflowDestinationSummary> destinations;
    const auto order = [&](AppLanguage language) {
        return listIdsOf(WorkflowListPresentation::visibleWorkflows(commands, {}, Mode::destination, {},
                                                                    classify, &destinations, language));
    };
    EXPECT_EQ(order(AppLanguage::english), QStringList({"alpha", "composite", "none", "papa", "zulu"}));
    QStringList headers;
    for (const WorkflowListPresentation::ListGroup& group :
         WorkflowListPresentation::groups(destinations, AppLanguage::english)) {
        headers.append(group.key);
    }
    // Case does not count: Multi-App Commands and Other stand after alpha.example, although
    // capitals precede small letters by code.
    EXPECT_EQ(headers,
              QStringList({"alpha.example", "Multi-App Commands", "Other", "papa.example", "zulu.example"}));
    EXPECT_EQ(order(AppLanguage::japanese), QStringList({"alpha", "papa", "zulu", "none", "composite"}));
}

} // namespace
