#pragma once

#include "Core/Clock.h"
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
    };
    // `shown` and `shownProfiles`: the caller's decoded list with the change, made over the version
    // `shown`; taken as the decoded contents when that is the version the change was made over.
    Result change(const Edit& edit, std::optional<quint64> shown = std::nullopt,
                  const QList<CustomShortcutProfile>* shownProfiles = nullptr);

    // The contents as the library's reader decodes them, and their version; decoded once for each
    // version, on the thread that asks first (the mirroring asks on its worker).
    std::pair<QList<CustomShortcutProfile>, quint64> decoded();

    QString path() const { return m_file.path(); }

signals:
    // The contents changed (sent from the thread that changed them).
    void changed();

private:
    ShortcutLibraryFile(QString path, Clock clock);
    // Reads the file again when it is not the one this owner last read or wrote. Under m_lock.
    // `keepDecoded`: the decoded profiles the reading checks the file with are kept for decoded().
    void refresh(bool keepDecoded);

    std::mutex m_lock;
    DataFile m_file;
    QJsonArray m_profiles;
    quint64 m_version = 0;
    QList<CustomShortcutProfile> m_decoded;
    std::optional<quint64> m_decodedVersion;
    // What told the file this owner last read or wrote from another; empty before the first read.
    std::optional<QByteArray> m_fileState;
};
