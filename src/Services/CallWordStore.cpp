/*
 * Holds the call words in memory and in call-words.json, and keeps their note set in step with the
 * keywords of the Apple-note command. Construction ends in load(), which takes the file's words or
 * falls to migrate() when no bytes come back. A new set takes effect only through publish();
 * write() touches the disk alone, so each caller decides the order of the two. When a set is to
 * reach the command as well, the file is written first and syncNoteWords() follows.
 */
#include "Services/CallWordStore.h"

#include "Core/CallWordJson.h"
#include "Core/CallWordPolicy.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/QuickCommandStore.h"
#include "Services/StoreLog.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"

#include <QDir>

#include <memory>
#include <utility>

namespace {

// Gives one entry per input word, so a comparison still sees blank or repeated keywords. Dropping
// them would let a command holding an extra blank keyword pass as equal to the note words, and it
// would never be rewritten.
QStringList normalizedKeepingEmpty(const QStringList& words)
{
    QStringList result;
    for (const QString& word : words) {
        result.append(CallWordPolicy::normalized(word));
    }
    return result;
}

} // namespace

QString description(const CallWordStoreFailure& failure, AppLanguage language)
{
    if (const auto* validation = std::get_if<CallWordValidationError>(&failure)) {
        return description(*validation, language);
    }
    if (const auto* command = std::get_if<WorkflowStoreError>(&failure)) {
        return command->errorDescription(language);
    }
    // The two other alternatives have returned by now, so std::get finds the type it asks for.
    return description(std::get<FileWriteError>(failure), language);
}

CallWordStore::CallWordStore(const QString& baseDirectory, WorkflowStore* workflowStore,
                             ReservedProvider reservedProvider, Clock clock, QObject* parent)
    : CallWordStore(baseDirectory, workflowStore, std::move(reservedProvider), nullptr, std::move(clock),
                    parent)
{}

CallWordStore::CallWordStore(const QString& baseDirectory, WorkflowStore* workflowStore,
                             ReservedProvider reservedProvider, WebsiteStore* websites, Clock clock,
                             QObject* parent)
    : QObject(parent),
      m_file(QDir(baseDirectory).filePath(QStringLiteral("call-words.json")), std::move(clock)),
      m_workflowStore(workflowStore), m_websites(websites), m_reservedProvider(std::move(reservedProvider))
{
    // Runs last because migrate() needs the provider and both store pointers. Signals sent from
    // here come before the creator can connect, so it has to read settings() and lastError()
    // itself.
    load();
}

std::optional<WorkflowDefinition> CallWordStore::appleNoteCommand() const
{
    if (!m_workflowStore) {
        return std::nullopt;
    }
    // The match is returned as a copy: changing its keywords has no effect on the store until it
    // is passed to add().
    for (const WorkflowDefinition& command : m_workflowStore->workflows()) {
        if (command.id == kAppleNoteCommandID) {
            return command;
        }
    }
    return std::nullopt;
}

bool CallWordStore::noteWordsAreHandledByCommand() const
{
    return appleNoteCommand().has_value();
}

QList<ReservedCallWord> CallWordStore::currentReservedWords() const
{
    return m_reservedProvider ? m_reservedProvider() : QList<ReservedCallWord>();
}

void CallWordStore::load()
{
    const auto bytes = m_file.readBytes();
    if (!bytes) {
        migrate(); // first start, or a file that cannot be opened (kept aside before the write)
        return;
    }
    CallWordSettings loaded;
    try {
        loaded = CallWordJson::decode(JsonRead::parse(*bytes));
    } catch (const JsonReadError& error) {
        // The file stays as it is for this run and is kept aside before the next save.
        m_file.markUnreadable(error.message(), error.problem(m_file.path()));
        setLastError(kUnreadableMessage);
        // Returning here also skips the comparison with the command, so neither the file nor the
        // command is written from these defaults.
        publish(CallWordSettings::defaults());
        return;
    }
    publish(loaded);
    if (const auto command = appleNoteCommand()) {
        const QStringList keywords = normalizedKeepingEmpty(command->keywords);
        // The command wins on loading. With {m, n} in the file and {m, memo} in the command, the
        // note words become {m, memo}. List equality counts order too, so {n, m} against {m, n} is
        // also rewritten.
        if (keywords != m_settings.note) {
            CallWordSettings synced = m_settings;
            synced.note = keywords;
            publish(synced);
            // A failed write is only logged: the words are already in use, and the next load finds
            // the same difference and tries again.
            if (const auto error = write(synced)) {
                StoreLog::persistFailed(QStringLiteral("call words"), error->message);
            }
        }
    }
}

