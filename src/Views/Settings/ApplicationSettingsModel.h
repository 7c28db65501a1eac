#pragma once

#include "Core/GlobalShortcutAssignment.h"
#include "Core/GlobalShortcutPolicy.h"
#include "Core/IndexedApplication.h"
#include "Core/OwnedThreadPool.h"
#include "Models/AppSettings.h"
#include "Views/Settings/WebsiteSettingsModel.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>
#include <variant>

class ApplicationAliasStore;
class UsageStore;
class WebsiteStore;
class WorkflowStore;

// The orders of the applications list; the usage orders put applications never used last.
namespace ApplicationSettingsSortPolicy {
enum class Order { name, recentlyUsed, frequentlyUsed };
Order order(const QString& raw); // any other text: name
QString toRaw(Order order);
// Stable: applications that compare equal keep their order.
QList<IndexedApplication> sorted(QList<IndexedApplication> applications, Order order,
                                 const UsageStore* usage);
} // namespace ApplicationSettingsSortPolicy

// A shortcut another command, website or application holds, waiting for the user's answer.
struct ShortcutTakeover {
    QString value; // canonical
    GlobalShortcutAssignment owner;
    IndexedApplication application;
};

// The state and operations of the applications page and its editor: the installed applications
// (scanned off the main thread), search and order, the selection, and the editor of one
// application's aliases, tags and global shortcut. No widgets.
class ApplicationSettingsModel : public QObject {
    Q_OBJECT

public:
    struct Inputs {
        ApplicationAliasStore& store;
        AppSettings& settings;
        UsageStore* usage = nullptr;
        WorkflowStore* workflows = nullptr;
        WebsiteStore* websites = nullptr;
        // The installed applications; blocking, run on a worker thread.
        std::function<QList<IndexedApplication>()> scan;
    };

    // What recording a shortcut led to.
    struct Refused {
        QString message;
    };
    struct NeedsTakeover {
        ShortcutTakeover takeover;
    };
    struct Stored {};
    using ShortcutOutcome = std::variant<Stored, Refused, NeedsTakeover>;

    explicit ApplicationSettingsModel(Inputs inputs, QObject* parent = nullptr);
    ~ApplicationSettingsModel() override;

    static std::optional<QString> candidateID(const IndexedApplication& application);

    // List
    void reloadApplications();
    // Applies a scan's result (the worker's answer comes here).
    void setApplications(const QList<IndexedApplication>& applications);
    bool isLoading() const { return m_loads > 0; }
    const QList<IndexedApplication>& applications() const { return m_applications; }
    QList<IndexedApplication> filteredApplications() const;
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    ApplicationSettingsSortPolicy::Order sortOrder() const;
    void setSortOrder(ApplicationSettingsSortPolicy::Order order);
    // The caption under a row's name: the aliases, else the location.
    QString rowCaption(const IndexedApplication& application) const;
    bool isPinned(const QString& candidateID) const;

    // Selection and editor
    std::optional<QString> selectedPath() const { return m_selectedPath; }
    void select(const std::optional<QString>& path);
    std::optional<IndexedApplication> selectedApplication() const;
    void loadSelection();
    const QList<AliasRow>& aliasRows() const { return m_aliasRows; }
    QStringList tags() const { return m_tags; }
    QString tagInput() const { return m_tagInput; }
    QString globalShortcutValue() const { return m_globalShortcut; }
    std::optional<QString> message() const { return m_message; }
    std::optional<SettingsSaveBarStatus> status() const;
    // Whether a message reports a failure: the one place that decides it.
    bool isErrorMessage(const QString& text) const;

    void setAliasText(const QUuid& row, const QString& text);
    void addAliasRow(const QUuid& after);
    void appendAliasRow();
    void removeAliasRow(const QUuid& row);
    void setTags(const QStringList& tags);
    void setTagInput(const QString& text);
    QStringList tagSuggestions() const;

    void save();
    ShortcutOutcome recordShortcut(const QString& text);
    void takeOver(const ShortcutTakeover& takeover);
    void removeShortcut();

    AppSettings& settings() const { return m_inputs.settings; }
    UsageStore* usage() const { return m_inputs.usage; }

signals:
    void listChanged();
    void editorReloaded();
    void messageChanged();

private:
    void setMessage(const std::optional<QString>& message);
    void saveShortcut(const QString& value, const IndexedApplication& application);

    Inputs m_inputs;
    QList<IndexedApplication> m_applications;
    int m_loads = 0;
    quint64 m_generation = 0;
    QString m_searchText;
    std::optional<QString> m_selectedPath;
    QList<AliasRow> m_aliasRows;
    QStringList m_tags;
    QString m_tagInput;
    QString m_globalShortcut;
    std::optional<QString> m_message;
    OwnedThreadPool m_scanner{1}; // the scans, one at a time; last, so that it goes first
};
