/*
 * Pins down the built-in shortcut catalog and the policies that choose from it, mostly by
 * comparing profile ids in order. The first tests check the catalog's data and its lookup by
 * application or URL. The later ones hand small made-up lists of installed applications, workflow
 * steps and stored services to the sidebar, suggestion and start policies and check what comes
 * back. The tests share no mutable state, but several expected values depend on the order of
 * profiles in the catalog, so reordering it can change results here.
 */
#include "Core/Workflow/ShortcutLibraryPolicies.h"
#include "Core/Workflow/WorkflowShortcut.h"
#include "Core/Workflow/WorkflowShortcutCatalog.h"
#include "Support/AsciiText.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using Kind = WorkflowStep::Kind;

// Keeps the order of the profiles, so comparing the result checks sequence as well as membership.
QStringList idsOf(const QList<WorkflowShortcutProfile>& profiles)
{
    QStringList ids;
    for (const WorkflowShortcutProfile& profile : profiles) {
        ids.append(profile.id);
    }
    return ids;
}

TEST(ShortcutCatalogTest, HoldsSixteenProfilesWhoseRowsAllParse)
{
    const QList<WorkflowShortcutProfile>& profiles = WorkflowShortcutCatalog::profiles();
    // A wrong size ends the test here, so first() and last() are not called on an empty list.
    ASSERT_EQ(profiles.size(), 16);
    EXPECT_EQ(profiles.first().id, "notion");
    EXPECT_EQ(profiles.last().id, "apple-calendar");
    qsizetype rows = 0;
    for (const WorkflowShortcutProfile& profile : profiles) {
        EXPECT_EQ(profile.sourceLabel, "公式ヘルプ");
        EXPECT_EQ(profile.sourceURL.scheme(), "https") << profile.id.toStdString();
        // The set starts empty for each profile, so row ids must be unique within one profile,
        // while two profiles may share an id.
        QSet<QString> ids;
        for (const WorkflowShortcutSuggestion& row : profile.suggestions) {
            EXPECT_TRUE(WorkflowShortcut::parse(row.shortcut, true)) << row.shortcut.toStdString();
            EXPECT_FALSE(ids.contains(row.id)) << row.id.toStdString();
            ids.insert(row.id);
        }
        rows += profile.suggestions.size();
    }
    // The total runs over all profiles, so adding or removing a single row has to be matched here
    // even when the number of profiles stays the same.
    EXPECT_EQ(rows, 179);
    // Lookup by id respects case: the catalog holds "notion", and "Notion" must find nothing.
    EXPECT_FALSE(WorkflowShortcutCatalog::profile("Notion"));
    const auto calendar = WorkflowShortcutCatalog::profile("notion-calendar");
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->suggestions.last().verification,
              WorkflowShortcutSuggestion::Verification::localPreset);
}

struct MatchCase {
    Kind kind;
    const char* value;
    QStringList expected;
};

// GoogleTest finds this overload through argument-dependent lookup, so it has to stay in the same
// namespace as MatchCase.
void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << asciiText(c.value);
}

class CatalogMatchingTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(CatalogMatchingTest, TheLongestAliasOrHostWins)
{
    const MatchCase& c = GetParam();
    // The whole list is compared, so an extra match fails just as a missing one does.
    EXPECT_EQ(idsOf(WorkflowShortcutCatalog::matching(c.kind, QString::fromUtf8(c.value))), c.expected)
        << c.value;
}

// Application values match on text they contain: "/opt/slackware/x" gives slack. Where several
// aliases fit, the longest wins, so "Notion Calendar.app" gives notion-calendar and neither notion
// nor apple-calendar. Hosts are stricter: app.slack.com gives slack, but notslack.com gives
// nothing. The last rows show that a bare word is no URL, and that steps of other kinds find
// nothing even when their value is a known alias.
INSTANTIATE_TEST_SUITE_P(
    Lookups, CatalogMatchingTest,
    ::testing::Values(
        MatchCase{Kind::openApplication, "/Applications/Google Chrome.app", {"chrome"}},
        MatchCase{Kind::openApplication, "/usr/share/applications/google-chrome.desktop", {"chrome"}},
        MatchCase{Kind::openApplication, "google_chrome", {"chrome"}},
        MatchCase{Kind::openApplication, "/Applications/Notion Calendar.app", {"notion-calendar"}},
        MatchCase{Kind::openApplication, "/System/Applications/Calendar.app", {"apple-calendar"}},
        MatchCase{Kind::openApplication, "/Applications/FirstSeed Calendar.app", {"firstseed-calendar"}},
        MatchCase{Kind::openApplication, "/System/Applications/Utilities/Terminal.app", {"claude-code-cli"}},
        MatchCase{Kind::openApplication, "/Applications/Claude.app", {"claude-code-desktop"}},
        MatchCase{Kind::openApplication, "/opt/slackware/x", {"slack"}},
        // Linux builds known only by their desktop-file id.
        MatchCase{
            Kind::openApplication, "/usr/share/applications/org.kde.konsole.desktop", {"claude-code-cli"}},
        MatchCase{Kind::openApplication, "", {}},
        MatchCase{Kind::openURL, "https://calendar.notion.so/week", {"notion-calendar"}},
        MatchCase{Kind::openURL, "https://www.notion.so/search?q={query}", {"notion"}},
        MatchCase{Kind::openURL, "https://app.slack.com/client", {"slack"}},
        MatchCase{Kind::openURL, "https://notslack.com/", {}}, MatchCase{Kind::openURL, "notion", {}},
        MatchCase{Kind::keyboardShortcut, "chrome", {}}, MatchCase{Kind::wait, "notion", {}}));