// Works the words out without publishing or writing, so migrate() can call it for a provisional
// set and again for the final one. Note words before conflicts are removed: keywords {memo} give
// {memo, n}, and a command without usable keywords gives {m, n}.
CallWordSettings CallWordStore::migrated(const QList<ReservedCallWord>& reserved) const
{
    QStringList noteWords{QStringLiteral("m"), QStringLiteral("n")};
    if (const auto command = appleNoteCommand()) {
        QStringList words;
        for (const QString& keyword : command->keywords) {
            const QString word = CallWordPolicy::normalized(keyword);
            if (!word.isEmpty()) {
                words.append(word);
            }
        }
        // A user who took "m" out of the command's keywords does not get it back.
        if (words.isEmpty()) {
            words.append(QStringLiteral("m"));
        }
        if (!words.contains(QStringLiteral("n"))) {
            words.append(QStringLiteral("n"));
        }
        noteWords = words;
    }
    CallWordSettings start = CallWordSettings::defaults();
    start.note = noteWords;
    const auto cleaned = CallWordPolicy::removingConflicts(start, reserved);
    CallWordSettings result = cleaned.settings;
    result.skippedDefaults = cleaned.skipped;
    return result;
}

// Ends in one of three ways: provisional words while the sites load, words for this run only, or
// words written to the file and then to the command. It can run a second time from the
// websitesLoaded handler.
void CallWordStore::migrate()
{
    if (m_websites && !m_websites->isLoaded()) {
        // A long list of sites is still read on a thread of its own: the start goes on with the
        // words the commands leave (nothing is written), and they are worked out again, with every
        // owner's words, once the sites are in.
        publish(migrated(reservedWords(m_workflowStore.data(), nullptr, nullptr, nullptr)));
        // Cleared by whichever comes first, a successful save() or the handler below.
        m_migrationWaits = true;
        // The handler needs its own connection to disconnect itself, but that value exists only
        // once connect() has returned. The shared pointer is captured first and filled afterwards.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(m_websites, &WebsiteStore::websitesLoaded, this, [this, once] {
            disconnect(*once);
            // Words the user saved meanwhile are the words.
            if (std::exchange(m_migrationWaits, false)) {
                // The flag is already false at this point, so this call is free to set it again.
                migrate();
            }
        });
        return;
    }
    const CallWordSettings result = migrated(currentReservedWords());
    if (m_websites && m_websites->listStandsIn()) {
        // The sites' names are those of the built-in sites standing in for the user's list: the
        // words are right for this run only, and the next start works them out again.
        publish(result);
        return;
    }
    // The file first: the command is changed only once the words it must match are on disk.
    if (const auto error = write(result)) {
        // Said in the interface's language through the command store's file failure.
        setLastError(error->message, WorkflowStoreError(WorkflowStoreError::FileFailure::fileSystem,
                                                        error->message, error->problem));
    } else if (const auto commandError = syncNoteWords(result.note)) {
        // Must follow write(), which clears the last error when it succeeds.
        setLastError(commandError->errorDescription(AppLanguage::japanese), *commandError);
    }
    // Reached after a failure too: the words serve this run, and lastError() tells what could not
    // be stored.
    publish(result);
}

std::optional<CallWordStoreFailure> CallWordStore::save(const CallWordSettings& proposed)
{
    CallWordSettings cleaned;
    // Only this field and the words of each target are carried over. A field added to
    // CallWordSettings keeps its default here unless it is copied as well.
    cleaned.skippedDefaults = proposed.skippedDefaults;
    for (const CallWordTarget target : CallWordTargets::allCases()) {
        QStringList words;
        for (const QString& word : proposed.words(target)) {
            const QString normalized = CallWordPolicy::normalized(word);
            // The first of several words with the same normalized form stays, in its place; blanks
            // are dropped.
            if (!normalized.isEmpty() && !words.contains(normalized)) {
                words.append(normalized);
            }
        }
        cleaned.setWords(target, words);
    }
    if (const auto error = CallWordPolicy::validate(cleaned, currentReservedWords())) {
        return *error;
    }
    // The file first, then the command; when the command cannot take the words the file is put
    // back, so the two never disagree after a failed save.
    if (const auto error = write(cleaned)) {
        return *error;
    }
    if (const auto commandError = syncNoteWords(cleaned.note)) {
        // m_settings still holds the previous set, because publish() has not run. Publishing
        // earlier would leave nothing to restore from.
        if (const auto restoreError = write(m_settings)) {
            StoreLog::persistFailed(QStringLiteral("call words"), restoreError->message);
        }
        return *commandError;
    }
    setLastError(std::nullopt);
    // A save that failed has returned before this, so a waiting migration still goes ahead.
    m_migrationWaits = false;
    publish(cleaned);
    return std::nullopt;
}

