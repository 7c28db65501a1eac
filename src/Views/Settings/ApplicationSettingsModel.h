#pragma once

#include "Core/GlobalShortcutAssignment.h"
#include "Core/GlobalShortcutPolicy.h"
#include "Core/IndexedApplication.h"
#include "Core/OwnedThreadPool.h"
#include "Models/AppSettings.h"
#include "Views/Settings/WebsiteSettingsModel.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <QCollator>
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
// The places of the applications in the name order, stable; `collator` one of
// LocalizedStandardOrder's (any thread).
QList<qsizetype> nameOrder(const QList<IndexedApplication>& applications, const QCollator& collator);
// The places of `byName` (the name order of the same applications) in `order`, stable.
QList<qsizetype> ordered(const QList<IndexedApplication>& applications, const QList<qsizetype>& byName,
                         Order order, const UsageStore* usage);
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

    // What a scan gives the list, made on the scan's thread: the applications, their places in the
    // name order and their names folded for searching.
    struct Scanned {
        QList<IndexedApplication> applications;
        QList<qsizetype> nameOrder;
        QStringList foldedNames;
    };
    static Scanned prepared(QList<IndexedApplication> applications, const QCollator& collator);

    // List
    void reloadApplications();
    // Applies a scan's result (the worker's answer comes here).
    void setApplications(const QList<IndexedApplication>& applications);
    void setApplications(Scanned scanned);
    bool isLoading() const { return m_loads > 0; }
    const QList<IndexedApplication>& applications() const { return m_applications; }
    QList<IndexedApplication> filteredApplications() const;
    // The rows: places in `applications()`, searched and in the chosen order. Kept until the
    // search, the order, the list, the aliases or the use of an application in a usage order
    // changes, so a keystroke only looks through keys made beforehand.
    const QList<qsizetype>& filteredPlaces() const;
    // The caption of the application at a place, made with its search key.
    const QString& captionAt(qsizetype place) const { return m_entries.at(place).caption; }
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
    // Made once per scan and per change of the aliases.
    struct Entry {
        QString searchKey; // the folded name, then the folded aliases, joined by spaces
        QString caption;
    };
    void prepareEntries();
    void forgetOrder();
    const QList<qsizetype>& orderedPlaces() const;
    void setMessage(const std::optional<QString>& message);
    void saveShortcut(const QString& value, const IndexedApplication& application);

    Inputs m_inputs;
    QList<IndexedApplication> m_applications;
    QList<qsizetype> m_nameOrder;
    QStringList m_foldedNames;
    QList<Entry> m_entries;
    mutable std::optional<QList<qsizetype>> m_order;
    mutable std::optional<QList<qsizetype>> m_filtered;
    QString m_foldedQuery;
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
