#include "Services/ShortcutLibraryFile.h"

#include "Core/OwnedThreadPool.h"
#include "Core/Workflow/ShortcutLibraryJson.h"
#include "Core/Workflow/ShortcutLibraryMerging.h"
#include "Platform/FreedMemory.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>

namespace {

// What tells one version of the file from another: every write replaces the file (a new inode) and
// sets its time to the nanosecond. Empty when nothing is there.
QByteArray shortcutLibraryFileState(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return {};
    }
    return QByteArray::number(quint64(status.st_ino)) + ':' + QByteArray::number(qint64(status.st_size)) +
           ':' + QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(status.st_mtim.tv_nsec));
}

std::mutex& shortcutLibraryOwnersLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, std::weak_ptr<ShortcutLibraryFile>>& shortcutLibraryOwners()
{
    static QHash<QString, std::weak_ptr<ShortcutLibraryFile>> owners;
    return owners;
}

// The one thread that writes the changes pages hand over, for every library, in the order they come.
// Whatever is still waiting when the program ends is written first: at quit (both ways of quitting
// leave the event loop, which announces it before any window or store is taken down), and when the
// thread itself goes at the program's very end.
struct ShortcutLibraryWriter {
    OwnedThreadPool thread{1};
    ShortcutLibraryWriter()
    {
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QObject::connect(application, &QCoreApplication::aboutToQuit, application,
                             &ShortcutLibraryFile::finishWrites);
        }
    }
    ~ShortcutLibraryWriter() { thread.pool()->waitForDone(); }
};

QThreadPool* shortcutLibraryWriter()
{
    static ShortcutLibraryWriter writer;
    return writer.thread.pool();
}

} // namespace

std::shared_ptr<const WorkflowDestinationProfiles> ShortcutLibraryContents::destinations() const
{
    const std::lock_guard lock(m_destinationsLock);
    if (!m_destinations) {
        // Made from these very profiles as they are asked for: not a second list of tens of
        // thousands of profiles held beside them.
        m_destinations = std::make_shared<const WorkflowDestinationProfiles>(
            m_profiles.size(), [profiles = m_profiles](qsizetype i) {
                return ShortcutLibraryMerging::catalogProfile(profiles[i]);
            });
    }
    return m_destinations;
}

std::shared_ptr<ShortcutLibraryFile> ShortcutLibraryFile::open(const QString& dataFolder, Clock clock)
{
    const QString path =
        QDir::cleanPath(QDir(dataFolder).absoluteFilePath(QStringLiteral("shortcut-library.json")));
    const std::lock_guard lock(shortcutLibraryOwnersLock());
    auto& owners = shortcutLibraryOwners();
    if (std::shared_ptr<ShortcutLibraryFile> owner = owners.value(path).lock()) {
        return owner;
    }
    std::shared_ptr<ShortcutLibraryFile> owner(new ShortcutLibraryFile(path, std::move(clock)));
    owners.insert(path, owner);
    return owner;
}

ShortcutLibraryFile::ShortcutLibraryFile(QString path, Clock clock)
    : m_file(std::move(path), std::move(clock))
{}

ShortcutLibraryFile::~ShortcutLibraryFile()
{
    const std::lock_guard lock(shortcutLibraryOwnersLock());
    auto& owners = shortcutLibraryOwners();
    // A new owner of the same file may be there already (made once this one was let go).
    const auto found = owners.constFind(m_file.path());
    if (found != owners.constEnd() && found->expired()) {
        owners.erase(found);
    }
}

void ShortcutLibraryFile::refresh(bool keepDecoded)
{
    const QByteArray state = shortcutLibraryFileState(m_file.path());
    if (m_fileState && *m_fileState == state) {
        return;
    }
    const bool firstRead = !m_fileState;
    m_fileState = state;
    struct stat status {};
    const bool regular =
        ::stat(QFile::encodeName(m_file.path()).constData(), &status) == 0 && S_ISREG(status.st_mode);
    if (!firstRead && !regular) {
        // Gone, or something else in its place: the contents stay, and the next write makes the
        // file again or fails, as a write over the file the program read would.
        return;
    }
    // Read as the library's own reader reads it: a file it cannot take is kept aside before the
    // next write, never written over, whoever writes next. What that check decoded is kept: at
    // tens of thousands of mirrored websites a decoding takes a good part of a second.
    QList<CustomShortcutProfile> decoded;
    const auto profiles = m_file.readJson<QJsonArray>([&decoded](const QJsonValue& value) {
        decoded = ShortcutLibraryJson::decode(value);
        return value.toArray();
    });
    if (profiles || firstRead) {
        m_profiles = profiles.value_or(QJsonArray());
        m_profilesLetGo = false;
        ++m_version;
        if (keepDecoded) {
            m_decoded = std::make_shared<const ShortcutLibraryContents>(std::move(decoded), m_version);
        } else {
            // Nobody here shows the profiles (the mirroring of the websites works on the file's
            // own objects): with tens of thousands of them a second copy of the library would be
            // held for nothing. They are decoded again if a page asks.
            m_decoded.reset();
        }
    }
    // A file made unreadable from outside during the run: the contents the program had stay.
}

bool ShortcutLibraryFile::holdProfiles()
{
    if (!m_profilesLetGo) {
        return false;
    }
    m_profiles = ShortcutLibraryJson::encode(m_decoded->profiles());
    m_profilesLetGo = false;
    return true;
}

