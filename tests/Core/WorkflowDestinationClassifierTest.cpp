/*
 * Checks how a command's steps reduce to one summary of where they lead: no destination, a single
 * one or a composite. Steps pass through a small builder into the classifier, either as a whole
 * command or one step at a time, with user profiles and an installed-name lookup handed in as
 * plain values, so no real application is needed. A second route through indexed profiles is
 * compared with reading the profile list directly. The last tests feed the same kind of commands
 * to the list presentation, whose search and grouping rest on those destinations.
 */
#include "Core/Workflow/WorkflowDestinationClassifier.h"
#include "Core/Workflow/WorkflowListPresentation.h"

#include <gtest/gtest.h>

namespace {

using Kind = WorkflowStep::Kind;
using Summary = WorkflowDestinationSummary;

// Only the id, name and steps are set; the other fields keep the defaults of WorkflowDefinition.
// The steps come by value and are moved in, so a braced list at the call is enough.
WorkflowDefinition classifiedCommand(const QString& id, const QString& name, QList<WorkflowStep> steps)
{
    WorkflowDefinition definition;
    definition.id = id;
    definition.name = name;
    definition.steps = std::move(steps);
    return definition;
}

// The id and name are fixed because only steps and profiles vary here. With the default empty
// profile list, a profile found in the result must come from the built-in catalog.
Summary summaryOf(QList<WorkflowStep> steps, const QList<WorkflowShortcutProfile>& profiles = {})
{
    return WorkflowDestinationClassifier::classify(classifiedCommand("c", "C", std::move(steps)), profiles);
}

// The capital F matters: it lets a test tell the lowercased identity apart from the path and name,
// which keep their spelling.
const QString firefox = "/usr/share/applications/Firefox.desktop";

TEST(WorkflowDestinationClassifier, SummarisesTheSteps)
{
    // Copying, pressing a key and waiting lead nowhere by themselves, so three such steps still
    // count as no destination.
    EXPECT_EQ(summaryOf({{Kind::copyText, "x"}, {Kind::keyboardShortcut, "return"}, {Kind::wait, "1"}}).kind,
              Summary::none);
    // The two paths differ only in case and share the identity "app:" plus the lowercased path, so
    // they merge into one destination. The descriptor keeps the path and name as the first step
    // spelled them, which is why "Firefox" has its capital.
    EXPECT_EQ(summaryOf({{Kind::openApplication, firefox}, {Kind::openApplication, firefox.toLower()}}),
              (Summary{Summary::single, WorkflowDestinationDescriptor{"app:" + firefox.toLower(), "Firefox",
                                                                      "app", firefox, std::nullopt}}));
    // An application and a site have different identities, and two different identities already
    // make a composite.
    EXPECT_EQ(summaryOf({{Kind::openApplication, firefox}, {Kind::openURL, "https://example.com/"}}).kind,
              Summary::composite);
    // The identity keeps the www prefix; the name drops it.
    const auto www =
        WorkflowDestinationClassifier::destination({Kind::openURL, "https://www.example.com/"}, {});
    const auto bare = WorkflowDestinationClassifier::destination({Kind::openURL, "https://example.com/"}, {});
    EXPECT_EQ(www->identity, "web:www.example.com");
    EXPECT_EQ(www->name, bare->name);
    EXPECT_EQ(
        summaryOf({{Kind::openURL, "https://www.example.com/"}, {Kind::openURL, "https://example.com/"}})
            .kind,
        Summary::composite);
    // A placeholder inside the host is filled with the sample text "test" before the host is read,
    // so an address template still yields an identity.
    EXPECT_EQ(WorkflowDestinationClassifier::destination({Kind::openURL, "https://{query}.example.com/"}, {})
                  ->identity,
              "web:test.example.com");
    EXPECT_FALSE(WorkflowDestinationClassifier::destination({Kind::openURL, "not a url"}, {}));
    // This one has a scheme but is no web address, so it names no destination.
    EXPECT_FALSE(WorkflowDestinationClassifier::destination({Kind::openURL, "mailto:a@b"}, {}));
    // The built-in search step and a hand-written search address on google.com must share an
    // identity, otherwise this command would count as composite.
    EXPECT_EQ(
        summaryOf({{Kind::googleSearch, "{query}"}, {Kind::openURL, "https://google.com/search?q={query}"}})
            .kind,
        Summary::single);
}

TEST(WorkflowDestinationClassifier, ProfilesAndThePathCarryingDescriptor)
{
    // One step opens a site and the other is built in, but the catalog profile claims both. They
    // meet at "profile:notion" and count as a single destination.
    const auto notion =
        summaryOf({{Kind::openURL, "https://www.notion.so/page"}, {Kind::saveToNotion, "{query}"}});
    // An assertion rather than an expectation, so the test ends here if there is no single
    // destination and the optional descriptor is not read.
    ASSERT_EQ(notion.kind, Summary::single);
    EXPECT_EQ(notion.descriptor->identity, "profile:notion");
    // Neither step mentions this path; it comes from the profile that claimed them.
    EXPECT_EQ(notion.descriptor->applicationPath, "/Applications/Notion.app");
    EXPECT_EQ(notion.descriptor->systemSymbol, "square.grid.2x2");

    // The last two lists are application words and hosts. This profile overlaps the catalog in
    // both, with "notion" and "notion.so", so the winner shows which side was asked first.
    const WorkflowShortcutProfile mine{
        "user.wiki", "Wiki", "book", {"notion", "wiki"}, {"notion.so", "wiki.example"}};
    // Addresses ask the user's profiles first; applications ask the catalog first.
    EXPECT_EQ(WorkflowDestinationClassifier::destination({Kind::openURL, "https://team.notion.so/x"}, {mine})
                  ->profileID,
              "user.wiki");
    // The word "notion" in the file name fits both the user's profile and the catalog's, and the
    // catalog wins for applications.
    EXPECT_EQ(
        WorkflowDestinationClassifier::destination({Kind::openApplication, "/opt/notion-app.desktop"}, {mine})
            ->profileID,
        "notion");
    EXPECT_EQ(WorkflowDestinationClassifier::destination({Kind::openURL, "https://wiki.example/"}, {mine})
                  ->profileID,
              "user.wiki");
    // The host ends in the letters "wiki.example" but has no dot before them, so it is a different
    // site. A destination is still found, only without a profile.
    EXPECT_FALSE(
        WorkflowDestinationClassifier::destination({Kind::openURL, "https://mywiki.example/"}, {mine})
            ->profileID);
    // The search text joins the name, identity, application path and profile id with spaces. The
    // step's own value "x" is not part of it.
    EXPECT_EQ(WorkflowDestinationClassifier::destination({Kind::saveAppleNote, "x"}, {})->searchText(),
              "Appleメモ profile:apple-notes /System/Applications/Notes.app apple-notes");
}

// The profiles indexed once for many commands find what reading the list finds: the first profile
// that claims the host itself or a host above it (never a mere ending of a name), in any case, the
// first of the application profiles, or none.
TEST(WorkflowDestinationClassifier, IndexedProfilesClaimWhatTheListClaims)
{
    // The order of this list is part of the test. "Wiki.Example" stands ahead of both the longer
    // "team.wiki.example" and a second "wiki.example", and "my tool" ahead of "tool", so an index
    // that preferred the longest or the last match would give different answers from the list.
    const QList<WorkflowShortcutProfile> profiles{
        {"user.wiki", "Wiki", "book", {}, {"Wiki.Example", "notes.example.org"}},
        {"user.team", "Team wiki", "book", {}, {"team.wiki.example"}},
        {"user.second", "Second", "globe", {}, {"wiki.example", ""}},
        {"user.tool", "Tool", "app", {"my tool"}, {}},
        {"user.other", "Other tool", "app", {"tool"}, {}},
        {"user.example", "Example", "globe", {}, {"example.org"}},
        {"user.both", "Both", "app", {"both app"}, {"both.example"}},
    };
    // The index is given a count and a function that fetches a profile by position. The function
    // reads the local list by reference, so that list must outlive every call to it.
    const WorkflowDestinationProfiles indexed(profiles.size(),
                                              [&profiles](qsizetype i) { return profiles[i]; });
    // Hits are paired with near misses: a.example.org lies below the claimed example.org, while
    // xexample.org merely ends in the same letters. "My-Tool" is there because case and the hyphen
    // must not keep it from matching the words "my tool".
    const QList<WorkflowStep> steps{
        {Kind::openURL, "https://wiki.example/{query}"},
        {Kind::openURL, "https://WIKI.example/"},
        {Kind::openURL, "https://team.wiki.example/x"},
        {Kind::openURL, "https://deep.team.wiki.example/x"},
        {Kind::openURL, "https://mywiki.example/"},
        {Kind::openURL, "https://notes.example.org/"},
        {Kind::openURL, "https://a.example.org/"},
        {Kind::openURL, "https://xexample.org/"},
        {Kind::openURL, "https://{query}.example.org/"},
        {Kind::openURL, "not an address"},
        {Kind::openURL, ""},
        {Kind::openApplication, "/opt/My-Tool.desktop"},
        {Kind::openApplication, "/opt/tool.desktop"},
        {Kind::openApplication, "/opt/other.desktop"},
        {Kind::openApplication, "/opt/both-app.desktop"},
        {Kind::openURL, "https://both.example/"},
        {Kind::copyText, "wiki.example"},
    };
    for (const WorkflowStep& step : steps) {
        // Puts the step's value into a failure message, since the checks in this loop share one
        // source line.
        SCOPED_TRACE(step.value.toStdString());
        const WorkflowDefinition command = classifiedCommand("c", "C", {step});
        // Both routes could agree and still be wrong in the same way, so the claims checked after
        // the loop name the expected profile ids outright.
        EXPECT_EQ(WorkflowDestinationClassifier::classifyIndexed(command, indexed),
                  WorkflowDestinationClassifier::classify(command, profiles));
    }
    EXPECT_EQ(indexed.claiming(Kind::openURL, "https://deep.team.wiki.example/")->id, "user.wiki")
        << "the first in the list, not the longest host";
    // The path contains both "my tool" and "tool"; the profile listed earlier takes it.
    EXPECT_EQ(indexed.claiming(Kind::openApplication, "/opt/my-tool.desktop")->id, "user.tool");
    // A service naming an application as well as a site claims both.
    EXPECT_EQ(indexed.claiming(Kind::openURL, "https://both.example/")->id, "user.both");
    // An index built without profiles claims nothing, and asking it is allowed.
    EXPECT_FALSE(WorkflowDestinationProfiles().claiming(Kind::openURL, "https://wiki.example/"));
}

TEST(WorkflowDestinationClassifier, NamesApplicationsAsInstalled)
{
    const QString editor = "/usr/share/applications/org.gnome.TextEditor.desktop";
    const QString blank = "/usr/share/applications/blank.desktop";
    // Plays the part of the system's application names. It gives a real name, a blank one, a name
    // for an application the catalog also knows, or no answer, so each way of choosing a name can
    // be reached.
    const WorkflowApplicationNameLookup installed = [&](const QString& path) -> std::optional<QString> {
        if (path == editor) {
            return QString("テキストエディター");
        }
        // A name made only of spaces counts as no name, so the expected result falls back to
        // "blank", taken from the file name.
        if (path == blank) {
            return QString(" ");
        }
        if (path == "/opt/notion-app.desktop") {
            return QString("Notion Desktop");
        }
        return std::nullopt;
    };
    // Each row pairs a path and a lookup with the name expected. Without a lookup the file name is
    // used less its last suffix, so org.gnome.TextEditor.desktop keeps the inner dots and becomes
    // "org.gnome.TextEditor".
    const struct {
        QString path;
        WorkflowApplicationNameLookup lookup;
        QString name;
    } cases[] = {
        {editor, installed, "テキストエディター"},
        {editor, {}, "org.gnome.TextEditor"},
        {"/home/u/.local/share/applications/editor.desktop", installed, "editor"},
        {blank, installed, "blank"},
        {"", installed, "アプリ"},
        // A catalog profile still claims its application, under the profile's own name.
        {"/opt/notion-app.desktop", installed, "Notion"},
    };
    for (const auto& each : cases) {
        const auto found =
            WorkflowDestinationClassifier::destination({Kind::openApplication, each.path}, {}, each.lookup);
        // Must stop the test before the optional is dereferenced on the next line.
        ASSERT_TRUE(found) << each.path.toStdString();
        EXPECT_EQ(found->name, each.name) << each.path.toStdString();
    }
    // The name never changes which destination a step is: two paths to one name stay apart.
    const WorkflowApplicationNameLookup sameName = [](const QString&) {
        return std::optional<QString>("Editor");
    };
    const auto one =
        WorkflowDestinationClassifier::destination({Kind::openApplication, editor}, {}, sameName);
    // The identity is built from the lowercased path, so a lookup that calls everything "Editor"
    // cannot merge two applications.
    EXPECT_EQ(one->identity, "app:" + editor.toLower());
    EXPECT_EQ(
        WorkflowDestinationClassifier::classify(
            classifiedCommand("c", "C", {{Kind::openApplication, editor}, {Kind::openApplication, blank}}),
            {}, sameName)
            .kind,
        Summary::composite);

    // The list searches and groups by the installed name.
    const QList<WorkflowDefinition> workflows{
        classifiedCommand("w1", "Notes", {{Kind::openApplication, editor}}),
        classifiedCommand("w2", "Mail", {{Kind::openURL, "https://zz.example/"}}),
    };
    // Runs the list with the installed-name lookup and returns only the ids, in the order shown,
    // so one comparison covers both filtering and sorting.
    const auto visible = [&](const QString& search, WorkflowListSortMode mode) {
        QStringList out;
        for (const auto& w :
             WorkflowListPresentation::visibleWorkflows(workflows, search, mode, {}, {}, installed)) {
            out.append(w.id);
        }
        return out;
    };
    // The word occurs only in the installed name, neither in the command's name "Notes" nor in the
    // path, so a match proves that the lookup reached the search.
    EXPECT_EQ(visible("エディター", WorkflowListSortMode::manual), QStringList({"w1"}));
    // zz.example sorts before the Japanese name, which reverses the stored order. Were the file
    // name org.gnome.TextEditor used for grouping, w1 would come first.
    EXPECT_EQ(visible("", WorkflowListSortMode::destination), QStringList({"w2", "w1"}));
}

TEST(WorkflowListPresentation, SearchAndOrders)
{
    // The names mix case and numbers to test sorting. By destination, w1 and w4 have one site
    // each, w2 has none, and w3 has two and is therefore composite.
    const QList<WorkflowDefinition> workflows{
        classifiedCommand("w1", "Item 10", {{Kind::openURL, "https://b.example/"}}),
        classifiedCommand("w2", "item 9", {{Kind::copyText, "x"}}),
        classifiedCommand("w3", "Alpha",
                          {{Kind::openURL, "https://a.example/"}, {Kind::openApplication, firefox}}),
        classifiedCommand("w4", "Beta", {{Kind::openURL, "https://a.example/"}}),
    };
    const auto ids = [](const QList<WorkflowDefinition>& list) {
        QStringList out;
        for (const auto& w : list) {
            out.append(w.id);
        }
        return out;
    };
    using Mode = WorkflowListSortMode;
    // A search of only spaces and line breaks filters nothing, and manual mode keeps the order
    // given.
    EXPECT_EQ(ids(WorkflowListPresentation::visibleWorkflows(workflows, "  \n", Mode::manual, {}, {})),
              QStringList({"w1", "w2", "w3", "w4"}));
    // Case is ignored and digits compare as numbers, so "item 9" precedes "Item 10". A plain text
    // comparison would put 10 first, because 1 is less than 9.
    EXPECT_EQ(ids(WorkflowListPresentation::visibleWorkflows(workflows, "", Mode::name, {}, {})),
              QStringList({"w3", "w4", "w2", "w1"}));
    // Equal counts are settled by name. w4 and w1 both have 3, so Beta precedes Item 10; w3 and w2
    // have no count and follow, Alpha before item 9.
    EXPECT_EQ(ids(WorkflowListPresentation::visibleWorkflows(workflows, "", Mode::usage, {},
                                                             {{"w4", 3}, {"w1", 3}})),
              QStringList({"w4", "w1", "w3", "w2"}));
    // Groups: a.example (w4), b.example (w1), その他 (w2), 複合コマンド (w3).
    EXPECT_EQ(ids(WorkflowListPresentation::visibleWorkflows(workflows, "", Mode::destination, {}, {})),
              QStringList({"w4", "w1", "w2", "w3"}));
    // The group label given to commands without a destination can be searched for, although no
    // command contains that text.
    EXPECT_EQ(ids(WorkflowListPresentation::visibleWorkflows(workflows, "その他", Mode::manual, {}, {})),
              QStringList({"w2"}));
    // Case is ignored. w3 also opens a.example but is not found, because a composite is not
    // searched by the sites of its steps.
    EXPECT_EQ(ids(WorkflowListPresentation::visibleWorkflows(workflows, "A.EXAMPLE", Mode::manual, {}, {})),
              QStringList({"w4"}));
    // An unknown stored value falls back to manual order instead of failing.
    EXPECT_EQ(WorkflowListPresentation::storedSortMode("colour"), Mode::manual);
    EXPECT_EQ(WorkflowListPresentation::storedSortMode("usage"), Mode::usage);
}

} // namespace