TEST(ShortcutSidebarPolicyTest, InstalledApplicationsDecideWhichProfilesShow)
{
    // Konsole is listed first here but its profile, claude-code-cli, is expected last: the result
    // follows the order of the catalog, not that of the installed applications.
    const QList<IndexedApplication> installed{
        {"Konsole", "org.kde.konsole.desktop",
         QUrl::fromLocalFile("/usr/share/applications/org.kde.konsole.desktop")},
        {"Google-Chrome.app", "google-chrome.desktop", QUrl::fromLocalFile("/a/google-chrome.desktop")},
        {"Google Calendar", "gcal.desktop", QUrl::fromLocalFile("/a/gcal.desktop")},
    };
    EXPECT_EQ(
        idsOf(ShortcutLibrarySidebarPolicy::visibleProfiles(WorkflowShortcutCatalog::profiles(), installed)),
        (QStringList{"chrome", "google-calendar", "claude-code-cli"}));
    // With nothing installed the sidebar list is empty; there is no fallback to the full catalog.
    EXPECT_TRUE(
        ShortcutLibrarySidebarPolicy::visibleProfiles(WorkflowShortcutCatalog::profiles(), {}).isEmpty());
}

TEST(ShortcutSuggestionPolicyTest, KeyStepsLookBackToTheNearestOpeningSteps)
{
    const ShortcutLookupStep site{"a", Kind::openURL, "https://a.example"};
    const ShortcutLookupStep wait{"w", Kind::wait, "1"};
    const ShortcutLookupStep app{"b", Kind::openApplication, "/x/B.app"};
    const ShortcutLookupStep copy{"c", Kind::copyText, "x"};
    const ShortcutLookupStep key{"k", Kind::keyboardShortcut, "command+n"};
    auto ids = [](const QList<ShortcutLookupStep>& steps) {
        QStringList out;
        for (const ShortcutLookupStep& step : steps) {
            out.append(step.id);
        }
        return out;
    };
    using WorkflowShortcutSuggestionPolicy::lookupOrder;
    // Going back from the key step, copy is skipped, app is taken, wait is skipped and site is
    // taken, which gives b before a: the nearest opening step comes first.
    EXPECT_EQ(ids(lookupOrder(key, {site, wait, app, copy, key})), (QStringList{"b", "a"}));
    // The key step is not in this list, so there is no position to look back from, and the site is
    // not used.
    EXPECT_TRUE(lookupOrder(key, {site}).isEmpty());
    // An opening step that comes after the key step does not count.
    EXPECT_TRUE(lookupOrder(key, {key, site}).isEmpty());
    EXPECT_TRUE(lookupOrder(wait, {site, wait}).isEmpty());
    // An opening step is its own answer and need not be in the list.
    EXPECT_EQ(ids(lookupOrder(site, {})), QStringList{"a"});

    // The {query} placeholder must not stop the host from being read, and the host keeps the case
    // it was typed in.
    const ShortcutLibraryContext web = WorkflowShortcutSuggestionPolicy::editorContext(
        {"s", Kind::openURL, "https://Docs.Example.com/?q={query}"}, {});
    EXPECT_EQ(web.webHost, "Docs.Example.com");
    EXPECT_EQ(web.name, "Docs.Example.com");
    // The name and alias come from the path alone: its last part without ".app".
    const ShortcutLibraryContext missing = WorkflowShortcutSuggestionPolicy::editorContext(
        {"s", Kind::openApplication, "/nowhere/My Tool.app"}, {});
    EXPECT_EQ(missing.name, "My Tool");
    EXPECT_EQ(missing.applicationAlias, "My Tool");
    EXPECT_FALSE(missing.iconPath);
    EXPECT_EQ(WorkflowShortcutSuggestionPolicy::editorContext({"s", Kind::openURL, "nothing"}, {}).name,
              "新しいサービス");
}

