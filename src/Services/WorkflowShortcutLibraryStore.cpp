#include "Services/WorkflowShortcutLibraryStore.h"

#include "Core/OwnedThreadPool.h"
#include "Core/QuorlinJson.h"
#include "Core/Workflow/ShortcutLibraryJson.h"
#include "Core/Workflow/WorkflowShortcut.h"
#include "Models/TextTable.h"
#include "Platform/FreedMemory.h"
#include "Platform/RegularFile.h"
#include "Services/StoreLog.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <tuple>

namespace {

using Kind = ShortcutLibraryFailure::Kind;

constexpr TextEntry<Kind> kLibraryFailureTexts[] = {
    {Kind::emptyName, "サービス名を入力してください。", "Enter a service name."},
    {Kind::noValidShortcut, "少なくとも1件、名前と正しいショートカットを入力してください。",
     "Enter at least one row with a name and a valid shortcut."},
    {Kind::invalidIcon, "5MB以下・4096px以下の正しい画像ファイルを選択してください。",
     "Choose a valid image file of at most 5 MB and 4096 px."},
    {Kind::writeFailed, "ショートカットライブラリを保存できませんでした：%1",
     "The shortcut library could not be saved: %1"},
    {Kind::importRefused, "%1", nullptr},
    {Kind::unreadableDocument, "JSONを読み込めませんでした：%1", "The JSON could not be read: %1"},
};

constexpr qint64 kMaximumIconBytes = 5'000'000;
constexpr int kMaximumIconSide = 4096;
// Enough for a 4096 × 4096 image with four bytes a pixel; a file that claims more is refused
// before its pixels are allocated.
constexpr int kIconAllocationLimitMB = 80;

ShortcutLibraryFailure failure(Kind kind, const QString& detail = {})
{
    return {kind, detail, std::nullopt, {}};
}

bool hasValidRow(const CustomShortcutProfile& profile)
{
    for (const CustomShortcutEntry& row : profile.shortcuts) {
        if (!row.title.trimmed().isEmpty() && WorkflowShortcut::parse(row.shortcut, true)) {
            return true;
        }
    }
    return false;
}

QString iconFileName(const QString& profileId)
{
    QString name;
    for (const QChar c : profileId) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                             (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                             c == QLatin1Char('_') || c == QLatin1Char('-');
        name += allowed ? c : QLatin1Char('-');
    }
    return name + QStringLiteral(".png");
}

QString libraryProfileID(const QJsonValue& profile)
{
    return profile.toObject().value(QStringLiteral("id")).toString();
}

// The library with `profile` in the place of the first one with its id, or added at the end.
QJsonArray libraryWithProfile(QJsonArray profiles, const CustomShortcutProfile& profile)
{
    const QJsonValue encoded = ShortcutLibraryJson::encode({profile}).first();
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        if (libraryProfileID(profiles.at(i)) == profile.id) {
            profiles.replace(i, encoded);
            return profiles;
        }
    }
    profiles.append(encoded);
    return profiles;
}

// `profiles` with `profile` in the place of the first one with its id, or added at the end.
void withProfile(QList<CustomShortcutProfile>& profiles, const CustomShortcutProfile& profile)
{
    const auto found =
        std::find_if(profiles.begin(), profiles.end(),
                     [&](const CustomShortcutProfile& stored) { return stored.id == profile.id; });
    if (found != profiles.end()) {
        *found = profile;
    } else {
        profiles.append(profile);
    }
}

// One worker reads the library for every page that shows it, one reading after another: a reading
// asked for while another runs finds the contents it decoded.
QThreadPool* shortcutLibraryReadingPool()
{
    static OwnedThreadPool pool(1);
    return pool.pool();
}

// Copies a page's list ahead of a change, at once: not behind a reading, or the check after it,
// which take seconds at tens of thousands of services.
QThreadPool* spareCopyPool()
{
    static OwnedThreadPool pool(1);
    return pool.pool();
}

// After the library was read or changed: its owner holds it once, decoded, when that says all the
// file says, and what the work freed goes back to the system. On the reading worker, after what
// the page waits for.
void holdLibraryOnce(const std::shared_ptr<ShortcutLibraryFile>& library)
{
    shortcutLibraryReadingPool()->start([library] {
        library->holdDecodedOnly();
        FreedMemory::giveBackSoon();
    });
}

} // namespace

