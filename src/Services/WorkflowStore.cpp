/*
 * Keeps the user's commands as one JSON file each in a folder, with a separate order file, and
 * mirrors them in a list in memory that is published by signal. Loading reads the folder, drops
 * commands that fail validation and sorts the rest by the saved order. A save checks the command,
 * writes its file, publishes the new list and then writes the order if that is needed, so a failed
 * file write leaves the list as it was. Imports and starter commands go through the same save. Two
 * records must stay in step with the disk: which file holds which id, and whether the order file
 * matches the list.
 */
#include "Services/WorkflowStore.h"

#include "Core/Identifiers.h"
#include "Core/JsonRead.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/SharedCommandPolicy.h"
#include "Core/WebAddressRule.h"
#include "Core/Workflow/WorkflowDocument.h"
#include "Core/Workflow/WorkflowValidator.h"
#include "Platform/ApplicationLocation.h"
#include "Platform/DataWriteGate.h"
#include "Platform/RegularFile.h"
#include "Platform/UnreadableDataFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace {

const QString markerText = QStringLiteral("installed\n");

void logLine(const QString& what, const QString& detail)
{
    qWarning().noquote() << QStringLiteral("Quorlin: %1: %2").arg(what, detail);
}

// Fills only the fields a starter command needs and leaves the others at their defaults. The
// single keyword becomes a list of one.
WorkflowDefinition starter(const char* id, const char* name, const char* description, const char* keyword,
                           QStringList triggerPhrases, QStringList removablePhrases,
                           QList<WorkflowStep> steps)
{
    WorkflowDefinition definition;
    definition.id = QString::fromUtf8(id);
    definition.name = QString::fromUtf8(name);
    definition.description = QString::fromUtf8(description);
    definition.keywords = {QString::fromUtf8(keyword)};
    definition.triggerPhrases = std::move(triggerPhrases);
    definition.removablePhrases = std::move(removablePhrases);
    definition.steps = std::move(steps);
    return definition;
}

// Names in the order a file manager shows them: case ignored, digits by value ("Item 9" before "Item 10").
void sortByName(QList<WorkflowDefinition>& workflows)
{
    // The sort is stable, so commands whose names compare equal keep the order in which they were
    // loaded, which is that of their file names.
    std::stable_sort(workflows.begin(), workflows.end(),
                     [](const WorkflowDefinition& a, const WorkflowDefinition& b) {
                         return LocalizedStandardOrder::lessThan(a.name, b.name);
                     });
}

QStringList decodeOrder(const QJsonValue& value)
{
    return JsonRead::strings(JsonRead::array(value, QStringLiteral("order")), QStringLiteral("order"));
}

QStringList idsOf(const QList<WorkflowDefinition>& workflows)
{
    QStringList ids;
    for (const WorkflowDefinition& workflow : workflows) {
        ids.append(workflow.id);
    }
    return ids;
}

WorkflowStoreError fileError(const QString& detail, const FileProblem& problem = {})
{
    return WorkflowStoreError(WorkflowStoreError::FileFailure::fileSystem, detail, problem);
}

// The address rule for a command the user gives the program now; stored ones are not held to it.
// An address that may hold a password being typed ("https:user:secret", which Qt reads as a path)
// is refused as one: the builder's quiet save would otherwise store it while it is typed.
std::optional<WorkflowStoreError> addressRefusal(const WorkflowDefinition& definition)
{
    // A command without steps passes, since none_of is true for an empty list.
    if (std::none_of(definition.steps.cbegin(), definition.steps.cend(), [](const WorkflowStep& step) {
            return WorkflowValidator::mayOpenAddressWithCredentials(step);
        })) {
        return std::nullopt;
    }
    const QString name = definition.name.trimmed();
    return WorkflowStoreError::refused(
        FailureReason(WebAddressRule::credentialsRefusal(name, AppLanguage::japanese),
                      WebAddressRule::credentialsRefusal(name, AppLanguage::english)));
}

} // namespace

