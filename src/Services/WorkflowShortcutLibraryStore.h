#pragma once

#include "Core/Clock.h"
#include "Core/Workflow/ShortcutLibraryImport.h"
#include "Core/Workflow/ShortcutLibraryMerging.h"
#include "Core/Workflow/WorkflowDestinationClassifier.h"
#include "Models/AppLanguage.h"
#include "Models/CustomShortcutProfile.h"
#include "Platform/DataFile.h"
#include "Services/ShortcutLibraryFile.h"
#include "Services/ShortcutLibraryMirror.h"

#include <QFutureWatcher>
#include <QObject>

#include <memory>
#include <optional>
#include <variant>

// Why a change of the library was refused or not stored.
struct ShortcutLibraryFailure {
    enum class Kind {
        emptyName,
        noValidShortcut,
        invalidIcon,
        writeFailed,
        importRefused,
        unreadableDocument
    };
    Kind kind = Kind::writeFailed;
    QString detail; // the write's or the reader's own text; for a refused import, unused
    std::optional<ShortcutLibraryImportError> importError;
    // An unreadable document's problem, said in the interface's language.
    FileProblem problem;

    QString description(AppLanguage language) const;
};

// The user's shortcut library ("shortcut-library.json" in the data folder) and the icons of its
// services ("Hotkey Icons"). Every change validates, is made through the library's one owner
// (ShortcutLibraryFile) to its latest contents, so that what another writer saved meanwhile stays,
// and leaves the list as it was when the write fails. What other writers change is shown here too.
// An unreadable file gives an empty library and is kept aside (never written over) before the
// first write. Main thread only.
//
// A page that shows the library reads it in the background: with tens of thousands of websites
// mirrored into it the file takes a good part of a second to decode, which would hold the window
// each time the page opens. Until it is in, the list is empty and isLoaded() false; it comes with
// profilesChanged(), as do the changes other writers make, read in the background too. A change
// asked for before the first reading is in waits for it, so that it is made over the whole library.
//
// A page's store writes in the background too (Writing::inBackground): a change is checked and shown
// at once, and written on the library's writer thread, in turn with every other change; only a
// refusal is returned then, and a write that fails is told with writeFailed(), its change left on
// view so that saving again tries again. A change handed over is written even when the store goes
// first.
class WorkflowShortcutLibraryStore : public QObject {
    Q_OBJECT
public:
    enum class Reading { atOnce, inBackground };
    // Whether the profiles are made ready for classifying commands as they are read (in the
    // background with the list): only the command builder classifies.
    enum class Classifying { onRequest, whenRead };
    enum class Writing { atOnce, inBackground };
    // The kinds of change whose write can fail after it was shown.
    enum class Change { saving, removing, importing };

    explicit WorkflowShortcutLibraryStore(const QString& dataFolder, Clock clock = systemClock(),
                                          QObject* parent = nullptr, Reading reading = Reading::atOnce,
                                          Classifying classifying = Classifying::onRequest,
                                          Writing writing = Writing::atOnce);

    // Borrowed from the library's owner, shared with every other page that shows the same contents.
    const QList<CustomShortcutProfile>& profiles() const;
    bool isLoaded() const { return m_version.has_value(); }
    // The profiles made ready for classifying commands (destinationProfiles, indexed), shared and
    // made once for each version of the library, whoever asks.
    std::shared_ptr<const WorkflowDestinationProfiles> destinationIndex() const;
    QString filePath() const;
    // The library's owner this store reads and writes through.
    const std::shared_ptr<ShortcutLibraryFile>& library() const { return m_library; }
    QString iconFolder() const { return m_iconFolder; }

    // The user began a change (edited a service's fields, asked to remove one): with tens of
    // thousands of services, a store that writes in the background copies its list for it on a
    // worker now, so that the change copies nothing on the main thread. Costs nothing when the copy
    // is made or being made; the copy goes when the list shown changes otherwise.
    void expectChange();

    // Stores one service (replacing the one with its id in place, or appending it).
    std::optional<ShortcutLibraryFailure> upsert(const CustomShortcutProfile& profile);
    // Removes every service with that id; a failed write is logged and the removal stays.
    void removeProfile(const QString& id);
    // Checks an image (a regular file of at most 5 MB, at most 4096 pixels each way) and stores it
    // as "<profile id>.png" in the icon folder; the stored file's path.
    std::variant<QString, ShortcutLibraryFailure> saveCustomIcon(const QString& sourcePath,
                                                                 const QString& profileId);

    std::optional<CustomShortcutProfile> additionalProfile(const WorkflowShortcutProfile& builtIn) const;
    QList<CustomShortcutEntry> editableShortcuts(const WorkflowShortcutProfile& builtIn) const;
    WorkflowShortcutProfile effectiveProfile(const WorkflowShortcutProfile& builtIn) const;
    // Stores the rows as the user's version of the built-in profile.
    std::optional<ShortcutLibraryFailure>
    saveEditableShortcuts(const QList<CustomShortcutEntry>& rows, const WorkflowShortcutProfile& builtIn,
                          const std::optional<QString>& applicationPath);
    QList<WorkflowShortcutProfile> matching(WorkflowStep::Kind kind, const QString& value) const;
    QList<WorkflowShortcutProfile> matchingIncludingCatalog(WorkflowStep::Kind kind,
                                                            const QString& value) const;
    QList<WorkflowShortcutProfile> destinationProfiles() const;

