#pragma once

#include "Core/Clock.h"
#include "Core/SharedCommandPolicy.h"
#include "Models/WorkflowDefinition.h"
#include "Models/WorkflowStoreError.h"
#include "Models/WorkflowTransferError.h"
#include "Models/WorkflowValidationError.h"
#include "Platform/DataFile.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// The user's commands: one JSON file per command in "Workflows", the display order in an order
// file beside them, and four starter commands given once to a new data folder. The store is the
// only writer of that folder; it writes the disk first and changes the published list after.
// Main thread only.
class WorkflowStore : public QObject {
    Q_OBJECT

public:
    // How imported commands are judged; supplied by the safety policy for shared commands.
    struct ImportPolicy {
        // The refusal for an imported command, or absent when it may be stored.
        std::function<std::optional<WorkflowTransferError>(const WorkflowDefinition&)> importRejection;
        // The fingerprint of the steps the user approved.
        std::function<QString(const WorkflowDefinition&)> approvalDigest;
    };

    // The largest shared command file read; a real one is a few kilobytes.
    static constexpr qint64 maximumSharedFileSize = 1024 * 1024;

    // The shared-command safety policy; `isTerminalEntry` tells terminals among the applications
    // beyond the policy's own name tables (absent: the name tables alone decide).
    static ImportPolicy sharedCommandPolicy(SharedCommandPolicy::TerminalEntryTest isTerminalEntry = {});

    // Starts with the shared-command safety policy over its name tables; whoever builds the store
    // hands in the desktop's terminal test through `setImportPolicy`.
    explicit WorkflowStore(const QString& baseDirectory, QObject* parent = nullptr,
                           Clock clock = systemClock());

    // Every loaded command, in display order.
    const QList<WorkflowDefinition>& workflows() const { return m_workflows; }

    QString workflowsDirectory() const { return m_workflowsDirectory; }
    QString scriptsDirectory() const { return m_scriptsDirectory; }
    QString orderFile() const { return m_orderFile.path(); }
    QString defaultsMarkerFile() const { return m_markerFile; }

    void setImportPolicy(ImportPolicy policy) { m_importPolicy = std::move(policy); }

    // Reads every command file again. Files that cannot be read or fail validation are skipped
    // and left on disk untouched.
    void reload();

    // Saves a new or edited command (edited commands keep their file and position; new ones are
    // appended). An error with `commandWasSaved()` means only the order file could not be written.
    [[nodiscard]] std::optional<WorkflowStoreError> add(const WorkflowDefinition& definition);
    // Moves a command to a position (clamped). An unknown id changes nothing and reports nothing.
    [[nodiscard]] std::optional<WorkflowStoreError> move(const QString& id, qsizetype to);
    // Deletes every file holding the id. When a file cannot be deleted the command stays listed
    // and the failure is reported, so it does not reappear unannounced at the next reload.
    [[nodiscard]] std::optional<WorkflowStoreError> remove(const QString& id);
    // Records the user's confirmation of an imported command, provided the approved steps are the
    // stored ones. True when the stored command is now confirmed.
    bool markImportRunConfirmed(const QString& id, const WorkflowDefinition& approved);

    // The bytes of a shared command file: the command with its import markers cleared.
    static std::variant<QByteArray, WorkflowStoreError> exportData(const WorkflowDefinition& definition);
    // Reads a shared command file as it is, without storing anything, so the user can review it.
    std::variant<WorkflowDefinition, WorkflowStoreError> previewImport(const QByteArray& bytes) const;
    // Stores a shared command as a new, unconfirmed imported command with a unique name.
    std::variant<WorkflowDefinition, WorkflowStoreError> importWorkflow(const QByteArray& bytes);
    // Reads a chosen shared file, refusing one larger than `maximumSharedFileSize` before reading.
    static std::variant<QByteArray, WorkflowStoreError> readSharedFile(const QString& path);

    // Adds the starter commands once per data folder; failures are only logged.
    void installInitialCommandsIfNeeded();
    // Puts the starter commands back as shipped: replaces edited ones, appends deleted ones.
    [[nodiscard]] std::optional<WorkflowStoreError> restoreInitialCommands();

    static std::optional<WorkflowValidationError> validate(const WorkflowDefinition& definition);
    static const QList<WorkflowDefinition>& initialCommands();

signals:
    void workflowsChanged();

protected:
    // Deleting one command file; a seam so that a refused deletion can be shown in tests.
    virtual bool deleteFile(const QString& path, FileProblem* problem);

private:
    struct Listing {
        QStringList commandFiles; // absolute paths, listing order
        QString error;            // set when the folder could not be listed
        FileProblem problem;      // the same for the user
    };
    Listing listCommandFiles() const;
    // The command a file holds; absent when it holds none, with why in `problem` when it cannot be
    // read as one.
    std::optional<WorkflowDefinition> readCommandFile(const QString& path,
                                                      FileProblem* problem = nullptr) const;
    std::optional<WorkflowStoreError> persist(const WorkflowDefinition& definition);
    std::optional<WorkflowStoreError> persistOrder(const std::optional<QStringList>& ids = std::nullopt);
    std::optional<WorkflowStoreError> writeMarker();
    void publish(QList<WorkflowDefinition> workflows);
    qsizetype indexOf(const QString& id) const;
    QString uniqueImportedName(const QString& name) const;

    QString m_workflowsDirectory;
    QString m_scriptsDirectory;
    QString m_markerFile;
    Clock m_clock;
    DataFile m_orderFile;
    ImportPolicy m_importPolicy;
    QList<WorkflowDefinition> m_workflows;
    // Command id -> the file it was read from or last written to.
    QHash<QString, QString> m_fileOf;
    // The order file holds the published order.
    bool m_orderKept = false;
};