// Members are initialised in the order the class declares them, so m_workflowsDirectory has to be
// declared before m_markerFile and m_orderFile, whose paths are built from it.
WorkflowStore::WorkflowStore(const QString& baseDirectory, QObject* parent, Clock clock)
    : QObject(parent), m_workflowsDirectory(QDir(baseDirectory).filePath(QStringLiteral("Workflows"))),
      m_scriptsDirectory(QDir(baseDirectory).filePath(QStringLiteral("Scripts"))),
      m_markerFile(QDir(m_workflowsDirectory).filePath(QStringLiteral(".initial-commands-v1"))),
      m_clock(clock),
      m_orderFile(QDir(m_workflowsDirectory).filePath(QStringLiteral(".workflow-order.json")), clock),
      m_importPolicy(sharedCommandPolicy())
{
    // Creates the folders and reads the disk during construction. Nobody can be connected to
    // workflowsChanged yet, so the first list has to be read from the store, not awaited as a
    // signal.
    reload();
}

// Bundles the two import rules as replaceable functions. The returned lambda owns the terminal
// test, so the policy may outlive the caller's copy. Either function may be empty: without
// importRejection the import check is skipped, and without approvalDigest no approval can be
// recorded.
WorkflowStore::ImportPolicy
WorkflowStore::sharedCommandPolicy(SharedCommandPolicy::TerminalEntryTest isTerminalEntry)
{
    return {[isTerminalEntry = std::move(isTerminalEntry)](const WorkflowDefinition& definition) {
                return SharedCommandPolicy::importRejection(definition, isTerminalEntry);
            },
            SharedCommandPolicy::approvalDigest};
}

std::optional<WorkflowValidationError> WorkflowStore::validate(const WorkflowDefinition& definition)
{
    return WorkflowValidator::validate(definition, ApplicationLocation::isCommandStepApplication);
}

// Built once, on the first call, and the reference stays valid until the program exits. The ids
// are stored on disk and matched when starters are installed or restored, so changing one here
// makes a restore add a second command beside the user's old one.
const QList<WorkflowDefinition>& WorkflowStore::initialCommands()
{
    using Kind = WorkflowStep::Kind;
    static const QList<WorkflowDefinition> commands{
        starter("quorlin.default.google-search", "Google検索", "入力した言葉をGoogleで検索します。", "g",
                {"Googleで検索", "グーグルで検索"}, {"Googleで", "グーグルで", "検索して"},
                {{Kind::googleSearch, "{query}"}}),
        starter("quorlin.default.chatgpt-search", "ChatGPTへ渡す",
                "ChatGPTを開き、入力欄へ本文を貼り付けます。", "gpt",
                {"ChatGPTに聞いて", "チャットGPTに送って"},
                {"ChatGPTに", "チャットGPTに", "聞いて", "送って"},
                {{Kind::openURL, "https://chatgpt.com/"},
                 {Kind::wait, "1.2"},
                 {Kind::pasteText, "{query}"},
                 {Kind::wait, "0.3"},
                 {Kind::keyboardShortcut, "return"}}),
        starter("quorlin.default.notion-capture", "Notionへ記録",
                "設定したNotionページまたはデータベースへ入力文を記録します。", "n",
                {"Notionに記録", "ノーションに保存"}, {"Notionに", "ノーションに", "記録して", "保存して"},
                {{Kind::saveToNotion, "{query}"}}),
        starter("quorlin.default.apple-note", "Appleメモへ保存",
                "入力文を設定したAppleメモのフォルダへ保存します。", "m", {"メモに保存", "メモして"},
                {"メモに", "保存して", "メモして"}, {{Kind::saveAppleNote, "{query}"}}),
    };
    return commands;
}

// Tells an empty folder from one that cannot be listed: the first gives no files and no error, the
// second sets both error and problem. Callers must test error before using the files, or an
// unreadable folder would look like one with no commands.
WorkflowStore::Listing WorkflowStore::listCommandFiles() const
{
    Listing listing;
    const QDir folder(m_workflowsDirectory);
    const QFileInfo info(m_workflowsDirectory);
    if (!info.isDir() || !info.isReadable()) {
        listing.error = QStringLiteral("cannot list %1").arg(m_workflowsDirectory);
        listing.problem = {FileProblem::Kind::notListed, m_workflowsDirectory, 0, -1, {}};
        return listing;
    }
    // Hidden entries (the order file, the marker) are never commands. Whatever else is there by a
    // command's name (a FIFO, a link that leads nowhere) is read too, so that the user is told.
    const QStringList names = folder.entryList(QDir::Files | QDir::System, QDir::Name);
    for (const QString& name : names) {
        // The suffix is compared in lower case, so "a.JSON" counts as well as "a.json". The names
        // arrive sorted, which decides the winner when two files hold the same id.
        if (QFileInfo(name).suffix().toLower() == QLatin1String("json")) {
            listing.commandFiles.append(folder.filePath(name));
        }
    }
    return listing;
}

