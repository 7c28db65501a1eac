/*
 * Checks which owner receives a global shortcut when commands, websites and applications ask for
 * overlapping ones. Owners are considered in that order, and a combination goes to the first that
 * claims it, compared by meaning rather than spelling. A flag decides whether disabled commands
 * take part.
 */
#include "Core/GlobalShortcutPolicy.h"

#include <gtest/gtest.h>

namespace {

using Assignment = GlobalShortcutAssignment;

WorkflowDefinition shortcutCommand(const QString& id, const std::optional<QString>& shortcut,
                                   bool enabled = true)
{
    WorkflowDefinition definition;
    definition.id = id;
    definition.name = "Command " + id;
    definition.globalShortcut = shortcut;
    definition.isEnabled = enabled;
    return definition;
}

// Keeps the order of the assignments, so a comparison checks precedence as well as membership.
QStringList owners(const QList<Assignment>& assignments)
{
    QStringList names;
    for (const Assignment& assignment : assignments) {
        names.append(assignment.ownerName);
    }
    return names;
}

TEST(GlobalShortcutPolicyTest, TheFirstOwnerOfACombinationWins)
{
    RegisteredWebsite site{QUuid::createUuid(), "Site", "https://example.com", {}, {},
                           "command+option+f",  {}};
    RegisteredWebsite other{
        QUuid::createUuid(), "Other site", "https://example.org", {}, {}, "control+k", {}};
    RegisteredApplicationAlias editor{"editor.desktop", "Editor", "/apps/editor.desktop", {},
                                      "CONTROL+K",      {}};
    RegisteredApplicationAlias terminal{"term.desktop",     "Terminal", "/apps/term.desktop", {},
                                        "control+option+t", {}};

    // "Site" loses to command a, and "Editor" to "Other site". Commands b to e get nothing:
    // "shift+a" and "space" are not accepted as global shortcuts, and a blank text counts like an
    // absent one.
    const QList<Assignment> assignments = GlobalShortcutPolicy::assignments(
        {shortcutCommand("a", "option+command+f"), shortcutCommand("b", "shift+a"),
         shortcutCommand("c", "  "), shortcutCommand("d", std::nullopt), shortcutCommand("e", "space")},
        {site, other}, {editor, terminal}, true);
    // "option+command+f" and "command+option+f" are one combination; "CONTROL+K" another spelling of
    // "control+k".
    EXPECT_EQ(owners(assignments), QStringList({"Command a", "Other site", "Terminal"}));
    // Targets carry what is needed to open the owner: a command's id, a website's UUID, but an
    // application's path rather than its desktop identifier.
    EXPECT_EQ(assignments.at(0).target, Assignment::Target(Assignment::Workflow{"a"}));
    EXPECT_EQ(assignments.at(1).target, Assignment::Target(Assignment::Website{other.id}));
    EXPECT_EQ(assignments.at(2).target, Assignment::Target(Assignment::Application{"/apps/term.desktop"}));
    EXPECT_EQ(assignments.at(2).shortcut.canonicalValue(), "control+option+t");
}

TEST(GlobalShortcutPolicyTest, ADisabledCommandHoldsItsKeysOnlyForEditors)
{
    RegisteredWebsite site{QUuid::createUuid(), "Site", "https://example.com", {}, {},
                           "command+option+f",  {}};
    const QList<WorkflowDefinition> commands{shortcutCommand("off", "command+option+f", false)};
    // With the flag true the disabled command is passed over and the website gets the keys. With
    // false it still claims them first, so an editor can see the clash.
    EXPECT_EQ(owners(GlobalShortcutPolicy::assignments(commands, {site}, {}, true)), QStringList{"Site"});
    EXPECT_EQ(owners(GlobalShortcutPolicy::assignments(commands, {site}, {}, false)),
              QStringList{"Command off"});
}

} // namespace