QString ShortcutLibraryFailure::description(AppLanguage language) const
{
    if (kind == Kind::importRefused && importError) {
        return importError->description(language);
    }
    if (kind == Kind::unreadableDocument && problem.isSet()) {
        return problem.text(language);
    }
    // A write's problem in the interface's words; the detail (the log's) otherwise.
    return tableText(kLibraryFailureTexts, kind, language,
                     {problem.isSet() ? problem.text(language) : detail});
}

WorkflowShortcutLibraryStore::WorkflowShortcutLibraryStore(const QString& dataFolder, Clock clock,
                                                           QObject* parent, Reading reading,
                                                           Classifying classifying, Writing writing)
    : QObject(parent), m_library(ShortcutLibraryFile::open(dataFolder, std::move(clock))),
      m_iconFolder(QDir(dataFolder).filePath(QStringLiteral("Hotkey Icons"))), m_reading(reading),
      m_classifying(classifying), m_writing(writing)
{
    connect(&m_read, &QFutureWatcher<Read>::finished, this, [this] {
        if (takeRead(false)) {
            emit profilesChanged();
        }
    });
    if (m_writing == Writing::inBackground) {
        connect(this, &WorkflowShortcutLibraryStore::profilesChanged, this,
                &WorkflowShortcutLibraryStore::listShownChanged);
        connect(&m_spareMaking, &QFutureWatcherBase::finished, this,
                &WorkflowShortcutLibraryStore::takeSpareList);
    }
    if (m_reading == Reading::inBackground) {
        readInBackground();
    } else {
        adopt();
    }
    // Another writer changed the library (the other page, the mirroring of the websites): shown here
    // too. From a worker thread this comes queued.
    connect(m_library.get(), &ShortcutLibraryFile::changed, this, [this] {
        if (m_changing) {
            return;
        }
        if (m_writes > 0) {
            // This store's own write, or another writer's: told apart once the writes are done.
            m_stale = true;
            return;
        }
        showLatest();
    });
}

void WorkflowShortcutLibraryStore::showLatest()
{
    if (m_reading == Reading::inBackground) {
        readInBackground();
    } else if (adopt()) {
        emit profilesChanged();
    }
}

const QList<CustomShortcutProfile>& WorkflowShortcutLibraryStore::profiles() const
{
    static const QList<CustomShortcutProfile> none;
    return m_contents ? m_contents->profiles() : none;
}

std::shared_ptr<const WorkflowDestinationProfiles> WorkflowShortcutLibraryStore::destinationIndex() const
{
    if (!m_contents) {
        static const auto none = std::make_shared<const WorkflowDestinationProfiles>();
        return none;
    }
    return m_contents->destinations();
}

void WorkflowShortcutLibraryStore::showUnwritten(QList<CustomShortcutProfile> profiles)
{
    m_contents = std::make_shared<const ShortcutLibraryContents>(std::move(profiles), m_version.value_or(0));
}

void WorkflowShortcutLibraryStore::readInBackground()
{
    m_readPending = true;
    m_read.setFuture(
        QtConcurrent::run(shortcutLibraryReadingPool(), [library = m_library, classifying = m_classifying] {
            Read read{library->decoded()};
            if (classifying == Classifying::whenRead) {
                read.contents->destinations();
            }
            return read;
        }));
    holdLibraryOnce(m_library);
}

bool WorkflowShortcutLibraryStore::takeRead(bool wait)
{
    if (!m_readPending) {
        return false;
    }
    if (wait) {
        m_read.waitForFinished();
    }
    if (!m_read.isFinished()) {
        return false;
    }
    m_readPending = false;
    if (m_writes > 0 && isLoaded()) {
        // Read before the changes being written: read again once they are.
        m_stale = true;
        return false;
    }
    Read read = m_read.result();
    if (m_version && *m_version >= read.contents->version()) {
        // This store's own change, made meanwhile, is as new.
        return false;
    }
    if (!m_early.isEmpty()) {
        // Services saved before the library came in, written or being written: shown over it (a
        // reading made after their write holds them already), the list made on the worker too.
        m_readPending = true;
        m_read.setFuture(QtConcurrent::run(shortcutLibraryReadingPool(),
                                           [read = std::move(read), early = std::exchange(m_early, {})] {
                                               QList<CustomShortcutProfile> shown = read.contents->profiles();
                                               for (const CustomShortcutProfile& profile : early) {
                                                   withProfile(shown, profile);
                                               }
                                               return Read{std::make_shared<const ShortcutLibraryContents>(
                                                   std::move(shown), read.contents->version())};
                                           }));
        return false;
    }
    m_version = read.contents->version();
    m_contents = std::move(read.contents);
    return true;
}

