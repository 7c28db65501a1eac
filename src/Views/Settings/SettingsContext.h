#pragma once

#include "Core/IndexedApplication.h"
#include "Services/LaunchAtLoginService.h"
#include "Views/Settings/SettingsPage.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>

class AppSettings;
class ActivityHistoryStore;
class DockStore;
class DraftStore;
class InstalledApplications;
class QuickCommandStore;
class QWidget;
class UsageActivityStore;
class UsageStore;
class WebsiteStore;
class WorkflowStore;

// What the settings pages do to the program and the desktop beyond the settings and the stores.
// The composition root fills these; tests give their own.
struct SettingsActions {
    // Asks for a folder in a box of `over`'s window titled `title`; `chosen` gets the folder the
    // user picked (never called when cancelled, nor once `over` is gone).
    using FolderChooser = std::function<void(QWidget* over, const QString& title,
                                             std::function<void(const QString& path)> chosen)>;
    // The installed browsers (applications that open https addresses), sorted by name, as the
    // latest scan found them: cheap, called each time the page is shown.
    std::function<QList<IndexedApplication>()> browserApplications;
    // Asks for the installed applications to be scanned again, off the main thread; the pages
    // showing them are told when the scan lands. Unset: the list is simply read again.
    std::function<void()> rescanApplications;
    std::function<LaunchAtLoginService::State()> loginItemState;
    // Registers or removes the login item; the error's text when that fails.
    std::function<std::optional<QString>(bool)> setLaunchAtLogin;
    // Restarts the program; on success it does not come back. The error's text when it fails.
    std::function<std::optional<QString>()> restart;
    std::function<void()> quit;
    std::function<void()> revealApplication;
    std::function<bool()> isAccessibilityTrusted;
    FolderChooser chooseFolder;
    std::function<void(const QUrl&)> openURL;
    // The permission sheets, over the given window; the buttons that open them are left out
    // where the program gives none (tests of single pages).
    std::function<void(QWidget* parent)> showPermissionSetup;
    std::function<void(QWidget* parent)> showAccessibilityHelp;
    // Puts the settings window away and shows the launcher (the end of the first-run tutorial).
    std::function<void()> openLauncher;
};

// The settings, stores and actions every page is built with. Stores the program does not have
// yet are null; a page that needs one is then not offered.
struct SettingsContext {
    explicit SettingsContext(AppSettings& settings) : settings(settings) {}

    AppSettings& settings;
    UsageStore* usage = nullptr;
    WorkflowStore* workflows = nullptr;
    ActivityHistoryStore* activityHistory = nullptr;
    UsageActivityStore* usageActivity = nullptr;
    DockStore* dock = nullptr; // the pages that add items to the dock in bulk
    DraftStore* drafts = nullptr;
    WebsiteStore* websites = nullptr;
    QuickCommandStore* quickCommands = nullptr;
    InstalledApplications* applications = nullptr;
    SettingsActions actions;
    QString appVersion;
    QString dataFolder; // where the window's own files (the shortcut library) live
};

// Reports from a page to the settings window: which alert to raise, which page to show next.
class SettingsPageHost {
public:
    virtual ~SettingsPageHost() = default;
    virtual void selectPage(std::optional<SettingsPage> page) = 0;
    virtual void selectCategory(SettingsCategory category) = 0;
    // The window's alert: a failed restart, a failed login-item change.
    virtual void showLifecycleError(const QString& title, const QString& message) = 0;
    // The first-run tutorial over the window.
    virtual void showFirstRunTutorial() {}
    // The permission setup sheet over the window.
    virtual void showPermissionSetup() {}
    // Puts the keyboard on the launcher hot key's choice of the general settings, when shown.
    virtual void focusHotKeyChoice() {}

    // Runs a page's request once the click or key that made it has been handled. Choosing a page
    // or a category replaces the page at once, and with it the button pressed and every closure
    // the page holds, the one asking included: nothing of the page may still be running then.
    // Dropped when the window is gone by then.
    void afterCurrentEvent(std::function<void(SettingsPageHost&)> request);
};

// A page whose edits reach their store only on Save. The window asks it before it leaves the page,
// since a page that is left is thrown away with its edits.
class SettingsPageLeaveGuard {
public:
    virtual ~SettingsPageLeaveGuard() = default;
    // Calls `leave` when the window may go on: at once when nothing is unsaved, else once the user
    // saved or discarded the changes; never when the user chose to stay (the page is kept).
    virtual void confirmLeave(std::function<void()> leave) = 0;
    // True while edits wait for Save.
    virtual bool hasUnsavedChanges() const = 0;
};

// Builds a fresh page each time it is shown; the page area owns and later deletes it.
using SettingsPageFactory = std::function<QWidget*(SettingsContext& context, SettingsPageHost& host)>;
// Builds the first-run tutorial as a sheet over `parent`; it calls `onFinish` (true: set up
// permissions first) from its finishing buttons and leaves closing itself to the window.
using TutorialSheetFactory =
    std::function<QWidget*(SettingsContext& context, QWidget* parent, std::function<void(bool)> onFinish)>;

// The pages that features add to the settings window, by address. The program registers every
// page; a page without an entry (in tests of the window alone) is left empty.
class SettingsPageRegistry {
public:
    void add(SettingsPage page, SettingsPageFactory factory) { m_factories[page] = std::move(factory); }
    const SettingsPageFactory* factory(SettingsPage page) const
    {
        const auto found = m_factories.find(page);
        return found == m_factories.end() ? nullptr : &found->second;
    }
    bool contains(SettingsPage page) const { return m_factories.count(page) > 0; }
    // The sections of the "設定" page.
    void addCategory(SettingsCategory category, SettingsPageFactory factory)
    {
        m_categories[category] = std::move(factory);
    }
    const SettingsPageFactory* categoryFactory(SettingsCategory category) const
    {
        const auto found = m_categories.find(category);
        return found == m_categories.end() ? nullptr : &found->second;
    }
    // The first-run tutorial; without one the window shows none.
    void setTutorialSheet(TutorialSheetFactory factory) { m_tutorial = std::move(factory); }
    const TutorialSheetFactory& tutorialSheet() const { return m_tutorial; }

private:
    TutorialSheetFactory m_tutorial;
    std::map<SettingsPage, SettingsPageFactory> m_factories;
    std::map<SettingsCategory, SettingsPageFactory> m_categories;
};