// Returns nothing for a file that cannot be read or decoded, and fills problem only if the caller
// passed one. Saving and deleting pass none, because there an unreadable file is merely not a
// match.
std::optional<WorkflowDefinition> WorkflowStore::readCommandFile(const QString& path,
                                                                 FileProblem* problem) const
{
    const RegularFile::Result file = RegularFile::read(path);
    if (!file.ok()) {
        // A file that is missing, for instance deleted between the listing and this read, is not a
        // problem to report.
        if (problem && file.status != RegularFile::Status::missing) {
            *problem = file.problem.isSet()
                           ? file.problem
                           : FileProblem{FileProblem::Kind::notReadable, path, 0, -1, file.error};
        }
        return std::nullopt;
    }
    try {
        return WorkflowDocument::decode(file.bytes);
    } catch (const JsonReadError& error) {
        if (problem) {
            *problem = error.problem(path);
        }
        return std::nullopt;
    }
}

// The list is replaced before the signal goes out, so a slot that reads the store sees the new
// one. References into the old list must not be used after this call, which is why callers build a
// changed copy and hand it over.
void WorkflowStore::publish(QList<WorkflowDefinition> workflows)
{
    m_workflows = std::move(workflows);
    emit workflowsChanged();
}

qsizetype WorkflowStore::indexOf(const QString& id) const
{
    for (qsizetype i = 0; i < m_workflows.size(); ++i) {
        if (m_workflows[i].id == id) {
            return i;
        }
    }
    return -1;
}

void WorkflowStore::reload()
{
    QString failure;
    for (const QString& folder : {m_workflowsDirectory, m_scriptsDirectory}) {
        // After the first folder that cannot be created, the rest are not tried and the first
        // failure is kept for the log.
        if (failure.isEmpty() && !QDir().mkpath(folder)) {
            failure = QStringLiteral("could not create %1").arg(folder);
        }
    }
    Listing listing;
    if (failure.isEmpty()) {
        listing = listCommandFiles();
        failure = listing.error;
    }
    // Shows an empty list but returns before the order file is read or written, so the saved order
    // survives a folder that cannot be used at the moment.
    if (!failure.isEmpty()) {
        publish({});
        logLine(QStringLiteral("unable to load workflows"), failure);
        return;
    }

    QList<WorkflowDefinition> loaded;
    m_fileOf.clear();
    for (const QString& path : listing.commandFiles) {
        FileProblem problem;
        auto definition = readCommandFile(path, &problem);
        // The first file with an id becomes the one later saves write to. It is recorded before
        // validation, so saving a command under the id of a file that fails validation replaces
        // that file instead of adding a second.
        if (definition && !m_fileOf.contains(definition->id)) {
            m_fileOf.insert(definition->id, path);
        }
        if (problem.isSet()) {
            // Never written over (a new command takes a free name) nor deleted: it stays as it is,
            // and the user is told once.
            logLine(QStringLiteral("unreadable command file left as it is"),
                    problem.text(AppLanguage::english));
            UnreadableDataFiles::shared().report(path, problem, UnreadableDataFiles::Keeping::inPlace);
        }
        // validate returns the error, so an empty result means the command is valid. An invalid
        // one is left out of the list while its file stays on disk.
        if (definition && !validate(*definition)) {
            loaded.append(std::move(*definition));
        }
    }

    const auto order = m_orderFile.readJson<QStringList>(decodeOrder);
    // Assume the order file does not match until it is proved or written below; while this is
    // false, the next add writes the order again.
    m_orderKept = false;
    if (!order) {
        sortByName(loaded);
        // Must come before persistOrder, which without an argument writes the ids of the published
        // list. A failed write is ignored here because m_orderKept then stays false and a later
        // add tries again.
        publish(std::move(loaded));
        (void)persistOrder();
        return;
    }
    // An id named twice (a copied command file) ranks by its first position.
    QHash<QString, qsizetype> rank;
    for (qsizetype i = 0; i < order->size(); ++i) {
        // For the order [a, b, a], a is first ranked 0 and b 1; at i = 2 the minimum of 0 and 2
        // keeps a at 0.
        rank.insert(order->at(i), std::min(rank.value(order->at(i), i), i));
    }
    // Listed ids rank from 0 to size - 1, so this value puts unlisted commands after them. With
    // three ids in the order file, two new commands both rank 3 and are then sorted by name.
    const qsizetype unlisted = order->size();
    std::stable_sort(loaded.begin(), loaded.end(),
                     [&](const WorkflowDefinition& a, const WorkflowDefinition& b) {
                         const qsizetype rankA = rank.value(a.id, unlisted);
                         const qsizetype rankB = rank.value(b.id, unlisted);
                         if (rankA != rankB) {
                             return rankA < rankB;
                         }
                         return LocalizedStandardOrder::lessThan(a.name, b.name);
                     });
    // True only for an exact match. If the order file says [a, b, c] and the file of c is gone,
    // the list is [a, b], so the next add rewrites the order.
    m_orderKept = idsOf(loaded) == *order;
    publish(std::move(loaded));
}