void ShortcutLibraryFile::letProfilesGoAgain()
{
    // The decoded contents of this version were found to stand for them already.
    m_profiles = QJsonArray();
    m_profilesLetGo = true;
}

bool ShortcutLibraryFile::holdsDecodedOnly()
{
    const std::lock_guard lock(m_lock);
    return m_profilesLetGo;
}

ShortcutLibraryFile::Snapshot ShortcutLibraryFile::snapshot()
{
    const std::lock_guard lock(m_lock);
    refresh(m_decoded != nullptr);
    if (holdProfiles()) {
        // Made for the caller, who holds them while it needs them.
        Snapshot made{m_profiles, m_version};
        letProfilesGoAgain();
        return made;
    }
    return {m_profiles, m_version};
}

quint64 ShortcutLibraryFile::version()
{
    const std::lock_guard lock(m_lock);
    refresh(m_decoded != nullptr);
    return m_version;
}

void ShortcutLibraryFile::holdDecodedOnly()
{
    const std::lock_guard lock(m_lock);
    refresh(m_decoded != nullptr);
    if (m_profilesLetGo || !m_decoded || m_decoded->version() != m_version || m_standInChecked == m_version) {
        return;
    }
    m_standInChecked = m_version;
    // Only when the decoded contents give back every object as the file has it: a key or a value
    // the reader does not take (a newer program's, one written by hand) stays in the file. Compared
    // one object at a time: a whole second copy made for the comparison would be the very memory
    // this saves.
    const QList<CustomShortcutProfile>& decoded = m_decoded->profiles();
    if (decoded.size() != m_profiles.size()) {
        return;
    }
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        if (QJsonValue(ShortcutLibraryJson::encodeProfile(decoded.at(i))) != m_profiles.at(i)) {
            return;
        }
    }
    m_profiles = QJsonArray();
    m_profilesLetGo = true;
}

std::shared_ptr<const ShortcutLibraryContents> ShortcutLibraryFile::decoded()
{
    const std::lock_guard lock(m_lock);
    refresh(true);
    if (!m_decoded || m_decoded->version() != m_version) {
        // Not let go: the decoded contents of this version would be here.
        QList<CustomShortcutProfile> profiles;
        try {
            profiles = ShortcutLibraryJson::decode(m_profiles);
        } catch (const JsonReadError& error) {
            // Read with this same reader, and written only as it writes: nothing held fails here.
            qWarning().noquote()
                << QStringLiteral("Quorlin: unable to read the shortcut library: %1").arg(error.message());
        }
        m_decoded = std::make_shared<const ShortcutLibraryContents>(std::move(profiles), m_version);
    }
    return m_decoded;
}

ShortcutLibraryFile::Result ShortcutLibraryFile::change(const Edit& edit, std::optional<quint64> shown,
                                                        const QList<CustomShortcutProfile>* shownProfiles)
{
    return write(edit, [&](quint64 editedVersion) -> std::shared_ptr<const ShortcutLibraryContents> {
        if (!shownProfiles || shown != editedVersion) {
            return nullptr;
        }
        return std::make_shared<const ShortcutLibraryContents>(*shownProfiles, editedVersion + 1);
    });
}

QFuture<ShortcutLibraryFile::Result> ShortcutLibraryFile::changeInBackground(Edit edit, Shown shown)
{
    // The owner lives on with the change: the page that asked may go before it is written.
    return QtConcurrent::run(shortcutLibraryWriter(), [owner = shared_from_this(), edit = std::move(edit),
                                                       shown = std::move(shown)] {
        Result result = owner->write(edit, [&](quint64 editedVersion) {
            // Under the lock: the page's list is the library's only when what it was made over
            // is still the latest, as this owner decoded it.
            const bool latest = shown.over && shown.with && owner->m_decoded == shown.over &&
                                shown.over->version() == editedVersion &&
                                shown.with->version() == editedVersion + 1;
            return latest ? shown.with : nullptr;
        });
        // The file's bytes, made and freed on this thread, whose heap would keep them resident.
        FreedMemory::giveBackSoon();
        return result;
    });
}

void ShortcutLibraryFile::finishWrites()
{
    shortcutLibraryWriter()->waitForDone();
}

ShortcutLibraryFile::Result ShortcutLibraryFile::write(const Edit& edit, const DecodedAfter& decodedAfter)
{
    Result result;
    {
        const std::lock_guard lock(m_lock);
        refresh(m_decoded != nullptr);
        // Made again for the edit when only the decoded contents were held; let go again when the
        // version stays (nothing changed, or the write failed), as nothing would check them anew.
        const bool madeForTheEdit = holdProfiles();
        result.editedVersion = m_version;
        result.latest = {m_profiles, m_version};
        std::optional<QJsonArray> updated = edit(result.latest);
        if (!updated || *updated == m_profiles) {
            if (madeForTheEdit) {
                letProfilesGoAgain();
            }
            return result;
        }
        QString error;
        if (!m_file.writeJson(*updated, &error)) {
            result.error = error;
            result.problem = m_file.writeProblem();
            if (madeForTheEdit) {
                letProfilesGoAgain();
            }
            return result;
        }
        std::shared_ptr<const ShortcutLibraryContents> decoded = decodedAfter(m_version);
        m_profiles = std::move(*updated);
        m_fileState = shortcutLibraryFileState(m_file.path());
        ++m_version;
        if (decoded) {
            m_decoded = std::move(decoded);
            result.decoded = m_decoded;
        }
        result.latest = {m_profiles, m_version};
        result.written = true;
    }
    emit changed();
    return result;
}