    // Brings the mirrors of the registered websites up to date (as the settings window does when it
    // is shown) and writes the file; a failed write is logged and the mirrors stay in memory.
    void synchronizeWebsiteProfiles(const QList<RegisteredWebsite>& websites,
                                    const ShortcutLibraryMirror::IconLocation& iconLocation);

    // Validates the whole document first; merges and writes only when all of it passes.
    std::variant<ShortcutLibraryImportResult, ShortcutLibraryFailure>
    importDocument(const ShortcutLibraryImportDocument& document);
    // Reads a hot-key document (its size checked before any byte is read) and imports it.
    std::variant<ShortcutLibraryImportResult, ShortcutLibraryFailure> importFile(const QString& path);
    // The template document as written to a file.
    static QByteArray templateBytes();

signals:
    void profilesChanged();
    // A change written in the background could not be stored; it stays on view.
    void writeFailed(WorkflowShortcutLibraryStore::Change change, const ShortcutLibraryFailure& failure);

private:
    struct Read {
        std::shared_ptr<const ShortcutLibraryContents> contents;
    };
    // Takes the library's contents as the list shown; false when they are the ones shown already.
    bool adopt();
    // Reads the library's contents on a worker; the list shown follows when they come.
    void readInBackground();
    // Takes what the worker read (waiting for it when `wait`); true when the list shown changed.
    bool takeRead(bool wait);
    // A change is about to be made: what is being read comes in first.
    void finishReading();
    // As finishReading, when the change needs it: a change written at once, or the first reading.
    void prepareChange();
    // The list shown, for a change: the spare copy when it is of that list.
    QList<CustomShortcutProfile> listToChange();
    void takeSpareList();
    // Lets a spare copy of an older list go: it is of no use, and holds megabytes.
    void dropOutdatedSpare();
    void listShownChanged();
    // Makes a change through the owner. `updated` is this store's list with the change, taken as it
    // is when the change was made over the contents shown; otherwise the written contents are read.
    ShortcutLibraryFile::Result change(const ShortcutLibraryFile::Edit& edit,
                                       const QList<CustomShortcutProfile>* updated = nullptr);
    static std::optional<ShortcutLibraryFailure> failureOf(const ShortcutLibraryFile::Result& result);
    // Shows `updated` (this store's list with the change) at once and hands the change to the
    // library's writer thread.
    void changeInBackground(Change change, ShortcutLibraryFile::Edit edit,
                            QList<CustomShortcutProfile> updated);
    // Hands the change to the library's writer thread; its end comes back to backgroundWriteEnded.
    void handOver(Change change, ShortcutLibraryFile::Edit edit, ShortcutLibraryFile::Shown shown);
    void backgroundWriteEnded(Change change, const ShortcutLibraryFile::Result& result);
    // Reads the library's contents again, as this store reads them.
    void showLatest();

    // Shows `profiles` (a list of this store's own, the owner's version unchanged: a failed write).
    void showUnwritten(QList<CustomShortcutProfile> profiles);

    std::shared_ptr<ShortcutLibraryFile> m_library;
    QString m_iconFolder;
    // The contents shown, as the owner handed them out (or as showUnwritten made them).
    std::shared_ptr<const ShortcutLibraryContents> m_contents;
    // The owner's version of the contents shown.
    std::optional<quint64> m_version;
    Reading m_reading = Reading::atOnce;
    Classifying m_classifying = Classifying::onRequest;
    QFutureWatcher<Read> m_read;
    bool m_readPending = false;
    bool m_changing = false;
    Writing m_writing = Writing::atOnce;
    // Changes handed to the writer thread whose end has not come back yet.
    int m_writes = 0;
    // While they were written, the library changed otherwise, or a reading was let go.
    bool m_stale = false;
    // Services saved before the first reading came in, to be shown over it.
    QList<CustomShortcutProfile> m_early;
    // An unshared copy of the list shown, made on a thread of its own once a change is expected
    // (expectChange), so that the change copies no service on the main thread (tens of thousands
    // of them take tens of milliseconds, more on a busy machine); with the contents it copies, and
    // those being copied.
    std::optional<QList<CustomShortcutProfile>> m_spare;
    std::shared_ptr<const ShortcutLibraryContents> m_spareOf;
    std::shared_ptr<const ShortcutLibraryContents> m_spareSource;
    QFutureWatcher<QList<CustomShortcutProfile>> m_spareMaking;
    // A change was expected before there was a list to copy, or while an older one was copied.
    bool m_spareWanted = false;
};