std::optional<WorkflowStoreError> CallWordStore::syncNoteWords(const QStringList& words)
{
    auto command = appleNoteCommand();
    // A command is found only while the workflow store exists, so passing this test also makes the
    // pointer used below non-null.
    if (!command || normalizedKeepingEmpty(command->keywords) == words) {
        return std::nullopt;
    }
    command->keywords = words;
    auto error = m_workflowStore->add(*command);
    // Counted as success, since an error here would make save() put the old words back in the file
    // while the command kept the new ones.
    if (error && error->commandWasSaved()) {
        // The keywords are stored; only the command list's order file was not written.
        StoreLog::persistFailed(QStringLiteral("command order"), error->detail());
        return std::nullopt;
    }
    return error;
}

// Leaves m_settings alone and does not record a failure: load() logs it, migrate() puts it in
// lastError, and save() returns it.
std::optional<FileWriteError> CallWordStore::write(const CallWordSettings& settings)
{
    QString error;
    if (!m_file.writeJson(CallWordJson::encode(settings), &error)) {
        return FileWriteError{error, m_file.writeProblem()};
    }
    setLastError(std::nullopt);
    return std::nullopt;
}

void CallWordStore::publish(const CallWordSettings& settings)
{
    // Assigned before the signal, so a slot that reads settings() gets the new words. The signal
    // is sent even when the set is unchanged.
    m_settings = settings;
    emit settingsChanged();
}

std::optional<QString> CallWordStore::lastError(AppLanguage language) const
{
    if (!m_lastError) {
        return std::nullopt;
    }
    // The typed error can be worded in any language on request, so it goes before the stored text.
    if (m_lastCommandError) {
        return m_lastCommandError->errorDescription(language);
    }
    return language.localized(*m_lastError);
}

void CallWordStore::setLastError(const std::optional<QString>& error,
                                 const std::optional<WorkflowStoreError>& commandError)
{
    // Set before the signal so that a listener asking for lastError(language) gets the matching
    // pair. The signal itself depends on the text alone.
    m_lastCommandError = commandError;
    if (m_lastError != error) {
        m_lastError = error;
        emit lastErrorChanged();
    }
}

QList<ReservedCallWord> CallWordStore::reservedWords(const WorkflowStore* workflowStore,
                                                     const WebsiteStore* websiteStore,
                                                     const ApplicationAliasStore* applicationAliasStore,
                                                     const QuickCommandStore* quickCommandStore)
{
    QList<CallWordPolicy::NamedWords> commands;
    if (workflowStore) {
        for (const WorkflowDefinition& command : workflowStore->workflows()) {
            // Its keywords are the note words themselves; reserving them would make the note set
            // conflict with itself.
            if (command.id != kAppleNoteCommandID) {
                commands.append({command.name, command.keywords});
            }
        }
    }
    QList<CallWordPolicy::NamedWords> websites;
    if (websiteStore) {
        const QList<RegisteredWebsite>& all = websiteStore->websites();
        websites.reserve(all.size());
        for (const RegisteredWebsite& website : all) {
            if (!website.aliases.isEmpty()) {
                websites.append({website.name, website.aliases});
            }
        }
    }
    QList<CallWordPolicy::NamedWords> applications;
    if (applicationAliasStore) {
        for (const RegisteredApplicationAlias& entry : applicationAliasStore->registrations()) {
            applications.append({entry.applicationName, entry.aliases});
        }
    }
    QList<CallWordPolicy::NamedWord> prefixRules;
    if (quickCommandStore) {
        using Action = QuickCommandRule::ActionKind;
        for (const QuickCommandRule& rule : quickCommandStore->rules()) {
            // An enabled prefix rule with keyword "g" reserves "g", unless its action is memo,
            // reminder or calendar. A disabled rule leaves its keyword free.
            if (rule.isEnabled && rule.placement == QuickCommandRule::Placement::prefix &&
                rule.action != Action::memo && rule.action != Action::reminder &&
                rule.action != Action::calendar) {
                prefixRules.append({rule.name, rule.keyword});
            }
        }
    }
    return CallWordPolicy::reservedWords(commands, websites, applications, prefixRules);
}

CallWordStore::ReservedProvider CallWordStore::providerFor(WorkflowStore* workflowStore,
                                                           WebsiteStore* websiteStore,
                                                           ApplicationAliasStore* applicationAliasStore,
                                                           QuickCommandStore* quickCommandStore)
{
    // QPointer turns null when its store is destroyed, and reservedWords() takes a null store as
    // one that owns no words.
    return
        [workflows = QPointer<WorkflowStore>(workflowStore), websites = QPointer<WebsiteStore>(websiteStore),
         aliases = QPointer<ApplicationAliasStore>(applicationAliasStore),
         quickCommands = QPointer<QuickCommandStore>(quickCommandStore)] {
            return reservedWords(workflows.data(), websites.data(), aliases.data(), quickCommands.data());
        };
}
