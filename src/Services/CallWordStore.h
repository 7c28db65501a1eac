#pragma once

#include "Core/Clock.h"
#include "Models/CallWordSettings.h"
#include "Models/StoreErrors.h"
#include "Models/WorkflowStoreError.h"
#include "Platform/DataFile.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <variant>

class ApplicationAliasStore;
class QuickCommandStore;
class WebsiteStore;
class WorkflowStore;
struct WorkflowDefinition;

using CallWordStoreFailure = std::variant<CallWordValidationError, WorkflowStoreError, FileWriteError>;
QString description(const CallWordStoreFailure& failure, AppLanguage language = AppLanguage::japanese);

// The user's call words in "call-words.json". While the Apple-note command exists its keywords and
// the note call words are one set: loading takes the command's keywords, saving writes the note
// words into the command. Words another feature owns are refused.
class CallWordStore : public QObject {
    Q_OBJECT

public:
    using ReservedProvider = std::function<QList<ReservedCallWord>()>;

    static inline const QString kAppleNoteCommandID = QStringLiteral("quorlin.default.apple-note");
    static inline const QString kUnreadableMessage =
        QStringLiteral("呼び出し語の設定ファイルを読めませんでした。既定の語で動作しています。");

    CallWordStore(const QString& baseDirectory, WorkflowStore* workflowStore,
                  ReservedProvider reservedProvider, Clock clock = systemClock(), QObject* parent = nullptr);
    // `websites`: the store whose sites the provider asks for. A first start does not wait for a
    // list still being read: it works its words out without the sites until they are in, then
    // afresh with them, and writes only that. A list standing in for a websites file that could not
    // be read is no ground for the file: the words are then used for this run and not written.
    CallWordStore(const QString& baseDirectory, WorkflowStore* workflowStore,
                  ReservedProvider reservedProvider, WebsiteStore* websites, Clock clock = systemClock(),
                  QObject* parent = nullptr);

    const CallWordSettings& settings() const { return m_settings; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    // The same reason in the interface's language (a file system's own message stays as it came).
    std::optional<QString> lastError(AppLanguage language) const;

    // Validates, stores and publishes a new set of words; nothing changes when it fails.
    std::optional<CallWordStoreFailure> save(const CallWordSettings& settings);

    bool noteWordsAreHandledByCommand() const;
    QList<ReservedCallWord> currentReservedWords() const;

    // The words the other stores own (any of them may be absent).
    static QList<ReservedCallWord> reservedWords(const WorkflowStore* workflowStore,
                                                 const WebsiteStore* websiteStore,
                                                 const ApplicationAliasStore* applicationAliasStore,
                                                 const QuickCommandStore* quickCommandStore);
    // A provider that asks those stores afresh on every call, for as long as each is alive.
    static ReservedProvider providerFor(WorkflowStore* workflowStore, WebsiteStore* websiteStore,
                                        ApplicationAliasStore* applicationAliasStore,
                                        QuickCommandStore* quickCommandStore);

signals:
    void settingsChanged();
    void lastErrorChanged();

private:
    void load();
    void migrate();
    // The first start's words, with the defaults that `reserved` owns left out.
    CallWordSettings migrated(const QList<ReservedCallWord>& reserved) const;
    std::optional<WorkflowDefinition> appleNoteCommand() const;
    std::optional<WorkflowStoreError> syncNoteWords(const QStringList& words);
    std::optional<FileWriteError> write(const CallWordSettings& settings);
    void publish(const CallWordSettings& settings);
    void setLastError(const std::optional<QString>& error,
                      const std::optional<WorkflowStoreError>& commandError = std::nullopt);

    DataFile m_file;
    QPointer<WorkflowStore> m_workflowStore;
    QPointer<WebsiteStore> m_websites;
    // A first start's words wait for the sites to be worked out and written.
    bool m_migrationWaits = false;
    ReservedProvider m_reservedProvider;
    CallWordSettings m_settings = CallWordSettings::defaults();
    std::optional<QString> m_lastError;
    std::optional<WorkflowStoreError> m_lastCommandError;
};