void WorkflowShortcutLibraryStore::prepareChange()
{
    // A change written in the background is made over the list shown once there is one: a reading
    // under way now may wait for the writer thread, and the list is read again after the change.
    if (m_writing == Writing::atOnce || !isLoaded()) {
        finishReading();
    }
}

void WorkflowShortcutLibraryStore::finishReading()
{
    bool taken = false;
    while (m_readPending) {
        taken = takeRead(true) || taken;
    }
    if (taken) {
        emit profilesChanged();
    }
}

QList<CustomShortcutProfile> WorkflowShortcutLibraryStore::listToChange()
{
    if (m_spareSource && m_spareSource == m_contents) {
        // Being copied now (or copied, and not yet taken), a matter of milliseconds: a second copy
        // made beside it would contend with it for every service's counts and take many times as
        // long.
        m_spareMaking.waitForFinished();
        takeSpareList();
    }
    if (m_spare && m_spareOf == m_contents) {
        m_spareOf.reset();
        return *std::exchange(m_spare, std::nullopt);
    }
    return profiles();
}

void WorkflowShortcutLibraryStore::expectChange()
{
    if (m_writing != Writing::inBackground) {
        return;
    }
    if (m_contents && (m_spareOf == m_contents || m_spareSource == m_contents)) {
        m_spareWanted = false; // made, or being made
        return;
    }
    if (!m_contents || m_spareSource) {
        // Made once the list comes, or once the copy of an older one under way is in.
        m_spareWanted = true;
        return;
    }
    m_spareWanted = false;
    dropOutdatedSpare();
    m_spareSource = m_contents;
    m_spareMaking.setFuture(QtConcurrent::run(spareCopyPool(), [source = m_contents] {
        QList<CustomShortcutProfile> copy = source->profiles();
        copy.detach(); // made unshared here, not by the save that changes it
        return copy;
    }));
}

void WorkflowShortcutLibraryStore::takeSpareList()
{
    if (!m_spareMaking.future().isValid()) {
        return; // taken already, by a change that waited for it
    }
    // Taken out of the future, which would otherwise share it and make the next change copy it.
    QList<CustomShortcutProfile> copy = m_spareMaking.future().takeResult();
    if (std::exchange(m_spareSource, nullptr) == m_contents) {
        m_spare = std::move(copy);
        m_spareOf = m_contents;
    } else if (m_spareWanted) {
        expectChange();
    }
}

void WorkflowShortcutLibraryStore::dropOutdatedSpare()
{
    if (m_spareOf != m_contents) {
        m_spare.reset();
        m_spareOf.reset();
    }
}

void WorkflowShortcutLibraryStore::listShownChanged()
{
    dropOutdatedSpare();
    if (m_spareWanted) {
        expectChange();
    }
}

QString WorkflowShortcutLibraryStore::filePath() const
{
    return m_library->path();
}

bool WorkflowShortcutLibraryStore::adopt()
{
    if (m_version && *m_version == m_library->version()) {
        return false;
    }
    m_contents = m_library->decoded();
    m_version = m_contents->version();
    return true;
}

ShortcutLibraryFile::Result WorkflowShortcutLibraryStore::change(const ShortcutLibraryFile::Edit& edit,
                                                                 const QList<CustomShortcutProfile>* updated)
{
    m_changing = true;
    ShortcutLibraryFile::Result result = m_library->change(edit, m_version, updated);
    m_changing = false;
    if (result.written && updated && m_version && *m_version == result.editedVersion) {
        // Made over the contents this store shows: the list it made is the one written, and the
        // owner hands it out from now on.
        m_contents = result.decoded
                         ? result.decoded
                         : std::make_shared<const ShortcutLibraryContents>(*updated, result.latest.version);
        m_version = result.latest.version;
    } else {
        adopt();
    }
    if (result.written) {
        holdLibraryOnce(m_library);
    }
    if (result.error) {
        StoreLog::persistFailed(QStringLiteral("shortcut library"), *result.error);
    }
    return result;
}