TEST(ShortcutLibraryStartPolicyTest, AContextOpensOnlyTheFirstCatalogProfileThatFits)
{
    using Selection = ShortcutLibraryInitialState::Selection;
    const IndexedApplication notion{"Notion", "notion.desktop", QUrl::fromLocalFile("/a/notion.desktop")};
    const IndexedApplication notionCalendar{"Notion Calendar", "notion-calendar.desktop",
                                            QUrl::fromLocalFile("/a/notion-calendar.desktop")};
    ShortcutLibraryContext calendar{"Notion Calendar", QString("Notion Calendar"), std::nullopt,
                                    QString("/x")};
    // "notion calendar" holds "notion", and the profile of Notion comes first in the catalog.
    const ShortcutLibraryInitialState opened =
        ShortcutLibraryStartPolicy::initialState({}, calendar, {notion, notionCalendar});
    EXPECT_EQ(opened.selection, Selection::builtIn);
    EXPECT_EQ(opened.selectedId, "notion");
    EXPECT_EQ(opened.targetValue, "/x");

    // Without Notion installed no later profile is tried: a stored service that fits, else a new
    // service prepared from the context.
    CustomShortcutProfile mine = CustomShortcutProfile::make("Mine");
    // The stored alias is lower case while the context says "Notion Calendar", so the match has to
    // ignore case.
    mine.applicationAliases = {"notion calendar"};
    const ShortcutLibraryInitialState own =
        ShortcutLibraryStartPolicy::initialState({mine}, calendar, {notionCalendar});
    EXPECT_EQ(own.selection, Selection::custom);
    EXPECT_EQ(own.selectedId, mine.id);
    const ShortcutLibraryInitialState draft =
        ShortcutLibraryStartPolicy::initialState({}, calendar, {notionCalendar});
    // Must be an ASSERT, since the optional draft is dereferenced right after it.
    ASSERT_EQ(draft.selection, Selection::draft);
    EXPECT_EQ(draft.draft->applicationAliases, QStringList{"notion calendar"});
    EXPECT_EQ(draft.draft->applicationPath, "/x");

    CustomShortcutProfile stored = CustomShortcutProfile::make("Wiki");
    stored.webHosts = {"example.com"};
    ShortcutLibraryContext sub{"W", std::nullopt, QString("Docs.Example.com"), std::nullopt};
    const ShortcutLibraryInitialState found = ShortcutLibraryStartPolicy::initialState({stored}, sub, {});
    EXPECT_EQ(found.selection, Selection::custom);
    EXPECT_TRUE(found.targetIsWeb);
    // The reverse of the case above: the stored host is now narrower than the step's host, so it
    // does not fit and a draft is prepared.
    ShortcutLibraryContext parent{"W", std::nullopt, QString("Example.com"), std::nullopt};
    stored.webHosts = {"docs.example.com"};
    const ShortcutLibraryInitialState fresh = ShortcutLibraryStartPolicy::initialState({stored}, parent, {});
    ASSERT_EQ(fresh.selection, Selection::draft);
    // The draft's address keeps the case of the context, while its host list is lower-cased.
    EXPECT_EQ(fresh.draft->webURL, "https://Example.com");
    EXPECT_EQ(fresh.draft->webHosts, QStringList{"example.com"});

    // Without a context nothing is selected, and no draft is prepared either.
    EXPECT_EQ(ShortcutLibraryStartPolicy::initialState({}, std::nullopt, {}).selection, Selection::none);
    EXPECT_FALSE(ShortcutLibraryStartPolicy::builtInForAlias(""));
}

TEST(ShortcutLibraryStartPolicyTest, AStepsHostOpensTheFirstServiceOfThatHostOrADomainItLiesIn)
{
    using Selection = ShortcutLibraryInitialState::Selection;
    struct Case {
        QString stored;
        QString step;
        bool fits;
    };
    // A step's host fits when it equals the stored host or ends with a dot followed by it. So
    // "docsexample.com" fails against "example.com" although the text ends the same way, and a
    // parent domain does not fit a stored subdomain. Case is ignored beyond ASCII too (É equals
    // é), but accents count, so "ecole.fr" is a different host. An empty stored host fits nothing.
    const QList<Case> cases{
        {"Example.COM", "example.com", true},
        {"example.com", "Docs.EXAMPLE.com", true},
        {"example.com", "docsexample.com", false},
        {"docs.example.com", "example.com", false},
        {"ample.com", "example.com", false},
        {"example.com", "example.com.", false},
        {"", "example.com", false},
        {"ÉCOLE.fr", "www.école.fr", true},
        {"École.fr", "ecole.fr", false},
        {"école.fr", "monécole.fr", false},
    };
    for (const Case& each : cases) {
        CustomShortcutProfile other = CustomShortcutProfile::make("Other");
        other.webHosts = {"other.example"};
        CustomShortcutProfile stored = CustomShortcutProfile::make("Stored");
        // The tested host comes second, so a search that looked only at a service's first host
        // would fail.
        stored.webHosts = {"unrelated.example", each.stored};
        CustomShortcutProfile later = CustomShortcutProfile::make("Later");
        // This service holds the same host as the one before it, so the id check below proves that
        // the earlier service wins.
        later.webHosts = {each.stored};
        const ShortcutLibraryContext step{"S", std::nullopt, each.step, std::nullopt};
        const ShortcutLibraryInitialState opened =
            ShortcutLibraryStartPolicy::initialState({other, stored, later}, step, {});
        // A host that fits no service leads to a draft, not to an empty selection.
        EXPECT_EQ(opened.selection, each.fits ? Selection::custom : Selection::draft)
            << each.stored.toStdString() << " / " << each.step.toStdString();
        if (each.fits) {
            EXPECT_EQ(opened.selectedId, stored.id) << each.stored.toStdString();
        }
    }
}

} // namespace
