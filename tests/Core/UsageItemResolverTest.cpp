#include "Core/UsageItemResolver.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

IndexedApplication indexedApp(const QString& name, const QString& id, const QString& path)
{
    return IndexedApplication(name, id, QUrl::fromLocalFile(path));
}

WorkflowDefinition resolverCommand(const QString& id, const QString& name, bool enabled,
                                   QList<WorkflowStep> steps = {})
{
    WorkflowDefinition workflow;
    workflow.id = id;
    workflow.name = name;
    workflow.isEnabled = enabled;
    workflow.steps = std::move(steps);
    return workflow;
}

class UsageItemResolverTest : public ::testing::Test {
protected:
    const QUuid siteWithIcon = QUuid::fromString(QStringLiteral("{a1b2c3d4-0000-4000-8000-00000000000a}"));
    const QUuid bareSite = QUuid::fromString(QStringLiteral("{a1b2c3d4-0000-4000-8000-00000000000b}"));
    QStringList lookedUp;

    UsageItemResolver resolver(bool withLookup = true)
    {
        RegisteredWebsite board{siteWithIcon, "Board", "https://board.example", {}, {}, {}, {}};
        RegisteredWebsite plain{bareSite, "Plain", "https://plain.example", {}, {}, {}, {}};
        UsageItemResolver::ApplicationLookup lookup;
        if (withLookup) {
            lookup = [this](const QString& id) -> std::optional<IndexedApplication> {
                lookedUp << id;
                if (id == "late.desktop") {
                    return indexedApp("Late", id, "/opt/late.desktop");
                }
                return std::nullopt;
            };
        }
        return UsageItemResolver(
            {indexedApp("Editor", "editor.desktop", "/apps/editor.desktop"),
             indexedApp("Second Editor", "editor.desktop", "/other/editor.desktop")},
            {board, plain},
            [this](const RegisteredWebsite& site) -> std::optional<QUrl> {
                return site.id == siteWithIcon ? std::optional(QUrl::fromLocalFile("/icons/board.png"))
                                               : std::nullopt;
            },
            {resolverCommand("on", "Morning", true,
                             {{WorkflowStep::Kind::openApplication, "/apps/editor.desktop"}}),
             resolverCommand("off", "Disabled", false), resolverCommand("empty", "Nothing", true)},
            lookup);
    }
};

