#pragma once

#include "Core/Workflow/WorkflowListPresentation.h"

#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QPoint>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class EmptyContentView;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTimer;
class QToolButton;
class UserDefaults;
class UsageStore;
class WorkflowBuilderSession;
class WorkflowListDelegate;
class WorkflowListModel;
class WorkflowShortcutLibraryStore;

// The left pane: every command as the builder shows it (unsaved edits included), a search, four
// orders (one grouped by the application or service a command acts on), renaming in place,
// reordering by drag, ticking several for deletion, and the footer's actions. The list draws only
// the rows in view; a search or a change refills its rows without a widget per command.
class WorkflowListPane : public QWidget {
    Q_OBJECT

public:
    struct Services {
        UsageStore* usage = nullptr;
        UserDefaults* defaults = nullptr; // keeps the chosen order
        // The user's library services: they name destinations and may carry their pictures.
        WorkflowShortcutLibraryStore* shortcutLibrary = nullptr;
        // The icon of the installed application at a desktop-entry path.
        std::function<QIcon(const QString& path)> applicationIcon;
        std::function<void()> openFolder;
        // Asks before a deletion or a restore; `confirmed` runs once the user chose `action`.
        std::function<void(const QString& title, const QString& message, const QString& action,
                           std::function<void()> confirmed)>
            confirm;
    };

    WorkflowListPane(WorkflowBuilderSession& session, Services services, QWidget* parent = nullptr);

    static constexpr const char* sortModeKey = "commandBuilder.workflowListSortMode";
    // Its width beside the canvas; the builder narrows it where the page has less room.
    static constexpr int paneWidth = 300;

    QLineEdit* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    WorkflowListModel* listModel() const { return m_rows; }
    // The command ids shown, top to bottom (group headers left out).
    QStringList shownIDs() const;
    WorkflowListSortMode sortMode() const;
    void setSortMode(WorkflowListSortMode mode);
    bool reorderingEnabled() const;
    // Opens the command, turns its row's name into a field, and gives that field the focus on the
    // next turn of the event loop (once the row exists). The list keeps sorting while the name is
    // typed; Return or leaving the field ends renaming and saves with a confirmation.
    void beginRenaming(const QString& id);
    QLineEdit* renameField() const { return m_renameField; }
    void setOrganizing(bool organizing);
    // On a narrow pane the footer's buttons show their symbols alone, their texts (and the search's
    // hint) as their tips.
    void setCompact(bool compact);
    void toggleTicked(const QString& id);
    void deleteWithConfirmation(const QString& id);
    void deleteTickedWithConfirmation();
    // A drag carrying `dragged` came onto the row of `target`: that row is marked, and the dragged
    // command takes its place at once, so the list reorders under the pointer. False (nothing
    // marked, nothing moved) when the order may not change now, or the row is the dragged one's.
    bool dragEnters(const QString& dragged, const QString& target);
    // The drag left the row it marked, or was dropped: the mark goes.
    void dragLeaves();
    QString dropTargetID() const { return m_dropTargetID; }
    EmptyContentView* emptyState() const { return m_empty; }
    QPushButton* addButton() const { return m_add; }
    // The installed applications were read again: destinations are renamed and regrouped.
    void applicationsChanged()
    {
        m_knownDestinations.clear();
        m_mayKeepRows = false;
        changed();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    // Another command is shown: once the pane has been on screen, its card is centred in the list
    // on the next turn of the event loop, or, when a press on a card showed it, once the pointer
    // is done with the list.
    void followShownCommand();
    // How long centring the shown card waits for the pointer: 0 when it need not.
    int followDelay() const;
    void centreShownCommand();
    // A change while a name is typed redraws after the key has been handled, keeping the field.
    void changed();
    // The library's profiles made ready for classifying (the store's own, shared).
    std::shared_ptr<const WorkflowDestinationProfiles> destinationProfiles() const;
    // The name the rename field starts from: the shown draft's, else an unsaved draft's, else the
    // stored one, as typed (not trimmed).
    QString editableName(const WorkflowDefinition& shown) const;
    void rebuildFooter();
    void finishRenaming(const QString& id);
    QWidget* row(const WorkflowDefinition& workflow, const WorkflowDestinationSummary& destination);
    int usageCount(const QString& id) const;

    WorkflowBuilderSession& m_session;
    Services m_services;
    QString m_sortModeRaw = QStringLiteral("manual");
    QLineEdit* m_search = nullptr;
    QToolButton* m_sortMenu = nullptr;
    QListView* m_list = nullptr;
    WorkflowListModel* m_rows = nullptr;
    WorkflowListDelegate* m_delegate = nullptr;
    EmptyContentView* m_empty = nullptr;
    QWidget* m_footer = nullptr;
    QPushButton* m_add = nullptr;
    QString m_renamingID;
    // The command whose row was last given widgets (the one being renamed then).
    QString m_widgetRowID;
    QLineEdit* m_renameField = nullptr;
    bool m_organizing = false;
    bool m_compact = false;
    QSet<QString> m_ticked;
    // Where the last press on the list was: a double click on a row's button renames nothing.
    QPoint m_lastPress;
    // Since the last press on the list.
    QElapsedTimer m_pressClock;
    QTimer* m_followTimer = nullptr;
    bool m_rebuilding = false;
    // The stored commands changed since the last redraw, and nothing else that draws a row without
    // showing in it (a picture): when the rows come out as they are, the list is not refilled.
    bool m_mayKeepRows = false;
    // The row a drag is over, marked for it.
    QString m_dropTargetID;
    // The shown command the list last followed; none until the pane is first on screen.
    std::optional<QString> m_followedID;
    bool m_rebuildQueued = false;
    // Each command's destinations as last worked out, with the steps they came from: a redraw
    // works them out again only for commands whose steps changed (or all, when the library's
    // profiles or the installed applications change), not for the whole list at every change of
    // a draft.
    struct KnownDestinations {
        QList<WorkflowStep> steps;
        // What of the steps decides the destinations: a change elsewhere keeps the summary.
        QStringList inputs;
        WorkflowDestinationSummary summary;
    };
    QHash<QString, KnownDestinations> m_knownDestinations;
    // The library's profiles made ready for classifying, until they change.
    std::shared_ptr<const WorkflowDestinationProfiles> m_destinationProfiles;
};
