#pragma once

#include "Core/Builder/WorkflowBuilderFormatting.h"
#include "Core/IndexedApplication.h"
#include "Core/Workflow/ShortcutLibraryPolicies.h"
#include "Models/AppLanguage.h"
#include "Models/AppSettings.h"
#include "Views/Builder/CommandFileTransfer.h"

#include <QIcon>
#include <QWidget>

#include <functional>
#include <memory>

class AccessibilityPermissionMonitor;
class ApplicationAliasStore;
class InspectorPane;
class QBoxLayout;
class QFrame;
class QLabel;
class SearchCoordinator;
class UsageStore;
class UserDefaults;
class WebsiteStore;
class WorkflowBuilderSession;
class WorkflowBuilderSessionWriter;
class WorkflowCanvasPane;
class WorkflowListPane;
class WorkflowShortcutLibraryStore;
class WorkflowStore;
enum class NewerCommandChoice;

// The command builder: a header over three panes, the command list, the trigger and action
// canvas, and the place of the inspector. Commands are edited as drafts and stored quietly 450 ms
// after each edit; hiding the builder, closing it and quitting the program store a pending edit
// and the session file at once. Ctrl+Z, Ctrl+Shift+Z and Ctrl+D act on the blocks, except that a focused text
// field with something to undo or redo undoes its own typing first.
class WorkflowBuilderView : public QWidget {
    Q_OBJECT

public:
    struct Services {
        explicit Services(WorkflowStore& workflows) : workflows(workflows) {}

        WorkflowStore& workflows;
        UsageStore* usage = nullptr;
        WebsiteStore* websites = nullptr;
        // The user's library services: destinations and their pictures in the list, the inspector's
        // shortcut suggestions and the library sheet it opens.
        WorkflowShortcutLibraryStore* shortcutLibrary = nullptr;
        ApplicationAliasStore* applicationAliases = nullptr;
        // The launcher's application index: the picker lists what it scanned.
        SearchCoordinator* applications = nullptr;
        UserDefaults* defaults = nullptr;
        AppLanguage language = AppLanguage::japanese;
        std::function<bool(const QString& path)> isTerminal;
        std::function<bool()> isAccessibilityTrusted;
        // Keeps the key permission current: the header follows each change it announces, and it
        // is asked again whenever the page is shown. When set, it answers in place of
        // `isAccessibilityTrusted`.
        AccessibilityPermissionMonitor* accessibilityMonitor = nullptr;
        // The icon of the application at a desktop-entry path.
        std::function<QIcon(const QString& path)> applicationIcon;
        std::function<void()> openWorkflowsFolder;
        // Explains how to allow key control; offered while it is not allowed.
        std::function<void()> showPermissionHelp;
        // The session file that keeps unsaved edits across restarts (empty: none is kept).
        QString sessionFile;
        // The share menu's dialogs (unset: the real file dialogs and review dialog).
        std::function<CommandFileTransfer::Dialogs()> fileDialogs;
        // The launcher's hot key, which no command may take as its global shortcut.
        std::function<AppSettings::HotKeyChoice()> launcherHotKey;
        // Opens a help page of a library profile in the browser.
        std::function<void(const QUrl&)> openUrl;
    };

    explicit WorkflowBuilderView(Services services, QWidget* parent = nullptr);
    ~WorkflowBuilderView() override;

    WorkflowBuilderSession& session() const { return *m_session; }
    WorkflowListPane& listPane() const { return *m_list; }
    WorkflowCanvasPane& canvasPane() const { return *m_canvas; }
    InspectorPane& inspectorPane() const { return *m_inspector; }

    // Opens the application or website picker for the command's first opening step (or a step).
    void pickApplication(const ResourcePickerTarget& target);
    void pickWebsite(const ResourcePickerTarget& target);
    // The shortcut library sheet, opened on the service the context names.
    void openShortcutLibrary(const ShortcutLibraryContext& context);
    // The builder's three keys pressed in `target` (the focus widget when null); true when the key
    // is the builder's there (and, with `perform`, was acted on).
    bool handleKey(int key, Qt::KeyboardModifiers modifiers, bool perform = true, QWidget* target = nullptr);
    // Where Tab goes: the header, then the list, the canvas and the inspector, left to right, each
    // top to bottom. Panes rebuild their widgets as the command changes, so it is worked out anew.
    QList<QWidget*> tabOrder() const;
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* header();
    bool isAccessibilityTrusted() const;
    // The key permission's status and, only while it is missing, the button that explains it.
    void showPermission();
    QWidget* inspector();
    // The three panes side by side, or on a narrow page the list narrower and the inspector under
    // the canvas.
    void fitPanesToWidth();
    std::optional<QString> globalShortcutHolder(const QString& canonical, const QString& commandID) const;
    void showGlobalShortcutAlert(const QString& message);
    // A box of the builder's window; `confirmed` runs once the user chose `action`.
    void confirm(const QString& title, const QString& message, const QString& action,
                 std::function<void()> confirmed);
    void chooseOverNewerCommand(const QString& name, std::function<void(NewerCommandChoice)> answer);

    Services m_services;
    // Writes the session file off the main thread (absent: no session file is kept).
    std::unique_ptr<WorkflowBuilderSessionWriter> m_sessionWriter;
    std::unique_ptr<WorkflowBuilderSession> m_session;
    // The library sheet's list, made ahead (see ShortcutLibraryEditorSheet::prepareListingAhead).
    std::shared_ptr<const void> m_libraryListingAhead;
    QWidget* m_header = nullptr;
    WorkflowListPane* m_list = nullptr;
    WorkflowCanvasPane* m_canvas = nullptr;
    InspectorPane* m_inspector = nullptr;
    QBoxLayout* m_workPanes = nullptr;
    QFrame* m_workRule = nullptr;
    QWidget* m_headerAutosave = nullptr;
    bool m_narrow = false;
    QLabel* m_permission = nullptr;
    QWidget* m_permissionHelp = nullptr;
    // Set once the program quits: the session was stored then, and nothing is saved again while
    // the windows are torn down.
    bool m_quitting = false;
};
