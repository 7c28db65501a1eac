#pragma once

#include "Core/Clock.h"
#include "Core/Workflow/WorkflowDestinationClassifier.h"
#include "Models/CustomShortcutProfile.h"
#include "Platform/DataFile.h"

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
// One owner for each library file, shared by all who use it while any of them lives. Any thread.
class ShortcutLibraryFile : public QObject {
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

    QString path() const { return m_file.path(); }

signals:
    // The contents changed (sent from the thread that changed them).
    void changed();

private:
    ShortcutLibraryFile(QString path, Clock clock);
    // Reads the file again when it is not the one this owner last read or wrote. Under m_lock.
    // `keepDecoded`: the decoded profiles the reading checks the file with are kept for decoded().
    void refresh(bool keepDecoded);
    // Makes m_profiles again when only the decoded contents are held. Under m_lock.
    void holdProfiles();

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