// Writes the command's own file and nothing else; the list and the order are left to the caller.
// An empty result means success.
std::optional<WorkflowStoreError> WorkflowStore::persist(const WorkflowDefinition& definition)
{
    const Listing listing = listCommandFiles();
    if (!listing.error.isEmpty()) {
        return fileError(listing.error, listing.problem);
    }
    // The file the command was read from or last written to, when it still holds it: one file read
    // rather than every command file's at each save.
    QString target;
    // The remembered path is only a hint: the file may have been replaced or edited from outside,
    // so it is read again and used only if it still holds this id.
    if (const auto known = m_fileOf.constFind(definition.id); known != m_fileOf.constEnd()) {
        const auto stored = readCommandFile(*known);
        if (stored && stored->id == definition.id) {
            target = *known;
        }
    }
    // Runs only when the hint failed, and stops at the first file that holds the id. Without this
    // search, a command whose file was renamed would be saved a second time under a new name.
    for (qsizetype i = 0; target.isEmpty() && i < listing.commandFiles.size(); ++i) {
        const auto stored = readCommandFile(listing.commandFiles[i]);
        if (stored && stored->id == definition.id) {
            target = listing.commandFiles[i];
        }
    }
    if (target.isEmpty()) {
        // A file already holding the name belongs to someone else (another command, or one that
        // cannot be read): it is never written over, the new command takes a free name instead.
        const QDir folder(m_workflowsDirectory);
        target = folder.filePath(definition.id + QStringLiteral(".json"));
        const auto taken = [](const QString& path) {
            const QFileInfo entry(path);
            return entry.exists() || entry.isSymLink(); // a link that leads nowhere is someone's too
        };
        // If "x.json" and "x-2.json" are taken, the command goes to "x-3.json". The name therefore
        // does not prove which command a file holds; the id inside does.
        for (int n = 2; taken(target); ++n) {
            target = folder.filePath(QStringLiteral("%1-%2.json").arg(definition.id).arg(n));
        }
    }
    QString error;
    DataFile file(target, m_clock);
    if (!file.write(WorkflowDocument::encodedBytes(definition), &error)) {
        return fileError(error, file.writeProblem());
    }
    // Recorded only after the write succeeded, so a failed save does not point later saves at a
    // file that was never written.
    m_fileOf.insert(definition.id, target);
    return std::nullopt;
}

// Writes the given ids, or those of the published list when none are given. The result is kept in
// m_orderKept, so after a failure the next add writes the order even for a command that keeps its
// place.
std::optional<WorkflowStoreError> WorkflowStore::persistOrder(const std::optional<QStringList>& ids)
{
    QString error;
    m_orderKept = m_orderFile.writeJson(QJsonArray::fromStringList(ids.value_or(idsOf(m_workflows))), &error);
    if (!m_orderKept) {
        return fileError(error, m_orderFile.writeProblem());
    }
    return std::nullopt;
}