void WorkflowShortcutLibraryStore::changeInBackground(Change change, ShortcutLibraryFile::Edit edit,
                                                      QList<CustomShortcutProfile> updated)
{
    // Shown at once; the owner takes this list as the library's when nothing came between.
    ShortcutLibraryFile::Shown shown;
    shown.over = m_contents;
    shown.with = std::make_shared<const ShortcutLibraryContents>(std::move(updated),
                                                                 m_contents ? m_contents->version() + 1 : 1);
    m_contents = shown.with;
    m_version = shown.with->version();
    handOver(change, std::move(edit), std::move(shown));
}

void WorkflowShortcutLibraryStore::handOver(Change change, ShortcutLibraryFile::Edit edit,
                                            ShortcutLibraryFile::Shown shown)
{
    ++m_writes;
    auto* watcher = new QFutureWatcher<ShortcutLibraryFile::Result>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, change] {
        watcher->deleteLater();
        backgroundWriteEnded(change, watcher->result());
    });
    watcher->setFuture(m_library->changeInBackground(std::move(edit), std::move(shown)));
}

void WorkflowShortcutLibraryStore::backgroundWriteEnded(Change change,
                                                        const ShortcutLibraryFile::Result& result)
{
    --m_writes;
    if (result.written) {
        holdLibraryOnce(m_library);
    }
    if (auto failed = failureOf(result)) {
        StoreLog::persistFailed(QStringLiteral("shortcut library"), *result.error);
        emit writeFailed(change, *failed);
    }
    if (m_writes > 0) {
        return; // the last change's end says what is shown
    }
    const bool stale = std::exchange(m_stale, false);
    if (!isLoaded()) {
        // The first reading, still to come, shows the library with what was saved before it; read
        // again when the library changed otherwise meanwhile.
        if (stale) {
            readInBackground();
        }
        return;
    }
    if (result.decoded && result.decoded == m_contents) {
        // Written as shown, nothing between: the list shown is the library's.
        m_version = result.latest.version;
        return;
    }
    if (result.error) {
        // The change stays on view, so that saving again tries again; the next version of the
        // library, whoever makes it, replaces it.
        m_version = result.latest.version;
        return;
    }
    if (stale || result.written) {
        // What was written is not the list shown (another writer came between): shown as it is now,
        // whatever its version.
        m_version = 0;
        showLatest();
    }
}

std::optional<ShortcutLibraryFailure>
WorkflowShortcutLibraryStore::failureOf(const ShortcutLibraryFile::Result& result)
{
    if (!result.error) {
        return std::nullopt;
    }
    return ShortcutLibraryFailure{Kind::writeFailed, *result.error, std::nullopt, result.problem};
}

std::optional<ShortcutLibraryFailure>
WorkflowShortcutLibraryStore::upsert(const CustomShortcutProfile& profile)
{
    if (profile.name.trimmed().isEmpty()) {
        return failure(Kind::emptyName);
    }
    if (!hasValidRow(profile)) {
        return failure(Kind::noValidShortcut);
    }
    const auto edit = [profile](const ShortcutLibraryFile::Snapshot& latest) {
        return std::optional<QJsonArray>(libraryWithProfile(latest.profiles, profile));
    };
    if (m_writing == Writing::inBackground && !isLoaded()) {
        // Saved before the library is in (a service begun as the page opened): written in turn at
        // once, and shown over the library when it comes, rather than waiting here for it.
        m_early.append(profile);
        handOver(Change::saving, edit, {});
        return std::nullopt;
    }
    prepareChange();
    QList<CustomShortcutProfile> updated = listToChange();
    withProfile(updated, profile);
    if (m_writing == Writing::inBackground) {
        changeInBackground(Change::saving, edit, std::move(updated));
        emit profilesChanged();
        return std::nullopt;
    }
    const ShortcutLibraryFile::Result result = change(edit, &updated);
    if (auto failed = failureOf(result)) {
        return failed;
    }
    emit profilesChanged();
    return std::nullopt;
}

