/*
 * Turns the shortcuts held by the workflow, website and application stores into one list of
 * assignments and has the manager grab them. start() connects the stores' change signals to
 * refresh(), which rebuilds the whole list, so a change in one store registers all of them again.
 * A press comes back from the manager with its assignment and goes to perform(), which looks the
 * target up and calls the matching function in m_actions.
 */
#include "App/GlobalShortcutController.h"

#include "App/GlobalShortcutManager.h"
#include "Core/GlobalShortcutPolicy.h"
#include "Platform/ApplicationLocation.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>

GlobalShortcutController::GlobalShortcutController(GlobalHotKeys& hotKeys, WorkflowStore& workflows,
                                                   WebsiteStore& websites,
                                                   ApplicationAliasStore& applications, Actions actions,
                                                   QObject* parent)
    : QObject(parent), m_workflows(workflows), m_websites(websites), m_applications(applications),
      m_actions(std::move(actions)), m_manager(std::make_unique<GlobalShortcutManager>(hotKeys))
{}

// Defined here because the header only forward-declares GlobalShortcutManager; destroying the
// manager also gives up its grabs.
GlobalShortcutController::~GlobalShortcutController() = default;

void GlobalShortcutController::start()
{
    connect(&m_workflows, &WorkflowStore::workflowsChanged, this, &GlobalShortcutController::refresh);
    connect(&m_websites, &WebsiteStore::websitesChanged, this, &GlobalShortcutController::refresh);
    // This signal brings about the first registration when the sites were not yet read at start(),
    // since refresh() does nothing until then.
    connect(&m_websites, &WebsiteStore::websitesLoaded, this, &GlobalShortcutController::refresh);
    connect(&m_applications, &ApplicationAliasStore::registrationsChanged, this,
            &GlobalShortcutController::refresh);
    // Covers the case where the sites are already loaded, when no signal may come to start the
    // registration.
    refresh();
}

void GlobalShortcutController::refresh()
{
    // Registered once the sites are read: a command and a site may want the same keys, and which
    // one has them is decided over both.
    if (!m_websites.isLoaded()) {
        return;
    }
    registerGlobalShortcuts(GlobalShortcutPolicy::assignments(m_workflows.workflows(), m_websites.websites(),
                                                              m_applications.registrations(), true));
}

void GlobalShortcutController::registerGlobalShortcuts(const QList<GlobalShortcutAssignment>& assignments)
{
    // The manager keeps the callback until the next registration, so it holds a guarded pointer
    // that turns null once this controller is gone.
    QPointer<GlobalShortcutController> self(this);
    const auto refused =
        m_manager->registerAssignments(assignments, [self](const GlobalShortcutAssignment& pressed) {
            if (self) {
                self->perform(pressed);
            }
        });
    // The list describes the latest registration only. With three assignments and the second
    // refused, the first and third stay grabbed and the list holds just the second's owner name.
    m_refusedOwners.clear();
    for (const GlobalShortcutManager::Refusal& refusal : refused) {
        m_refusedOwners.append(refusal.assignment.ownerName);
        qWarning().noquote() << QStringLiteral("Quorlin: the shortcut for %1 could not be registered; "
                                               "another app or macOS may reserve it.")
                                    .arg(refusal.assignment.ownerName);
    }
}

void GlobalShortcutController::perform(const GlobalShortcutAssignment& assignment)
{
    // Runs before the target is looked up, so the windows hide even when the command or site has
    // since been removed. Each function in m_actions may be empty and is tested before its call.
    if (m_actions.hideWindows) {
        m_actions.hideWindows();
    }
    if (const auto* workflow = std::get_if<GlobalShortcutAssignment::Workflow>(&assignment.target)) {
        // The store's current command, not the one captured at registration: an edit since then counts.
        for (const WorkflowDefinition& command : m_workflows.workflows()) {
            if (command.id == workflow->id) {
                // A command disabled since registration is found but not run, and the search ends
                // there.
                if (command.isEnabled && m_actions.runCommand) {
                    m_actions.runCommand(command);
                }
                return;
            }
        }
    } else if (const auto* website = std::get_if<GlobalShortcutAssignment::Website>(&assignment.target)) {
        for (const RegisteredWebsite& registered : m_websites.websites()) {
            if (registered.id == website->id) {
                // The address is also read from the store at the press, so an edited one is used;
                // a site without a valid normalized address opens nothing.
                if (const std::optional<QUrl> url = registered.normalizedURL(); url && m_actions.openURL) {
                    m_actions.openURL(*url);
                }
                return;
            }
        }
    } else if (const auto* application =
                   std::get_if<GlobalShortcutAssignment::Application>(&assignment.target)) {
        // Only a desktop entry that is still installed is started.
        if (ApplicationLocation::isApplication(application->path) && QFileInfo(application->path).isFile() &&
            m_actions.launchApplication) {
            m_actions.launchApplication(application->path);
        }
    }
}