// Adds a command, or replaces the one with the same id. An error does not always mean that nothing
// was saved: orderNotKept is returned after the command is on disk and in the list, so callers ask
// commandWasSaved() before giving up.
std::optional<WorkflowStoreError> WorkflowStore::add(const WorkflowDefinition& definition)
{
    // Credentials are named as such, even in an address Qt cannot read ("https://a@b@host/").
    if (auto refusal = addressRefusal(definition)) {
        return refusal;
    }
    if (const auto invalid = validate(definition)) {
        return WorkflowStoreError(*invalid);
    }
    WorkflowDefinition merged = definition;
    const qsizetype existing = indexOf(definition.id);
    if (existing >= 0) {
        // Once imported, always imported: a later save under the same id keeps the markers.
        const WorkflowDefinition& stored = m_workflows[existing];
        merged.importedFromFile = merged.importedFromFile || stored.importedFromFile;
        merged.importRunConfirmed = merged.importRunConfirmed || stored.importRunConfirmed;
        // A digest brought by the caller wins; the stored one only fills a gap, so an ordinary
        // edit does not lose the recorded approval.
        if (!merged.importApprovedDigest) {
            merged.importApprovedDigest = stored.importApprovedDigest;
        }
    }
    // Tests the merged command, not the one passed in: a caller that leaves out the import marker
    // of a stored imported command is still held to the import rules.
    if (merged.importedFromFile && m_importPolicy.importRejection) {
        if (const auto refusal = m_importPolicy.importRejection(merged)) {
            return WorkflowStoreError(*refusal);
        }
    }
    // The disk comes first. If this fails, neither the list nor the order has changed and no
    // signal is sent.
    if (auto failure = persist(merged)) {
        return failure;
    }
    QList<WorkflowDefinition> updated = m_workflows;
    if (existing >= 0) {
        updated[existing] = merged;
    } else {
        updated.append(merged);
    }
    publish(std::move(updated));
    // An edited command keeps its place: the order file already holds it, unless writing it failed.
    if (existing >= 0 && m_orderKept) {
        return std::nullopt;
    }
    if (const auto failure = persistOrder()) {
        return WorkflowStoreError(WorkflowStoreError::FileFailure::orderNotKept, failure->detail(),
                                  failure->problems());
    }
    return std::nullopt;
}

// An unknown id is not an error and changes nothing.
std::optional<WorkflowStoreError> WorkflowStore::move(const QString& id, qsizetype to)
{
    const qsizetype from = indexOf(id);
    if (from < 0) {
        return std::nullopt;
    }
    QList<WorkflowDefinition> reordered = m_workflows;
    const WorkflowDefinition moved = reordered.takeAt(from);
    // The target index counts positions after the command has been taken out. In [a, b, c], moving
    // a to 2 gives [b, c, a]; a target of 5 is clamped to 2 and gives the same, and a negative one
    // means the front.
    reordered.insert(std::clamp<qsizetype>(to, 0, reordered.size()), moved);
    // The new order is written from the copy before it is published, so after a failed write the
    // list still shows the old order.
    if (auto failure = persistOrder(idsOf(reordered))) {
        return failure;
    }
    publish(std::move(reordered));
    return std::nullopt;
}

// Reads each command file instead of relying on m_fileOf, because several files may hold the same
// id and one left behind would bring the command back at the next reload.
std::optional<WorkflowStoreError> WorkflowStore::remove(const QString& id)
{
    if (indexOf(id) < 0) {
        return std::nullopt;
    }
    const Listing listing = listCommandFiles();
    QList<FileProblem> failures;
    // A failed listing holds no files, so the loop below does nothing and the function ends with
    // this failure.
    if (!listing.error.isEmpty()) {
        failures.append(listing.problem);
    }
    for (const QString& path : listing.commandFiles) {
        const auto stored = readCommandFile(path);
        if (!stored || stored->id != id) {
            continue;
        }
        FileProblem problem;
        if (!deleteFile(path, &problem)) {
            failures.append(problem);
        }
    }
    if (!failures.isEmpty()) {
        // What is still on disk would come back at the next reload; keep showing it.
        QStringList lines;
        for (const FileProblem& failure : failures) {
            lines.append(failure.text(AppLanguage::english));
        }
        const QString detail = lines.join(QLatin1Char(' '));
        logLine(QStringLiteral("unable to delete workflow"), detail);
        return WorkflowStoreError(WorkflowStoreError::FileFailure::notDeleted, detail, failures);
    }
    m_fileOf.remove(id);
    QList<WorkflowDefinition> remaining = m_workflows;
    remaining.removeIf([&](const WorkflowDefinition& workflow) { return workflow.id == id; });
    publish(std::move(remaining));
    // Only logged, since the command itself is gone. An id left in the order file does no harm:
    // reload uses it for ranking and creates no command from it.
    if (const auto failure = persistOrder()) {
        logLine(QStringLiteral("unable to persist workflow order"), failure->detail());
    }
    return std::nullopt;
}