void WorkflowShortcutLibraryStore::removeProfile(const QString& id)
{
    prepareChange();
    if (std::none_of(profiles().begin(), profiles().end(),
                     [&](const CustomShortcutProfile& profile) { return profile.id == id; })) {
        return;
    }
    QList<CustomShortcutProfile> updated = listToChange();
    if (updated.removeIf([&](const CustomShortcutProfile& profile) { return profile.id == id; }) == 0) {
        return;
    }
    const auto edit = [id](const ShortcutLibraryFile::Snapshot& latest) {
        QJsonArray profiles = latest.profiles;
        for (qsizetype i = profiles.size() - 1; i >= 0; --i) {
            if (libraryProfileID(profiles.at(i)) == id) {
                profiles.removeAt(i);
            }
        }
        return std::optional<QJsonArray>(profiles);
    };
    if (m_writing == Writing::inBackground) {
        changeInBackground(Change::removing, edit, std::move(updated));
        emit profilesChanged();
        return;
    }
    const ShortcutLibraryFile::Result result = change(edit, &updated);
    if (result.error) {
        // Logged; the removal stays on view.
        showUnwritten(std::move(updated));
    }
    emit profilesChanged();
}

std::variant<QString, ShortcutLibraryFailure>
WorkflowShortcutLibraryStore::saveCustomIcon(const QString& sourcePath, const QString& profileId)
{
    const RegularFile::Result read = RegularFile::read(sourcePath, kMaximumIconBytes);
    if (!read.ok() || read.bytes.isEmpty()) {
        return failure(Kind::invalidIcon);
    }
    QBuffer buffer;
    buffer.setData(read.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kIconAllocationLimitMB);
    const QSize declared = reader.size();
    if (declared.isValid() && (declared.width() > kMaximumIconSide || declared.height() > kMaximumIconSide)) {
        return failure(Kind::invalidIcon);
    }
    const QImage image = reader.read();
    if (image.isNull() || image.width() < 1 || image.height() < 1 || image.width() > kMaximumIconSide ||
        image.height() > kMaximumIconSide) {
        return failure(Kind::invalidIcon);
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG")) {
        return failure(Kind::invalidIcon);
    }
    const QString path = QDir(m_iconFolder).filePath(iconFileName(profileId));
    DataFile file(path);
    QString error;
    if (!file.write(png, &error)) {
        return ShortcutLibraryFailure{Kind::writeFailed, error, std::nullopt, file.writeProblem()};
    }
    return path;
}

std::optional<CustomShortcutProfile>
WorkflowShortcutLibraryStore::additionalProfile(const WorkflowShortcutProfile& builtIn) const
{
    return ShortcutLibraryMerging::additionalProfile(profiles(), builtIn);
}

QList<CustomShortcutEntry>
WorkflowShortcutLibraryStore::editableShortcuts(const WorkflowShortcutProfile& builtIn) const
{
    return ShortcutLibraryMerging::editableShortcuts(profiles(), builtIn);
}

WorkflowShortcutProfile
WorkflowShortcutLibraryStore::effectiveProfile(const WorkflowShortcutProfile& builtIn) const
{
    return ShortcutLibraryMerging::effectiveProfile(profiles(), builtIn);
}

std::optional<ShortcutLibraryFailure>
WorkflowShortcutLibraryStore::saveEditableShortcuts(const QList<CustomShortcutEntry>& rows,
                                                    const WorkflowShortcutProfile& builtIn,
                                                    const std::optional<QString>& applicationPath)
{
    prepareChange();
    return upsert(ShortcutLibraryMerging::extensionToSave(profiles(), rows, builtIn, applicationPath));
}

QList<WorkflowShortcutProfile> WorkflowShortcutLibraryStore::matching(WorkflowStep::Kind kind,
                                                                      const QString& value) const
{
    return ShortcutLibraryMerging::matching(profiles(), kind, value);
}

QList<WorkflowShortcutProfile>
WorkflowShortcutLibraryStore::matchingIncludingCatalog(WorkflowStep::Kind kind, const QString& value) const
{
    return ShortcutLibraryMerging::matchingIncludingCatalog(profiles(), kind, value);
}

QList<WorkflowShortcutProfile> WorkflowShortcutLibraryStore::destinationProfiles() const
{
    return ShortcutLibraryMerging::destinationProfiles(profiles());
}

