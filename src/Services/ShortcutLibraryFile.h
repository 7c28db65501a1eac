#pragma once

#include "Core/Clock.h"
#include "Core/Workflow/WorkflowDestinationClassifier.h"
#include "Models/CustomShortcutProfile.h"
#include "Platform/DataFile.h"

#include <QFuture>
#include <QJsonArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// One version of the library as its reader decodes it, read-only: the library's owner hands the same
// one to every page, sheet and mirroring that shows it, and makes a new one for each change. With
// tens of thousands of mirrored websites each decoded copy is tens of megabytes: nobody keeps one of
// their own. Any thread.
class ShortcutLibraryContents {
public:
    ShortcutLibraryContents(QList<CustomShortcutProfile> profiles, quint64 version)
        : m_profiles(std::move(profiles)), m_version(version)
    {}

    const QList<CustomShortcutProfile>& profiles() const { return m_profiles; }
    // The owner's version these contents are (see ShortcutLibraryFile::Snapshot).
    quint64 version() const { return m_version; }
    // The profiles made ready for classifying commands, made the first time they are asked for and
    // shared from then on by all who hold these contents (only the command builder asks).
    std::shared_ptr<const WorkflowDestinationProfiles> destinations() const;

private:
    const QList<CustomShortcutProfile> m_profiles;
    const quint64 m_version;
    mutable std::mutex m_destinationsLock;
    mutable std::shared_ptr<const WorkflowDestinationProfiles> m_destinations;
};

// The one writer of the user's shortcut library ("shortcut-library.json"). Everything that changes
// the library goes through it: the hot keys page, the command builder, an import of a hot-key
// document and the mirroring of the registered websites (on a worker thread). Changes are made one
// at a time, in the order they come, each to the contents as the change before left them, so that
// none is written over by a writer that read the file before it. The contents are kept as the
// file's own JSON objects: what a writer does not set stays as it was. A change made to the file
// from outside the program is read before the next change is made.
//
// A page's change is made on the library's writer thread (changeInBackground): with tens of thousands
// of mirrored websites encoding and writing the file takes a good part of a second, which the window
// must not wait for. Such changes keep their turn with every other change, and one handed over is
// written even when the page that asked goes meanwhile; quitting waits for it (finishWrites).
//
// One owner for each library file, shared by all who use it while any of them lives. Any thread.
class ShortcutLibraryFile : public QObject, public std::enable_shared_from_this<ShortcutLibraryFile> {
    Q_OBJECT

public:
    // The owner of the library in `dataFolder`; a new one when nobody holds it now. `clock` names
    // an unreadable file kept aside.
    static std::shared_ptr<ShortcutLibraryFile> open(const QString& dataFolder, Clock clock = systemClock());
    ~ShortcutLibraryFile() override;

    struct Snapshot {
        QJsonArray profiles;
        // Grows with every change written and every change found made from outside.
        quint64 version = 0;
    };
    // The library as it is now. An unreadable file gives an empty library (and is kept aside
    // before the first write).
    Snapshot snapshot();

    // Makes the contents `edit` gives for the latest ones and writes them; `edit` gives nothing
    // when it changes nothing, and nothing is written then. `edit` runs with the library locked:
    // every other change waits for it.
    using Edit = std::function<std::optional<QJsonArray>(const Snapshot& latest)>;
    struct Result {
        // The contents after the change (the latest when it changed nothing or its write failed).
        Snapshot latest;
        // The version the edit was made over.
        quint64 editedVersion = 0;
        bool written = false;
        // Why the write failed (the log's text, and for the user); unset otherwise.
        std::optional<QString> error;
        FileProblem problem;
        // The decoded contents after the change, when the caller's list was taken for them.
        std::shared_ptr<const ShortcutLibraryContents> decoded;
    };
    // `shown` and `shownProfiles`: the caller's decoded list with the change, made over the version
    // `shown`; taken as the decoded contents when that is the version the change was made over.
    Result change(const Edit& edit, std::optional<quint64> shown = std::nullopt,
                  const QList<CustomShortcutProfile>* shownProfiles = nullptr);

    // What a page shows of a change it hands over: the decoded contents it made the change over
    // (as this owner handed them out) and its decoded list with the change, whose version is one
    // more. The list is taken as the decoded contents after the change when `over` are still the
    // latest then, so that nobody decodes the file again for it.
    struct Shown {
        std::shared_ptr<const ShortcutLibraryContents> over;
        std::shared_ptr<const ShortcutLibraryContents> with;
    };
    // As change(), made on the writer thread after every change handed over before it; the result
    // comes with the future. The change is made and written whether or not anyone still waits for
    // it. `edit` runs on the writer thread: it must hold what it reads.
    QFuture<Result> changeInBackground(Edit edit, Shown shown);
    // Returns once every change handed to the writer thread so far is written or its write has
    // failed. Runs when the application quits.
    static void finishWrites();

    // The contents as the library's reader decodes them; decoded once for each version, on the
    // thread that asks first (the mirroring asks on its worker), and shared by all who ask.
    std::shared_ptr<const ShortcutLibraryContents> decoded();
    // The version of the contents now, read from the file first when it changed.
    quint64 version();
    // Lets the file's own objects go while the decoded contents say all they say, so that the
    // library is held once, not twice, while a page shows it; they are made again from the decoded
    // contents for the next change or snapshot. Checked once for each version; takes a good part of
    // a second at tens of thousands of profiles: call it on a worker.
    void holdDecodedOnly();
    // Whether the file's own objects are let go now (see holdDecodedOnly).
    bool holdsDecodedOnly();

    QString path() const { return m_file.path(); }

signals:
    // The contents changed (sent from the thread that changed them).
    void changed();

private:
    ShortcutLibraryFile(QString path, Clock clock);
    // Reads the file again when it is not the one this owner last read or wrote. Under m_lock.
    // `keepDecoded`: the decoded profiles the reading checks the file with are kept for decoded().
    void refresh(bool keepDecoded);
    // Makes m_profiles again when only the decoded contents are held; whether it did. Under m_lock.
    bool holdProfiles();
    // Lets m_profiles made again for this same version go once more. Under m_lock.
    void letProfilesGoAgain();
    // Gives the decoded contents after a change made over `editedVersion`, when the caller has
    // them; null otherwise. Under m_lock.
    using DecodedAfter = std::function<std::shared_ptr<const ShortcutLibraryContents>(quint64 editedVersion)>;
    Result write(const Edit& edit, const DecodedAfter& decodedAfter);

    std::mutex m_lock;
    DataFile m_file;
    QJsonArray m_profiles;
    // m_profiles is let go: the decoded contents of m_version stand for it.
    bool m_profilesLetGo = false;
    // The last version holdDecodedOnly() looked at.
    std::optional<quint64> m_standInChecked;
    quint64 m_version = 0;
    // The decoded contents of m_version; null when nobody asked for them since it was read.
    std::shared_ptr<const ShortcutLibraryContents> m_decoded;
    // What told the file this owner last read or wrote from another; empty before the first read.
    std::optional<QByteArray> m_fileState;
};