TEST_F(UsageItemResolverTest, ResolvesEachKindWithItsTitleAndIcon)
{
    const UsageItemResolver items = resolver();
    const QString siteID = "website:" + siteWithIcon.toString(QUuid::WithoutBraces).toUpper();
    struct Case {
        QString id;
        std::optional<UsageItemInfo> expected;
    };
    const QString plainID = "website:" + bareSite.toString(QUuid::WithoutBraces);
    const Case cases[] = {
        // The first of two applications with one identifier wins.
        {"app:editor.desktop", UsageItemInfo{"app:editor.desktop", UsageItemKind::application, "Editor",
                                             UsageItemIcon::file("/apps/editor.desktop")}},
        // Upper-case UUIDs resolve; the identifier comes back as asked for.
        {siteID, UsageItemInfo{siteID, UsageItemKind::website, "Board",
                               UsageItemIcon::image("file:///icons/board.png")}},
        {plainID, UsageItemInfo{plainID, UsageItemKind::website, "Plain", UsageItemIcon::symbol("globe")}},
        // The application it opens is not on this computer: its symbol stands for it.
        {"workflow:on",
         UsageItemInfo{"workflow:on", UsageItemKind::command, "Morning", UsageItemIcon::symbol("app")}},
        {"workflow:empty", UsageItemInfo{"workflow:empty", UsageItemKind::command, "Nothing",
                                         UsageItemIcon::symbol("command")}},
        // Found only by the lookup.
        {"app:late.desktop", UsageItemInfo{"app:late.desktop", UsageItemKind::application, "Late",
                                           UsageItemIcon::file("/opt/late.desktop")}},
        {"workflow:off", std::nullopt},
        {"app:EDITOR.desktop", std::nullopt},
        {"callword:r", std::nullopt},
        {"intent:create-event", std::nullopt},
        {"file:/tmp/x", std::nullopt},
        {"website:not-a-site", std::nullopt},
        // Only the id as identifiers spell it: braces, or a nil id that no site has, name nothing.
        {"website:" + bareSite.toString(), std::nullopt},
        {"website:" + QUuid().toString(QUuid::WithoutBraces), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(items.resolve(c.id), c.expected) << c.id.toStdString();
    }
    EXPECT_EQ(UsageItemKinds::classify("intent:create-event"), UsageItemKind::scheduling);
}

TEST_F(UsageItemResolverTest, WithoutALookupOnlyScannedApplicationsResolve)
{
    EXPECT_FALSE(resolver(false).resolve("app:late.desktop"));
    EXPECT_TRUE(lookedUp.isEmpty());
}

TEST(UsageItemResolverOneScanTest, ManyMissingApplicationsCostOneScanAndNoneCostsNoScan)
{
    int scans = 0;
    const UsageItemResolver::ApplicationScan scan = [&scans] {
        ++scans;
        return QList<IndexedApplication>{indexedApp("Late", "late.desktop", "/opt/late.desktop"),
                                         indexedApp("Late Copy", "late.desktop", "/opt/copy/late.desktop")};
    };
    const UsageItemResolver listedOnly({indexedApp("Editor", "editor.desktop", "/apps/editor.desktop")}, {},
                                       {}, {}, UsageItemResolver::lookupFromOneScan(scan));
    EXPECT_TRUE(listedOnly.resolve("app:editor.desktop"));
    EXPECT_EQ(scans, 0) << "every item was in the list";

    const UsageItemResolver copy = listedOnly;
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(copy.resolve(QStringLiteral("app:gone%1.desktop").arg(i)));
    }
    // The first of two entries with one identifier wins, as in the list.
    EXPECT_EQ(listedOnly.resolve("app:late.desktop")->title, "Late");
    EXPECT_EQ(scans, 1);
}

TEST(UsageItemResolverCommandIconTest, SeveralDestinationsShowLayers)
{
    const WorkflowDefinition twoPlaces =
        resolverCommand("two", "Two", true,
                        {{WorkflowStep::Kind::openURL, "https://a.example"},
                         {WorkflowStep::Kind::openApplication, "/apps/b.desktop"}});
    EXPECT_EQ(UsageItemResolver::commandIcon(twoPlaces), UsageItemIcon::symbol("square.3.layers.3d"));
}

// A command with one destination shows that destination: the installed application's own icon,
// and its symbol where the classifier names an application that is not on this computer (the
// fixed note, reminder, event and Notion destinations), never a blank document for a missing file.
TEST(UsageItemResolverCommandIconTest, OneDestinationShowsItsApplicationOrItsSymbol)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString installed = folder.filePath("editor.desktop");
    QFile entry(installed);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.close();
    const struct {
        WorkflowStep step;
        UsageItemIcon icon;
    } cases[] = {
        {{WorkflowStep::Kind::saveAppleNote, "memo"}, UsageItemIcon::symbol("note.text")},
        {{WorkflowStep::Kind::createReminder, "call"}, UsageItemIcon::symbol("checklist")},
        {{WorkflowStep::Kind::createCalendarEvent, "meet"}, UsageItemIcon::symbol("calendar")},
        {{WorkflowStep::Kind::saveToNotion, "page"}, UsageItemIcon::symbol("square.grid.2x2")},
        {{WorkflowStep::Kind::openApplication, folder.filePath("gone.desktop")},
         UsageItemIcon::symbol("app")},
        {{WorkflowStep::Kind::openApplication, installed}, UsageItemIcon::file(installed)},
    };
    for (const auto& one : cases) {
        const WorkflowDefinition command = resolverCommand("one", "One", true, {one.step});
        EXPECT_EQ(UsageItemResolver::commandIcon(command), one.icon) << one.step.value.toStdString();
    }
}

} // namespace