void WorkflowShortcutLibraryStore::synchronizeWebsiteProfiles(
    const QList<RegisteredWebsite>& websites, const ShortcutLibraryMirror::IconLocation& iconLocation)
{
    finishReading();
    // One mirror rule for the whole program: the window's mirror and this store share it.
    QJsonArray mirrored;
    const ShortcutLibraryFile::Result result = change([&](const ShortcutLibraryFile::Snapshot& latest) {
        mirrored = ShortcutLibraryMirror::mirrored(latest.profiles, websites, iconLocation);
        return std::optional<QJsonArray>(mirrored);
    });
    if (result.error) {
        // Logged; the mirrors stay on view.
        try {
            showUnwritten(ShortcutLibraryJson::decode(mirrored));
        } catch (const JsonReadError&) {
        }
    }
    emit profilesChanged();
}

std::variant<ShortcutLibraryImportResult, ShortcutLibraryFailure>
WorkflowShortcutLibraryStore::importDocument(const ShortcutLibraryImportDocument& document)
{
    const auto validated = document.validatedProfiles();
    if (const auto* error = std::get_if<ShortcutLibraryImportError>(&validated)) {
        return ShortcutLibraryFailure{Kind::importRefused, {}, *error, {}};
    }
    prepareChange();
    const QList<CustomShortcutProfile>& imported = std::get<QList<CustomShortcutProfile>>(validated);
    if (m_writing == Writing::inBackground) {
        // Shown and counted over the list shown; merged again into the library as it is when the
        // import is written, not as this store last saw it.
        ShortcutLibraryImportResult result;
        QList<CustomShortcutProfile> merged =
            ShortcutLibraryMerging::mergingImport(profiles(), imported, result);
        changeInBackground(
            Change::importing,
            [imported, shown = merged](const ShortcutLibraryFile::Snapshot& latest) {
                QList<CustomShortcutProfile> current;
                try {
                    current = ShortcutLibraryJson::decode(latest.profiles);
                } catch (const JsonReadError&) {
                    return std::optional<QJsonArray>(ShortcutLibraryJson::encode(shown));
                }
                ShortcutLibraryImportResult counted;
                return std::optional<QJsonArray>(ShortcutLibraryJson::encode(
                    ShortcutLibraryMerging::mergingImport(current, imported, counted)));
            },
            std::move(merged));
        emit profilesChanged();
        return result;
    }
    // Merged into the library as it is when the import is written, not as this store last saw it.
    ShortcutLibraryImportResult result;
    const ShortcutLibraryFile::Result written = change([&](const ShortcutLibraryFile::Snapshot& latest) {
        result = {};
        QList<CustomShortcutProfile> current;
        try {
            current = ShortcutLibraryJson::decode(latest.profiles);
        } catch (const JsonReadError&) {
            current = profiles();
        }
        return std::optional<QJsonArray>(
            ShortcutLibraryJson::encode(ShortcutLibraryMerging::mergingImport(current, imported, result)));
    });
    if (auto failed = failureOf(written)) {
        return *failed;
    }
    emit profilesChanged();
    return result;
}

std::variant<ShortcutLibraryImportResult, ShortcutLibraryFailure>
WorkflowShortcutLibraryStore::importFile(const QString& path)
{
    const RegularFile::Result read = RegularFile::read(path, ShortcutLibraryImportDocument::maximumFileSize);
    if (read.status == RegularFile::Status::tooLarge) {
        return ShortcutLibraryFailure{
            Kind::importRefused,
            {},
            ShortcutLibraryImportError{ShortcutLibraryImportError::Kind::fileTooLarge, {}, {}},
            {}};
    }
    if (!read.ok()) {
        return ShortcutLibraryFailure{Kind::unreadableDocument, read.error, std::nullopt, read.problem};
    }
    try {
        return importDocument(ShortcutLibraryImportDocument::decode(read.bytes));
    } catch (const JsonReadError& error) {
        return ShortcutLibraryFailure{Kind::unreadableDocument, error.message(), std::nullopt,
                                      error.problem(path)};
    }
}

QByteArray WorkflowShortcutLibraryStore::templateBytes()
{
    return QuorlinJson::encode(ShortcutLibraryImportDocument::templateDocument().encode());
}