// Expects problem to be non-null, as it is written without a test. While the write gate refuses
// the path, nothing is deleted and kHeldForBackup takes the place of the system error number.
bool WorkflowStore::deleteFile(const QString& path, FileProblem* problem)
{
    if (!DataWriteGate::shared().admit(path)) {
        *problem = {FileProblem::Kind::notDeleted, path, FileProblem::kHeldForBackup, -1, {}};
        return false;
    }
    // unlink removes a symbolic link itself and leaves the file it points to.
    if (::unlink(QFile::encodeName(path).constData()) == 0) {
        return true;
    }
    *problem = {FileProblem::Kind::notDeleted, path, errno, -1, {}};
    return false;
}

// Records that the user approved running an imported command. The steps must equal those the user
// was shown; if the command was edited meanwhile, the approval is refused. It saves through
// persist directly, since neither the place nor the id changes and the order file need not be
// written.
bool WorkflowStore::markImportRunConfirmed(const QString& id, const WorkflowDefinition& approved)
{
    const qsizetype index = indexOf(id);
    if (index < 0 || m_workflows[index].steps != approved.steps || !m_importPolicy.approvalDigest) {
        return false;
    }
    WorkflowDefinition confirmed = m_workflows[index];
    confirmed.importRunConfirmed = true;
    confirmed.importApprovedDigest = m_importPolicy.approvalDigest(approved);
    // The same approval was already stored, so this counts as success without a write or a signal.
    if (confirmed == m_workflows[index]) {
        return true;
    }
    if (const auto failure = persist(confirmed)) {
        logLine(QStringLiteral("unable to persist workflow"),
                failure->errorDescription(AppLanguage::japanese));
        return false;
    }
    QList<WorkflowDefinition> updated = m_workflows;
    updated[index] = confirmed;
    publish(std::move(updated));
    return true;
}

// Only the existence of this file is ever tested, not its content.
std::optional<WorkflowStoreError> WorkflowStore::writeMarker()
{
    QString error;
    DataFile marker(m_markerFile, m_clock);
    if (!marker.write(markerText.toUtf8(), &error)) {
        return fileError(error, marker.writeProblem());
    }
    return std::nullopt;
}

// The marker makes this a one-time step, so a starter the user deletes later does not return at
// the next call. Ids already present are skipped, which keeps the user's edits.
void WorkflowStore::installInitialCommandsIfNeeded()
{
    if (QFileInfo::exists(m_markerFile)) {
        return;
    }
    const QString what = QStringLiteral("unable to install starter commands");
    for (const WorkflowDefinition& command : initialCommands()) {
        if (indexOf(command.id) >= 0) {
            continue;
        }
        if (const auto failure = add(command)) {
            logLine(what, failure->errorDescription(AppLanguage::japanese));
            // Returning without the marker lets the next call try again, and it skips the starters
            // already saved. A failure of the order alone does not stop the installation.
            if (!failure->commandWasSaved()) {
                return;
            }
        }
    }
    if (const auto failure = writeMarker()) {
        logLine(what, failure->errorDescription(AppLanguage::japanese));
    }
}

// Unlike the installation, this ignores the marker and does not skip existing ids: an edited
// starter is replaced by its default in the same place, and a missing one is appended. An order
// failure is held back until all are restored and the marker is written.
std::optional<WorkflowStoreError> WorkflowStore::restoreInitialCommands()
{
    std::optional<WorkflowStoreError> orderFailure;
    for (const WorkflowDefinition& command : initialCommands()) {
        if (auto failure = add(command)) {
            if (!failure->commandWasSaved()) {
                return failure;
            }
            orderFailure = failure;
        }
    }
    if (auto failure = writeMarker()) {
        return failure;
    }
    return orderFailure;
}

std::variant<QByteArray, WorkflowStoreError> WorkflowStore::exportData(const WorkflowDefinition& definition)
{
    if (const auto invalid = validate(definition)) {
        return WorkflowStoreError(*invalid);
    }
    // The import markers describe this user's copy, so they are cleared on a copy before encoding;
    // the caller's command is unchanged.
    WorkflowDefinition shared = definition;
    shared.importedFromFile = false;
    shared.importRunConfirmed = false;
    shared.importApprovedDigest.reset();
    return WorkflowDocument::encodedBytes(shared);
}

