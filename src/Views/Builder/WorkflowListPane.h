#pragma once

#include "Core/Workflow/WorkflowListPresentation.h"

#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class UserDefaults;
class UsageStore;
class WorkflowBuilderSession;

// The left pane: every command as the builder shows it (unsaved edits included), a search, four
// orders (one grouped by the application or service a command acts on), renaming in place,
// reordering by drag, ticking several for deletion, and the footer's actions.
class WorkflowListPane : public QWidget {
    Q_OBJECT

public:
    struct Services {
        UsageStore* usage = nullptr;
        UserDefaults* defaults = nullptr; // keeps the chosen order
        std::function<void()> openFolder;
        // Asks the user; true to go on.
        std::function<bool(const QString& title, const QString& message, const QString& action)> confirm;
    };

    WorkflowListPane(WorkflowBuilderSession& session, Services services, QWidget* parent = nullptr);

    static constexpr const char* sortModeKey = "commandBuilder.workflowListSortMode";

    QLineEdit* searchField() const { return m_search; }
    QListWidget* list() const { return m_list; }
    // The command ids shown, top to bottom (group headers left out).
    QStringList shownIDs() const;
    WorkflowListSortMode sortMode() const;
    void setSortMode(WorkflowListSortMode mode);
    bool reorderingEnabled() const;
    void beginRenaming(const QString& id);
    QLineEdit* renameField() const { return m_renameField; }
    void setOrganizing(bool organizing);
    void toggleTicked(const QString& id);
    void deleteWithConfirmation(const QString& id);
    void deleteTickedWithConfirmation();
    // Reorders by a drop of `dragged` on the row of `target`; false when the order may not change.
    bool dropOnto(const QString& dragged, const QString& target);
    QPushButton* addButton() const { return m_add; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void rebuildFooter();
    void finishRenaming(const QString& id);
    QWidget* row(const WorkflowDefinition& workflow);
    int usageCount(const QString& id) const;

    WorkflowBuilderSession& m_session;
    Services m_services;
    QString m_sortModeRaw = QStringLiteral("manual");
    QLineEdit* m_search = nullptr;
    QToolButton* m_sortMenu = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_footer = nullptr;
    QPushButton* m_add = nullptr;
    QString m_renamingID;
    QLineEdit* m_renameField = nullptr;
    bool m_organizing = false;
    QSet<QString> m_ticked;
    bool m_rebuilding = false;
};
