/*
 * Tests how a user's saved services combine with the built-in catalog of shortcut profiles: which
 * service counts for a built-in one, how its rows overlay or replace the catalog rows, how edits
 * are saved, what a workflow step finds and how an import is merged. Small builders make rows and
 * services in memory, these go through the functions under test, and results are compared mainly
 * by id and order. The catalog is the real one, so expected ids and counts must follow its
 * content. The last test covers the blank rows of an editing list.
 */
#include "Core/Workflow/ShortcutLibraryMerging.h"
#include "Core/Workflow/ShortcutEntryRowsPolicy.h"
#include "Core/Workflow/ShortcutLibraryPolicies.h"
#include "Core/Workflow/WorkflowShortcutCatalog.h"

#include <gtest/gtest.h>

namespace {

using Kind = WorkflowStep::Kind;
namespace M = ShortcutLibraryMerging;

// The titles are partly Japanese narrow literals, so they are decoded as UTF-8. The detail stays
// empty, which lets tests see the title take its place.
CustomShortcutEntry row(const char* id, const char* title, const char* shortcut)
{
    return {QString::fromUtf8(id), QString::fromUtf8(title), QString::fromUtf8(shortcut), QString(), 0.5};
}

// Fields not set here keep their defaults, so a service made this way overlays the catalog rows
// until a test sets replacesCatalogSuggestions.
CustomShortcutProfile service(const char* id, QStringList aliases, QStringList hosts,
                              QList<CustomShortcutEntry> rows)
{
    CustomShortcutProfile profile;
    profile.id = QString::fromUtf8(id);
    profile.name = profile.id;
    profile.applicationAliases = aliases;
    profile.webHosts = hosts;
    profile.shortcuts = rows;
    return profile;
}

// Keeps the list order, so one comparison checks both which rows are there and where they stand.
QStringList mergedIdsOf(const QList<CustomShortcutEntry>& rows)
{
    QStringList ids;
    for (const CustomShortcutEntry& entry : rows) {
        ids.append(entry.id);
    }
    return ids;
}

// Copied from the catalog on the first call and kept for the whole run, so the returned reference
// stays valid. The catalog must hold the id "notion", as the lookup result is dereferenced
// directly.
const WorkflowShortcutProfile& notion()
{
    static const WorkflowShortcutProfile profile = *WorkflowShortcutCatalog::profile("notion");
    return profile;
}

TEST(ShortcutLibraryMergingTest, AnExtensionOverlaysOrReplacesTheBuiltInRows)
{
    // With no saved services the catalog rows pass through unchanged.
    const QList<CustomShortcutEntry> plain = M::editableShortcuts({}, notion());
    // ASSERT stops the test here, because first() below needs a list that is not empty.
    ASSERT_EQ(plain.size(), 13);
    EXPECT_EQ(plain.first().id, "catalog.search");
    const WorkflowShortcutProfile untouched = M::effectiveProfile({}, notion());
    EXPECT_EQ(untouched.sourceLabel, "公式ヘルプ");
    EXPECT_EQ(untouched.suggestions.first().id, "catalog.search");
    EXPECT_EQ(untouched.suggestions.first().verification,
              WorkflowShortcutSuggestion::Verification::localPreset);

    // "Command+K" is the combination of catalog.search in another spelling, and ctrl+j belongs to
    // no catalog row. So u1 replaces one row and u2 is appended: 13 - 1 + 2 = 14.
    CustomShortcutProfile mine =
        service("user.x", {"Notion"}, {}, {row("u1", "検索", "Command+K"), row("u2", "独自", "ctrl+j")});
    const QList<CustomShortcutEntry> merged = M::editableShortcuts({mine}, notion());
    ASSERT_EQ(merged.size(), 14);
    EXPECT_EQ(merged.first().id, "u1"); // same combination: takes the built-in row's place
    EXPECT_EQ(merged.last().id, "u2");
    // The effective profile is built from the same overlay, but carries the label for edited
    // profiles and gives the shortcut in lower case.
    const WorkflowShortcutProfile effective = M::effectiveProfile({mine}, notion());
    EXPECT_EQ(effective.sourceLabel, "このMacで編集");
    EXPECT_EQ(effective.suggestions.first().shortcut, "command+k");
    EXPECT_EQ(effective.suggestions.first().detail, "検索"); // empty detail shows the title

    // With this flag the 13 catalog rows are dropped and only the service's own two remain, in
    // their own order.
    mine.replacesCatalogSuggestions = true;
    EXPECT_EQ(mergedIdsOf(M::editableShortcuts({mine}, notion())), (QStringList{"u1", "u2"}));
}

// The ids found in one pass are those the per-profile lookup gives, on libraries where order,
// case, shared targets and mirrored websites decide which service counts.
TEST(ShortcutLibraryMergingTest, AllVersionsOfBuiltInProfilesAreFoundInOnePassAsOneByOne)
{
    const QList<QList<CustomShortcutProfile>> libraries{
        {},
        {service("user.a", {"NOTION"}, {}, {}), service("user.b", {"notion"}, {}, {})},
        // A host match earlier in the list wins over an alias match later.
        {service("user.c", {}, {"Notion.SO"}, {}), service("user.d", {"notion"}, {}, {})},
        // One service that targets two built-in profiles; a blank alias matches nothing built in.
        {service("user.e", {"slack", ""}, {"calendar.notion.so"}, {}),
         service("website.1", {}, {"example.com"}, {})},
        {service("website.2", {}, {"notion.com"}, {}),
         service("user.f", {"Google Chrome"}, {"x.example"}, {}), service("user.g", {"chrome"}, {}, {})},
    };
    const QList<WorkflowShortcutProfile>& builtIns = WorkflowShortcutCatalog::profiles();
    for (qsizetype i = 0; i < libraries.size(); ++i) {
        // A set, because one service may count for several built-in profiles: user.e is found once
        // by its alias and once by its host, yet is listed once.
        QSet<QString> expected;
        for (const WorkflowShortcutProfile& builtIn : builtIns) {
            // The lookup gives at most one service for a built-in profile, and nothing when no
            // service targets it.
            if (const auto found = M::additionalProfile(libraries[i], builtIn)) {
                expected.insert(found->id);
            }
        }
        EXPECT_EQ(M::additionalProfileIds(libraries[i], builtIns), expected) << "library " << i;
    }
    // The loop above shows only that both functions agree. These fixed sets also pin down which
    // services they agree on, so a mistake common to both would still show.
    EXPECT_EQ(M::additionalProfileIds(libraries[2], builtIns), QSet<QString>({"user.c"}));
    EXPECT_EQ(M::additionalProfileIds(libraries[3], builtIns), QSet<QString>({"user.e"}));
    // website.2 gets in through a host alone, and user.f through its alias, although its host is
    // foreign. The later user.g does not count.
    EXPECT_EQ(M::additionalProfileIds(libraries[4], builtIns), QSet<QString>({"website.2", "user.f"}));
}

TEST(ShortcutLibraryMergingTest, RowsWithoutAKeyCombinationShareOneKey)
{
    // Every row whose shortcut does not parse has the same (missing) key: each takes the place of
    // the one before, in the place of the first.
    const QList<CustomShortcutEntry> merged =
        M::merging({row("a", "A", "command+a")}, {row("x", "X", "???"), row("c", "C", "command+c"),
                                                  row("y", "Y", ""), row("z", "Z", "bad")});
    // Step by step: x is appended after a, c after x, then y takes the place of x and z that of y.
    // That leaves a, z, c. Row a parses, so its key is never the missing one.
    EXPECT_EQ(mergedIdsOf(merged), (QStringList{"a", "z", "c"}));
    // The whole row is exchanged, not just its id.
    EXPECT_EQ(merged[1].title, "Z");
    // A row that parses is still matched by its combination, whatever its spelling.
    EXPECT_EQ(mergedIdsOf(M::merging({row("a", "A", "command+a")}, {row("b", "B", "Command+A")})),
              QStringList{"b"});
}

// extensionToSave updates the saved service that already targets the built-in profile. Without one
// it makes a new service, whose id is a fixed prefix followed by the profile's id, so saving twice
// leads to the same id.
TEST(ShortcutLibraryMergingTest, SavingMakesOrUpdatesTheExtension)
{
    const WorkflowShortcutProfile calendar = *WorkflowShortcutCatalog::profile("google-calendar");
    // No application path is given, so the new service points to the profile's web address. It is
    // marked as replacing the catalog rows, since the rows passed in are the full edited list.
    const CustomShortcutProfile made = M::extensionToSave({}, {row("r", "T", "c")}, calendar, std::nullopt);
    EXPECT_EQ(made.id, "user.shortcut-extension.google-calendar");
    EXPECT_EQ(made.webURL, "https://calendar.google.com");
    EXPECT_EQ(made.replacesCatalogSuggestions, true);
    const WorkflowShortcutProfile safari = *WorkflowShortcutCatalog::profile("safari");
    // When a path is given, the service stores that path and has no web address.
    const CustomShortcutProfile app =
        M::extensionToSave({}, {row("r", "T", "c")}, safari, QString("/Applications/Safari.app"));
    EXPECT_EQ(app.applicationPath, "/Applications/Safari.app");
    EXPECT_FALSE(app.webURL);
    // Found through its alias "safari". The id and the icon must survive the save, or the user's
    // own service would be lost to a new one.
    CustomShortcutProfile existing = service("user.mine", {"safari"}, {}, {});
    existing.customIconPath = "/i.png";
    const CustomShortcutProfile updated =
        M::extensionToSave({existing}, {row("r", "T", "c")}, safari, std::nullopt);
    EXPECT_EQ(updated.id, "user.mine");
    EXPECT_EQ(updated.customIconPath, "/i.png");
}

TEST(ShortcutLibraryMergingTest, StepsFindBuiltInThenOwnServices)
{
    // This service targets the built-in Slack profile, so it is not listed on its own: the step
    // below finds "slack" but never "user.s".
    const CustomShortcutProfile slackExtra = service("user.s", {"slack"}, {}, {row("r", "T", "command+t")});
    const CustomShortcutProfile figma = service("user.f", {"figma"}, {}, {row("r", "T", "command+t")});
    const CustomShortcutProfile tool = service("user.t", {"my tool"}, {}, {row("r", "T", "command+t")});
    const QList<CustomShortcutProfile> library{slackExtra, figma, tool};
    QStringList ids;
    for (const auto& p :
         M::matchingIncludingCatalog(library, Kind::openApplication, "/Applications/Slack.app")) {
        ids.append(p.id);
    }
    EXPECT_EQ(ids, QStringList{"slack"});
    ids.clear();
    // The path holds both "figma" and "slack". The built-in profile comes first even though
    // "figma" stands earlier in the path.
    for (const auto& p : M::matchingIncludingCatalog(library, Kind::openApplication, "/opt/figma-slack")) {
        ids.append(p.id);
    }
    EXPECT_EQ(ids, (QStringList{"slack", "user.f"}));
    // matching looks at the saved services alone. "My-Tool" is read as "my tool", which only
    // user.t has as an alias.
    EXPECT_EQ(M::matching(library, Kind::openApplication, "/Applications/My-Tool.app").size(), 1);

    // Converting lowers the alias and trims " command+f ". Row b is dropped because its title is
    // blank, which leaves one suggestion.
    const WorkflowShortcutProfile converted = M::catalogProfile(
        service("u", {"ChatGPT"}, {}, {row("a", "検索", " command+f "), row("b", " ", "command+g")}));
    EXPECT_EQ(converted.symbol, "app");
    EXPECT_EQ(converted.applicationAliases, QStringList{"chatgpt"});
    ASSERT_EQ(converted.suggestions.size(), 1);
    EXPECT_EQ(converted.suggestions.first().shortcut, "command+f");
    // A service with hosts and no alias gets the website symbol instead of the application one.
    EXPECT_EQ(M::catalogProfile(service("u", {}, {"a.example"}, {})).symbol, "globe");
}

// A saved service is suggested for an application whose path holds one of its aliases, hyphens read
// as spaces; underscores stay, so "my_tool" is not "my tool". The hot-key editor keeps its own
// rule, which reads "_" as a blank too.
TEST(ShortcutLibraryMergingTest, SuggestionsFindAServiceByItsAliasWithHyphensAsSpaces)
{
    // Each case holds an alias, an opened path and the answers of the two rules. Alias "my_tool"
    // with "My-Tool.desktop" shows the difference: the path is read as "my tool.desktop", which
    // lacks "my_tool", so nothing is suggested. The editor blanks "_" in the alias as well and
    // finds it. "mytool" has no separator and fits neither rule.
    const struct {
        const char* alias;
        const char* opened;
        bool suggested;
        bool opensInEditor;
    } cases[] = {
        {"my tool", "/usr/share/applications/my_tool.desktop", false, true},
        {"my tool", "/usr/share/applications/my-tool.desktop", true, true},
        {"my_tool", "/usr/share/applications/My_Tool.desktop", true, true},
        {"my_tool", "/usr/share/applications/My-Tool.desktop", false, true},
        {"my tool", "/opt/My Tool.desktop", true, true},
        {"my tool", "/usr/share/applications/mytool.desktop", false, false},
    };
    for (const auto& c : cases) {
        const QList<CustomShortcutProfile> library{
            service("user.t", {c.alias}, {}, {row("r", "T", "command+t")})};
        const auto suggested = M::matchingIncludingCatalog(library, Kind::openApplication, c.opened);
        // Searched by id, because the result can hold built-in profiles too.
        const bool shown = std::any_of(suggested.cbegin(), suggested.cend(),
                                       [](const WorkflowShortcutProfile& p) { return p.id == "user.t"; });
        const ShortcutLibraryInitialState editor = ShortcutLibraryStartPolicy::initialState(
            library,
            WorkflowShortcutSuggestionPolicy::editorContext({"s", Kind::openApplication, c.opened},
                                                            std::nullopt),
            {});
        // Both parts must hold: the editor starts among the custom services, and on this one.
        const bool opened = editor.selection == ShortcutLibraryInitialState::Selection::custom &&
                            editor.selectedId == "user.t";
        EXPECT_EQ(shown, c.suggested) << c.alias << " / " << c.opened;
        EXPECT_EQ(opened, c.opensInEditor) << c.alias << " / " << c.opened;
    }
}

// Services target the same application only with the same alias, letter case aside: an import keeps
// "my_tool" and "My Tool" apart, and neither extends a built-in profile it merely resembles.
TEST(ShortcutLibraryMergingTest, ServicesShareATargetOnlyByWholeAliasesOrHosts)
{
    EXPECT_TRUE(M::sameTarget({"My_Tool"}, {}, {"my_tool"}, {}));
    EXPECT_FALSE(M::sameTarget({"my_tool"}, {}, {"My Tool"}, {}));
    EXPECT_FALSE(M::sameTarget({"my-tool"}, {}, {"my tool"}, {}));
    // Aliases are compared as they stand, without trimming, so a leading space makes another
    // target.
    EXPECT_FALSE(M::sameTarget({" notion"}, {}, {"notion"}, {}));
    EXPECT_TRUE(M::sameTarget({}, {"Example.com"}, {}, {"example.com"}));
    // A subdomain is a different host here.
    EXPECT_FALSE(M::sameTarget({}, {"app.example.com"}, {}, {"example.com"}));
    // Two services without aliases and hosts share nothing; empty lists do not count as equal.
    EXPECT_FALSE(M::sameTarget({}, {}, {}, {}));

    ShortcutLibraryImportResult result;
    // The aliases differ by "_" against a space, so user.b is added next to user.a instead of
    // giving its row to it.
    const QList<CustomShortcutProfile> merged =
        M::mergingImport({service("user.a", {"my_tool"}, {}, {row("a", "A", "command+a")})},
                         {service("user.b", {"My Tool"}, {}, {row("b", "B", "command+b")})}, result);
    EXPECT_EQ(merged.size(), 2);
    EXPECT_EQ(result.addedServiceCount, 1);
}

// The three numbers of a result are services added, rows added and rows skipped.
TEST(ShortcutLibraryMergingTest, ImportAddsNewServicesAndSkipsRowsAlreadyThere)
{
    const CustomShortcutProfile chat =
        service("user.c", {"chatgpt"}, {},
                {row("1", "新しいチャット", "Command+N"), row("2", "停止", "command+period")});
    ShortcutLibraryImportResult result;
    const QList<CustomShortcutProfile> once = M::mergingImport({}, {chat}, result);
    EXPECT_EQ(result, (ShortcutLibraryImportResult{1, 2, 0}));
    // Importing the same service again changes nothing. The result is overwritten by each call,
    // not summed, so it reads 0, 0, 2 and not 1, 2, 2.
    const QList<CustomShortcutProfile> twice = M::mergingImport(once, {chat}, result);
    EXPECT_EQ(result, (ShortcutLibraryImportResult{0, 0, 2}));
    EXPECT_EQ(twice, once);

    // The title is the same, but "cmd+n" is not taken for "Command+N", so the row is added to the
    // service already there.
    const CustomShortcutProfile cmd =
        service("user.d", {"chatgpt"}, {}, {row("3", "新しいチャット", "cmd+n")});
    M::mergingImport(once, {cmd}, result);
    EXPECT_EQ(result, (ShortcutLibraryImportResult{0, 1, 0}));

    // The hosts differ only in case, so siteB joins siteA within a single import: one service, two
    // rows. Both rows survive with the same shortcut because their titles differ; unlike in an
    // overlay, the combination alone does not make a duplicate.
    const CustomShortcutProfile siteA = service("user.a", {}, {"a.example"}, {row("1", "A", "slash")});
    const CustomShortcutProfile siteB = service("user.b", {}, {"A.example"}, {row("2", "B", "slash")});
    const QList<CustomShortcutProfile> sites = M::mergingImport({}, {siteA, siteB}, result);
    ASSERT_EQ(sites.size(), 1);
    EXPECT_EQ(sites.first().shortcuts.size(), 2);
    EXPECT_EQ(result, (ShortcutLibraryImportResult{1, 2, 0}));
}

TEST(ShortcutEntryRowsPolicyTest, EditingListsEndWithOneBlankRow)
{
    // Row a has only a title and row b only a shortcut. Either one is enough for a row to count as
    // filled.
    const CustomShortcutEntry a = row("a", "A", "");
    const CustomShortcutEntry b = row("b", "", "command+b");
    // A title of spaces still counts as blank. The unusual delay lets the comparison below tell
    // this very row from a freshly made one.
    CustomShortcutEntry blank = row("blank", " ", "");
    blank.minimumDelay = 2;
    using ShortcutEntryRowsPolicy::editingRows;
    // A blank row between others is removed and a new one, with an id of its own, goes to the end.
    const QList<CustomShortcutEntry> middle = editingRows({a, blank, b});
    EXPECT_EQ(middle.size(), 3);
    EXPECT_EQ(mergedIdsOf(middle.mid(0, 2)), (QStringList{"a", "b"}));
    EXPECT_NE(middle.last().id, "blank");
    // A blank row that is already last is kept with its id and delay, so it is not exchanged while
    // the user edits.
    EXPECT_EQ(editingRows({a, blank}).last(), blank);
    EXPECT_EQ(editingRows({}).size(), 1);
    // Stored rows lose their blank rows; saved rows also get their title as detail where that is
    // empty.
    EXPECT_EQ(mergedIdsOf(ShortcutEntryRowsPolicy::storedRows({blank, a})), QStringList{"a"});
    EXPECT_EQ(ShortcutEntryRowsPolicy::savedRows({a}).first().detail, "A");
}

} // namespace