// Runs the checks on a shared file without storing anything, so it can be called before the user
// agrees to an import. A file of exactly the maximum size is accepted.
std::variant<WorkflowDefinition, WorkflowStoreError>
WorkflowStore::previewImport(const QByteArray& bytes) const
{
    if (bytes.size() > maximumSharedFileSize) {
        return WorkflowStoreError(WorkflowTransferError::fileTooLarge);
    }
    WorkflowDefinition definition;
    try {
        definition = WorkflowDocument::decode(bytes);
    } catch (const JsonReadError&) {
        return WorkflowStoreError(WorkflowTransferError::invalidFile);
    }
    // A refusal outranks any other fault of the file.
    if (m_importPolicy.importRejection) {
        if (const auto refusal = m_importPolicy.importRejection(definition)) {
            return WorkflowStoreError(*refusal);
        }
    }
    if (auto refusal = addressRefusal(definition)) {
        return *refusal;
    }
    if (const auto invalid = validate(definition)) {
        return WorkflowStoreError(*invalid);
    }
    return definition;
}

// Builds a new command field by field, so only what is copied here comes from the file. Its
// any-input setting, shortcut and import markers are not taken over, and the fresh id means an
// import cannot replace an existing command.
std::variant<WorkflowDefinition, WorkflowStoreError> WorkflowStore::importWorkflow(const QByteArray& bytes)
{
    auto preview = previewImport(bytes);
    if (auto* failure = std::get_if<WorkflowStoreError>(&preview)) {
        return *failure;
    }
    const WorkflowDefinition& read = std::get<WorkflowDefinition>(preview);
    WorkflowDefinition imported;
    imported.schemaVersion = WorkflowDefinition::currentSchemaVersion;
    imported.id = QStringLiteral("user.imported.") + Identifiers::newLowerUuid();
    imported.name = uniqueImportedName(read.name);
    imported.description = read.description;
    imported.keywords = read.keywords;
    imported.triggerPhrases = read.triggerPhrases;
    imported.removablePhrases = read.removablePhrases;
    imported.steps = read.steps;
    imported.acceptsAnyInput = false;
    imported.globalShortcut.reset();
    imported.isEnabled = true;
    imported.importedFromFile = true;
    imported.importRunConfirmed = false;
    imported.importApprovedDigest.reset();
    if (auto failure = add(imported)) {
        if (!failure->commandWasSaved()) {
            return *failure;
        }
        // The command is saved and listed, so the import still counts as a success and the lost
        // order is only logged.
        logLine(QStringLiteral("unable to persist workflow order"), failure->detail());
    }
    return imported;
}

std::variant<QByteArray, WorkflowStoreError> WorkflowStore::readSharedFile(const QString& path)
{
    // The size is checked on the open file and again while reading, so a file that grows meanwhile
    // is still refused; a FIFO or device ("/dev/stdin") is refused before any read could block.
    RegularFile::Result file = RegularFile::read(path, maximumSharedFileSize);
    if (file.status == RegularFile::Status::tooLarge) {
        return WorkflowStoreError(WorkflowTransferError::fileTooLarge);
    }
    if (!file.ok()) {
        return WorkflowStoreError(WorkflowStoreError::FileFailure::fileSystem, file.error, file.problem);
    }
    return std::move(file.bytes);
}

// If "A" is taken the result is "A（読み込み）", then "A（読み込み）2", "A（読み込み）3" and so on. Names are
// compared exactly, so a difference in case is enough to be free.
QString WorkflowStore::uniqueImportedName(const QString& name) const
{
    const auto taken = [this](const QString& candidate) {
        return std::any_of(m_workflows.begin(), m_workflows.end(),
                           [&](const WorkflowDefinition& workflow) { return workflow.name == candidate; });
    };
    if (!taken(name)) {
        return name;
    }
    const QString marked = name + QStringLiteral("（読み込み）");
    if (!taken(marked)) {
        return marked;
    }
    for (int n = 2;; ++n) {
        const QString numbered = marked + QString::number(n);
        if (!taken(numbered)) {
            return numbered;
        }
    }
}
