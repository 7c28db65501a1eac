#pragma once

#include "Core/GlobalShortcutAssignment.h"
#include "Models/WorkflowDefinition.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class ApplicationAliasStore;
class GlobalHotKeys;
class GlobalShortcutManager;
class WebsiteStore;
class WorkflowStore;

// Keeps the grabs in step with the commands, websites and applications that carry a global
// shortcut (again on every change of any of the three), logs the combinations another program
// holds, and performs a press: runs the command, opens the site or starts the application.
class GlobalShortcutController : public QObject {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> hideWindows; // the launcher panel and the settings window
        std::function<void(const WorkflowDefinition&)> runCommand;
        std::function<void(const QUrl&)> openURL;
        std::function<void(const QString& desktopEntryPath)> launchApplication;
    };

    GlobalShortcutController(GlobalHotKeys& hotKeys, WorkflowStore& workflows, WebsiteStore& websites,
                             ApplicationAliasStore& applications, Actions actions, QObject* parent = nullptr);
    ~GlobalShortcutController() override;

    // Registers the current shortcuts and follows the stores from now on.
    void start();
    void registerGlobalShortcuts(const QList<GlobalShortcutAssignment>& assignments);
    void perform(const GlobalShortcutAssignment& assignment);
    // The owners whose combination was refused at the latest registration.
    QStringList refusedOwners() const { return m_refusedOwners; }

private:
    void refresh();

    WorkflowStore& m_workflows;
    WebsiteStore& m_websites;
    ApplicationAliasStore& m_applications;
    Actions m_actions;
    std::unique_ptr<GlobalShortcutManager> m_manager;
    QStringList m_refusedOwners;
};
