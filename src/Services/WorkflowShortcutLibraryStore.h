#pragma once

#include "Core/Clock.h"
#include "Core/Workflow/ShortcutLibraryImport.h"
#include "Core/Workflow/ShortcutLibraryMerging.h"
#include "Models/AppLanguage.h"
#include "Models/CustomShortcutProfile.h"
#include "Platform/DataFile.h"
#include "Services/ShortcutLibraryFile.h"
#include "Services/ShortcutLibraryMirror.h"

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
class WorkflowShortcutLibraryStore : public QObject {
    Q_OBJECT
public:
    explicit WorkflowShortcutLibraryStore(const QString& dataFolder, Clock clock = systemClock(),
                                          QObject* parent = nullptr);

    const QList<CustomShortcutProfile>& profiles() const { return m_profiles; }
    QString filePath() const;
    QString iconFolder() const { return m_iconFolder; }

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

private:
    // Takes the library's contents as the list shown; false when they are the ones shown already.
    bool adopt();
    // Makes a change through the owner. `updated` is this store's list with the change, taken as it
    // is when the change was made over the contents shown; otherwise the written contents are read.
    ShortcutLibraryFile::Result change(const ShortcutLibraryFile::Edit& edit,
                                       const QList<CustomShortcutProfile>* updated = nullptr);
    static std::optional<ShortcutLibraryFailure> failureOf(const ShortcutLibraryFile::Result& result);

    std::shared_ptr<ShortcutLibraryFile> m_library;
    QString m_iconFolder;
    QList<CustomShortcutProfile> m_profiles;
    // The owner's version of the contents shown.
    std::optional<quint64> m_version;
    bool m_changing = false;
};
