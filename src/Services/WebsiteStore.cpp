#include "Services/WebsiteStore.h"

#include "Platform/BackgroundPriority.h"
#include "Platform/FreedMemory.h"

#include "Core/AliasPolicy.h"
#include "Core/Graphemes.h"
#include "Core/Identifiers.h"
#include "Core/LauncherTagPolicy.h"
#include "Core/QuorlinJson.h"
#include "Core/TextFold.h"
#include "Core/WebAddressRule.h"
#include "Core/WebsiteJson.h"
#include "Services/StoreLog.h"
#include "Services/WebsiteBulkImport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <numeric>
#include <utility>

namespace {

std::atomic<qint64> websiteStoreBackgroundReadBytes{WebsiteStore::kBackgroundReadBytes};
std::atomic<bool> websiteStoreBackgroundReadHeld{false};

// What names a copy of the list a restore replaced: "websites.json.replaced-…".
const QString kReplacedMark = QStringLiteral("replaced");

QString besideFile(const QString& filePath, const QString& name)
{
    return QFileInfo(filePath).absoluteDir().filePath(name);
}

QString folded(const QString& text)
{
    return TextFold::foldKeepingWidth(text);
}

// `websites` with `website` in the place of the site with its id, or added at the end; the site it
// replaced is added to `replaced`.
QList<RegisteredWebsite> upserted(QList<RegisteredWebsite> websites, const RegisteredWebsite& website,
                                  QList<RegisteredWebsite>& replaced)
{
    const auto existing = std::find_if(websites.begin(), websites.end(), [&](const RegisteredWebsite& entry) {
        return entry.id == website.id;
    });
    if (existing != websites.end()) {
        replaced.append(*existing);
        *existing = website;
    } else {
        websites.append(website);
    }
    return websites;
}

// Each entry with `id` leaves by an erase of its own: the sites after it move down as bytes, where a
// remove-if would assign every one of them in turn (tens of milliseconds at 50,000 sites).
QList<RegisteredWebsite> without(QList<RegisteredWebsite> websites, const QUuid& id,
                                 QList<RegisteredWebsite>& removed)
{
    const auto hasID = [&id](const RegisteredWebsite& entry) { return entry.id == id; };
    qsizetype at = std::find_if(websites.cbegin(), websites.cend(), hasID) - websites.cbegin();
    while (at < websites.size()) {
        removed.append(std::move(websites[at]));
        websites.removeAt(at);
        at = std::find_if(websites.cbegin() + at, websites.cend(), hasID) - websites.cbegin();
    }
    return websites;
}

} // namespace

// A read that waits for its start, shared by the store and its reading thread.
struct WebsiteStore::ReadGate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;

    void let()
    {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
};

WebsiteStore::WebsiteStore(const QString& filePath, const QString& rulesFilePath,
                           const QString& iconsDirectory, Clock clock, QObject* parent)
    : QObject(parent), m_file(filePath, clock),
      m_rulesFile(rulesFilePath.isEmpty() ? besideFile(filePath, QStringLiteral("website-icon-rules.json"))
                                          : rulesFilePath,
                  clock),
      m_iconsDirectory(iconsDirectory.isEmpty() ? besideFile(filePath, QStringLiteral("WebsiteIcons"))
                                                : iconsDirectory),
      m_clock(std::move(clock))
{
    m_writer.setMaxThreadCount(1);
    m_spareMaker.setMaxThreadCount(1);
    m_reader.setMaxThreadCount(1);
    // Both ways of quitting leave the event loop, which announces it here before anything is taken down.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, &WebsiteStore::finishWrites);
    }
    loadRules();
    const auto lookUpRules = [this] { m_iconLookup = WebsiteIconLookup(m_iconsDirectory, m_iconRules); };
    lookUpRules();
    connect(this, &WebsiteStore::iconRulesChanged, this, lookUpRules);
    // Every change of the list, however made, leaves a spare copy of it on the way.
    connect(this, &WebsiteStore::websitesChanged, this, &WebsiteStore::prepareSpareList);
    load();
}

WebsiteStore::~WebsiteStore()
{
    // The reading thread reads into this store's file.
    if (m_reading) {
        letBackgroundReadStart();
        m_reading->waitForFinished();
    }
    for (WebsiteBulkImport* import : findChildren<WebsiteBulkImport*>(Qt::FindDirectChildrenOnly)) {
        // Whoever watched it may be gone already; only the file matters now.
        import->blockSignals(true);
        import->finishNow();
    }
    finishWrites();
    m_spareMaker.waitForDone();
}

void WebsiteStore::finishWrites()
{
    m_writer.waitForDone();
    // Told here, not by the event loop: at quit it runs no more, and whoever waits to hear that a
    // change is on disk (to delete the picture it replaced) would never hear it.
    deliverEndedWrites();
}

FileProblem WebsiteStore::unreadableFile() const
{
    awaitList();
    return m_file.isMarkedUnreadable() ? m_file.readProblem() : FileProblem();
}

void WebsiteStore::load()
{
    m_listKeptBeside =
        DataFile::hasKeptAside(m_file.path()) || DataFile::hasKeptAside(m_file.path(), kReplacedMark);
    if (m_file.isAbsent()) {
        m_websites = DefaultWebsites::values();
        if (const auto error = persist()) {
            StoreLog::persistFailed(QStringLiteral("websites"), error->message);
        }
        countTags();
        m_written = m_websites;
        prepareSpareList();
        return;
    }
    // A list that reads in a few milliseconds is read at once.
    if (QFileInfo(m_file.path()).size() < websiteStoreBackgroundReadBytes) {
        takeList(readList());
        return;
    }
    // Nothing on the main thread touches the file until the read is taken in (awaitList).
    if (websiteStoreBackgroundReadHeld) {
        m_readGate = std::make_shared<ReadGate>();
    }
    m_reading = QtConcurrent::run(&m_reader, [this, gate = m_readGate] {
        if (gate) {
            gate->wait();
        }
        // The window the user has meanwhile goes first.
        BackgroundPriority::lowerCurrentThread();
        ReadList read = readList();
        QMetaObject::invokeMethod(
            this, [this] { takeReadList(true); }, Qt::QueuedConnection);
        // The file's bytes and the document, made and freed on this thread, whose heap keeps them.
        FreedMemory::giveBackSoon();
        return read;
    });
}

void WebsiteStore::setBackgroundReadBytes(qint64 bytes)
{
    websiteStoreBackgroundReadBytes = bytes;
}

void WebsiteStore::setBackgroundReadHeld(bool held)
{
    websiteStoreBackgroundReadHeld = held;
}

void WebsiteStore::letBackgroundReadStart() const
{
    if (m_readGate) {
        m_readGate->let();
    }
}

WebsiteStore::ReadList WebsiteStore::readList()
{
    ReadList read;
    if (auto document = m_file.readJson<WebsiteDocument>(WebsiteJson::decodeWebsites)) {
        read.websites = std::move(document->websites);
        for (const RegisteredWebsite& website : std::as_const(*read.websites)) {
            read.tags.add(website.tags);
        }
        read.addressIndex.build(*read.websites);
    }
    return read;
}

void WebsiteStore::takeReadList(bool told)
{
    if (!m_reading) {
        return; // taken in by an earlier wait
    }
    ReadList read = m_reading->result();
    m_reading.reset();
    takeList(std::move(read));
    if (told) {
        emit websitesLoaded();
    } else {
        QMetaObject::invokeMethod(this, &WebsiteStore::websitesLoaded, Qt::QueuedConnection);
    }
}

void WebsiteStore::takeList(ReadList read)
{
    m_addressIndex.clear();
    if (read.websites) {
        m_websites = std::move(*read.websites);
        m_addressIndex = std::move(read.addressIndex);
        m_tags = std::move(read.tags);
        m_tagsRevision = m_revision;
        m_tagsElements = m_websites.constData();
        m_tagsLength = m_websites.size();
    } else {
        // An unreadable list gives the built-in sites for this run; the user's file stays as it is
        // and is kept aside before anything is written over it.
        m_websites = DefaultWebsites::values();
        m_standsIn = true;
        countTags();
    }
    m_written = m_websites;
    prepareSpareList();
}

void WebsiteStore::loadRules()
{
    const auto document = m_rulesFile.readJson<WebsiteIconRuleDocument>(WebsiteJson::decodeRules);
    if (!document) {
        return;
    }
    QList<WebsiteIconRule> kept;
    QList<QString> keys;
    for (const WebsiteIconRule& rule : document->rules) {
        const QString key = folded(rule.urlContains.trimmed());
        if (key.isEmpty()) {
            continue;
        }
        // A later rule with the same text takes the place of the one kept first.
        const qsizetype at = keys.indexOf(key);
        if (at >= 0) {
            kept[at] = rule;
        } else {
            keys.append(key);
            kept.append(rule);
        }
    }
    m_iconRules = kept;
    if (kept.size() != document->rules.size()) {
        if (const auto error = persistRules()) {
            StoreLog::persistFailed(QStringLiteral("website icon rules"), error->message);
        }
    }
}

std::optional<FileWriteError> WebsiteStore::persist()
{
    auto error = writeInOrder(m_websites, m_revision, m_since);
    if (!error) {
        listWritten(m_websites, m_revision, m_since);
    }
    return error;
}

void WebsiteStore::listWritten(const QList<RegisteredWebsite>& websites, quint64 revision, quint64 since)
{
    if (revision < m_writtenRevision) {
        return; // a later list is on disk
    }
    m_written = websites;
    m_writtenRevision = revision;
    m_writtenSince = since;
    emit writtenRevisionChanged();
}

QByteArray WebsiteStore::encodedWebsites(const QList<RegisteredWebsite>& websites)
{
    if (websites.isEmpty()) {
        return QuorlinJson::encode(WebsiteJson::encodeWebsites(websites));
    }
    QList<QByteArray> texts(websites.size());
    QList<qsizetype> changed;
    {
        const std::lock_guard lock(m_encodedLock);
        for (qsizetype i = 0; i < websites.size(); ++i) {
            const auto found = m_encoded.constFind(websites.at(i).id);
            if (found != m_encoded.constEnd() && found->website == websites.at(i)) {
                texts[i] = found->text;
            } else {
                changed.append(i);
            }
        }
    }
    // Encoded outside the lock: the other writer need not wait for a batch of new sites.
    for (const qsizetype i : std::as_const(changed)) {
        QByteArray text = QuorlinJson::encode(WebsiteJson::encode(websites.at(i)));
        // Only the layout's line breaks are raw (a text's own are escaped): each line goes two
        // levels deeper.
        texts[i] = text.replace('\n', "\n    ");
    }
    {
        const std::lock_guard lock(m_encodedLock);
        for (const qsizetype i : std::as_const(changed)) {
            m_encoded.insert(websites.at(i).id, {websites.at(i), texts.at(i)});
        }
        if (m_encoded.size() > 2 * websites.size() + 64) {
            // Sites removed since: only the listed ones stay.
            QHash<QUuid, EncodedWebsite> kept;
            kept.reserve(websites.size());
            for (const RegisteredWebsite& website : websites) {
                if (const auto found = m_encoded.constFind(website.id); found != m_encoded.constEnd()) {
                    kept.insert(website.id, *found);
                }
            }
            m_encoded = std::move(kept);
        }
    }
    // The document's two members in key order, each site two levels deep.
    QByteArray out("{\n  \"schemaVersion\" : 1,\n  \"websites\" : [");
    out.reserve(out.size() +
                std::accumulate(texts.cbegin(), texts.cend(), qsizetype(0),
                                [](qsizetype sum, const QByteArray& text) { return sum + text.size() + 6; }) +
                8);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        out += texts.at(i);
    }
    out += "\n  ]\n}";
    return out;
}

std::optional<FileWriteError> WebsiteStore::writeInOrder(const QList<RegisteredWebsite>& websites,
                                                         quint64 revision, quint64 since, bool* replaced)
{
    const std::lock_guard lock(m_fileLock);
    if (revision < m_fileOrder) {
        // A later list is on disk. Made from this one, it holds this one's changes; one that
        // replaced the whole list holds none of them, and writing this one over it would undo it.
        if (replaced) {
            *replaced = revision < m_fileSince;
        }
        return std::nullopt;
    }
    QString error;
    if (!m_file.write(encodedWebsites(websites), &error)) {
        return FileWriteError{error, m_file.writeProblem()};
    }
    m_fileOrder = revision;
    m_fileSince = since;
    return std::nullopt;
}

void WebsiteStore::publishWebsites(QList<RegisteredWebsite> updated,
                                   std::optional<WebsiteListChange::Sites> change)
{
    const bool counted = tagsCountList();
    m_websites = std::move(updated);
    ++m_revision;
    countTagChange(counted, change);
    noteChange(std::move(change));
    emit websitesChanged();
    writeInBackground();
}

void WebsiteStore::writeInBackground()
{
    {
        const std::lock_guard lock(m_pendingLock);
        const bool handedOver = m_pending.has_value();
        m_pending = PendingWrite{m_websites, m_revision, m_since};
        if (handedOver) {
            return; // the write already asked for takes this newer list
        }
    }
    m_writer.start([this] { writePending(); });
}

void WebsiteStore::writePending()
{
    std::optional<PendingWrite> pending;
    {
        const std::lock_guard lock(m_pendingLock);
        pending = std::exchange(m_pending, std::nullopt);
    }
    if (!pending) {
        return;
    }
    std::optional<FileWriteError> error;
    BackgroundWriteHook hook;
    {
        const std::lock_guard lock(m_writeHookLock);
        hook = m_writeHook;
    }
    if (hook) {
        if (auto refusal = hook(pending->revision)) {
            error = FileWriteError{*refusal};
        }
    }
    bool replaced = false;
    if (!error) {
        error = writeInOrder(pending->websites, pending->revision, pending->since, &replaced);
    }
    if (error) {
        // Said on the page too, unless the program is quitting and no page is left to say it.
        StoreLog::persistFailed(QStringLiteral("websites"), error->message);
    }
    {
        const std::lock_guard lock(m_endedLock);
        m_ended.append(
            {std::move(pending->websites), pending->revision, pending->since, std::move(error), replaced});
    }
    QMetaObject::invokeMethod(this, &WebsiteStore::deliverEndedWrites, Qt::QueuedConnection);
    // The file's bytes, made and freed on this thread, whose heap would keep them resident.
    FreedMemory::giveBackSoon();
}

void WebsiteStore::deliverEndedWrites()
{
    QList<EndedWrite> ended;
    {
        const std::lock_guard lock(m_endedLock);
        ended = std::exchange(m_ended, {});
    }
    for (const EndedWrite& write : std::as_const(ended)) {
        backgroundWriteEnded(write.websites, write.revision, write.since, write.replaced, write.error);
    }
}

void WebsiteStore::backgroundWriteEnded(const QList<RegisteredWebsite>& written, quint64 revision,
                                        quint64 since, bool replaced,
                                        const std::optional<FileWriteError>& error)
{
    if (!error) {
        if (!replaced) {
            listWritten(written, revision, since);
        }
        if (m_writtenRevision == m_revision) {
            emit websitesWritten();
        }
        return;
    }
    if (revision != m_revision) {
        return; // a later change is being written, with this one in it
    }
    m_websites = m_written;
    ++m_revision;
    // The list put back holds none of the changes written since it was.
    m_since = m_revision;
    noteChange(std::nullopt);
    emit websitesChanged();
    emit websitesWriteFailed(*error);
}

quint64 WebsiteStore::appendImported(const QList<RegisteredWebsite>& batch,
                                     const QList<RegisteredWebsite>& listWithBatch)
{
    awaitList();
    QList<RegisteredWebsite> updated;
    if (!listWithBatch.isEmpty() && listWithBatch.size() == m_websites.size() + batch.size()) {
        updated = listWithBatch;
    } else {
        updated = listToChange();
        updated.append(batch);
    }
    publishWebsites(std::move(updated), WebsiteListChange::Sites{{}, batch});
    return m_revision;
}

void WebsiteStore::setBackgroundWriteHook(BackgroundWriteHook hook)
{
    const std::lock_guard lock(m_writeHookLock);
    m_writeHook = std::move(hook);
}

std::optional<FileWriteError> WebsiteStore::persistRules()
{
    QString error;
    if (!m_rulesFile.writeJson(WebsiteJson::encodeRules(m_iconRules), &error)) {
        return FileWriteError{error, m_rulesFile.writeProblem()};
    }
    return std::nullopt;
}

std::optional<FileWriteError> WebsiteStore::commitWebsites(QList<RegisteredWebsite> updated,
                                                           std::optional<WebsiteListChange::Sites> change,
                                                           bool replacing)
{
    const bool counted = tagsCountList();
    const QList<RegisteredWebsite> previous = std::exchange(m_websites, std::move(updated));
    const quint64 previousRevision = m_revision++;
    countTagChange(counted, change);
    noteChange(std::move(change));
    const quint64 previousSince = m_since;
    if (replacing) {
        m_since = m_revision;
    }
    emit websitesChanged();
    if (auto error = persist()) {
        // Nothing was written: the list is again the one of that revision, so a background write or
        // an import's batch still under way over it is still current, not overtaken.
        m_websites = previous;
        m_revision = previousRevision;
        m_since = previousSince;
        noteChange(std::nullopt);
        emit websitesChanged();
        return error;
    }
    return std::nullopt;
}

std::optional<FileWriteError> WebsiteStore::commitRules(QList<WebsiteIconRule> updated)
{
    // The revision counts changes of the website list only: a background write of the list is not
    // overtaken by a rule.
    const QList<WebsiteIconRule> previous = std::exchange(m_iconRules, std::move(updated));
    emit iconRulesChanged();
    if (auto error = persistRules()) {
        m_iconRules = previous;
        emit iconRulesChanged();
        return error;
    }
    return std::nullopt;
}

std::variant<RegisteredWebsite, WebsiteStoreError> WebsiteStore::prepared(const RegisteredWebsite& website)
{
    const QString name = website.name.trimmed();
    if (name.isEmpty()) {
        return WebsiteStoreError{WebsiteStoreError::Kind::emptyName, {}};
    }
    RegisteredWebsite stored = website;
    stored.name = name;
    stored.urlString = website.urlString.trimmed();
    // The address as it is stored, so that no trimming uncovers a user or password after the check;
    // and before Qt reads it: it sees no host in "https:user:secret@host/", a browser does.
    if (WebAddressRule::carriesCredentials(stored.urlString)) {
        return WebsiteStoreError{WebsiteStoreError::Kind::urlWithCredentials, name};
    }
    if (!stored.normalizedURL()) {
        return WebsiteStoreError{WebsiteStoreError::Kind::invalidURL, {}};
    }
    stored.aliases = AliasPolicy::normalized(website.aliases);
    stored.tags = LauncherTagPolicy::normalized(website.tags);
    return stored;
}

std::optional<WebsiteStoreFailure> WebsiteStore::upsert(const RegisteredWebsite& website)
{
    awaitList();
    auto checked = prepared(website);
    if (const auto* refusal = std::get_if<WebsiteStoreError>(&checked)) {
        return *refusal;
    }
    const RegisteredWebsite& stored = std::get<RegisteredWebsite>(checked);
    WebsiteListChange::Sites change{{}, {stored}};
    QList<RegisteredWebsite> updated = upserted(listToChange(), stored, change.removed);
    if (auto error = commitWebsites(std::move(updated), std::move(change))) {
        return *error;
    }
    return std::nullopt;
}

std::optional<WebsiteStoreError> WebsiteStore::upsertInBackground(const RegisteredWebsite& website)
{
    awaitList();
    auto checked = prepared(website);
    if (const auto* refusal = std::get_if<WebsiteStoreError>(&checked)) {
        return *refusal;
    }
    const RegisteredWebsite& stored = std::get<RegisteredWebsite>(checked);
    WebsiteListChange::Sites change{{}, {stored}};
    QList<RegisteredWebsite> updated = upserted(listToChange(), stored, change.removed);
    publishWebsites(std::move(updated), std::move(change));
    return std::nullopt;
}

void WebsiteStore::removeInBackground(const QUuid& id)
{
    awaitList();
    WebsiteListChange::Sites change;
    QList<RegisteredWebsite> updated = without(listToChange(), id, change.removed);
    publishWebsites(std::move(updated), std::move(change));
}

QList<RegisteredWebsite> WebsiteStore::listToChange()
{
    if (!spareIsCurrent()) {
        return m_websites;
    }
    m_spareOf = {};
    return *std::exchange(m_spare, std::nullopt);
}

void WebsiteStore::prepareSpareList()
{
    if (spareIsCurrent() || m_makingSpare) {
        return;
    }
    // A spare of an older list is of no use, and holds memory.
    m_spare.reset();
    m_spareOf = {};
    m_makingSpare = true;
    m_spareMaker.start([this, source = m_websites] {
        BackgroundPriority::lowerCurrentThread();
        QList<RegisteredWebsite> copy;
        copy.reserve(source.size() + 1);
        for (const RegisteredWebsite& website : source) {
            copy.append(website);
        }
        QMetaObject::invokeMethod(
            this,
            [this, source, copy = std::move(copy)]() mutable {
                m_makingSpare = false;
                if (source.isSharedWith(m_websites)) {
                    m_spare = std::move(copy);
                    m_spareOf = source;
                } else {
                    prepareSpareList();
                }
            },
            Qt::QueuedConnection);
    });
}

std::optional<FileWriteError> WebsiteStore::remove(const QUuid& id)
{
    awaitList();
    WebsiteListChange::Sites change;
    QList<RegisteredWebsite> updated = without(listToChange(), id, change.removed);
    return commitWebsites(std::move(updated), std::move(change));
}

bool WebsiteStore::restoreKeepsList() const
{
    awaitList();
    return !m_file.isMarkedUnreadable() || m_websites != m_written;
}

std::optional<WebsiteStore::RestoreFailure> WebsiteStore::restoreDefaults(const QString& keepAs)
{
    awaitList();
    if (!keepAs.isEmpty()) {
        // The list on view, not the file: a change still waiting for the writer thread is only here.
        DataFile copy(keepAs, m_clock);
        QString error;
        if (!copy.write(encodedWebsites(m_websites), &error)) {
            return RestoreFailure{FileWriteError{error, copy.writeProblem()}, true, {}};
        }
    }
    // The sites of the list kept are the user's still, to be put back: what each of them owns (the
    // shortcuts recorded for it) stays while the copy lies there. Said before the new list is
    // published, to those who hear of it.
    const bool keptBefore = std::exchange(m_listKeptBeside, m_listKeptBeside || !keepAs.isEmpty());
    if (auto error = commitWebsites(DefaultWebsites::values(), std::nullopt, true)) {
        m_listKeptBeside = keptBefore;
        // Nothing was restored: the list is still the one on view and in its file, so the copy
        // keeps nothing else, and left behind it would be doubled by the next try. One that cannot
        // be removed is named instead.
        RestoreFailure failure{*error, false, {}};
        if (!keepAs.isEmpty() && !DataFile(keepAs, m_clock).remove()) {
            failure.copyLeft = keepAs;
        }
        return failure;
    }
    emit websitesReplaced(keepAs);
    return std::nullopt;
}

QString WebsiteStore::replacedCopyPath(const QString& path)
{
    const QString base = path + QLatin1Char('.') + kReplacedMark + QLatin1Char('-') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate); ++n) {
        candidate = base + QStringLiteral("-%1").arg(n);
    }
    return candidate;
}

bool WebsiteStore::tagsCountList() const
{
    return m_tagsRevision == m_revision && m_tagsElements == m_websites.constData() &&
           m_tagsLength == m_websites.size();
}

void WebsiteStore::countTags() const
{
    if (tagsCountList()) {
        return;
    }
    // Counted afresh: the first time, and after a change whose tags were not followed (a list put
    // back after a failed write, the built-in sites restored).
    m_tags.clear();
    for (const RegisteredWebsite& website : m_websites) {
        m_tags.add(website.tags);
    }
    m_tagsRevision = m_revision;
    m_tagsElements = m_websites.constData();
    m_tagsLength = m_websites.size();
}

void WebsiteStore::noteChange(std::optional<WebsiteListChange::Sites> change)
{
    if (change) {
        m_addressIndex.apply(change->removed, change->added);
    } else {
        m_addressIndex.clear();
    }
    m_lastChange = {m_revision, std::move(change)};
}

void WebsiteStore::countTagChange(bool counted, const std::optional<WebsiteListChange::Sites>& change)
{
    if (!counted || !change) {
        return; // counted afresh when next asked
    }
    for (const RegisteredWebsite& website : change->removed) {
        m_tags.remove(website.tags);
    }
    for (const RegisteredWebsite& website : change->added) {
        m_tags.add(website.tags);
    }
    m_tagsRevision = m_revision;
    m_tagsElements = m_websites.constData();
    m_tagsLength = m_websites.size();
}

QStringList WebsiteStore::tagCatalog(const QList<QStringList>& before, const QList<QStringList>& after) const
{
    awaitList();
    countTags();
    return LauncherTagPolicy::catalog(
        before, m_tags,
        [this](const std::function<bool(const QStringList&)>& visit) {
            for (const RegisteredWebsite& website : m_websites) {
                if (!visit(website.tags)) {
                    return;
                }
            }
        },
        after);
}

bool WebsiteStore::isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QChar(u'.')) || name.contains(QChar(u'/')) ||
        name.contains(QChar(u'\0'))) {
        return false; // also refuses "." and ".."
    }
    return QFileInfo(name).fileName() == name;
}

WebsiteIconLookup::WebsiteIconLookup(QString iconsDirectory, const QList<WebsiteIconRule>& rules)
    : m_iconsDirectory(std::move(iconsDirectory))
{
    m_rules.reserve(rules.size());
    for (const WebsiteIconRule& rule : rules) {
        m_rules.append({folded(rule.urlContains), Graphemes::count(rule.urlContains), rule.iconFilename});
    }
}

std::optional<QUrl> WebsiteIconLookup::existingIcon(const QString& name) const
{
    if (!WebsiteStore::isPlainFileName(name)) {
        return std::nullopt;
    }
    const QString path = QDir(m_iconsDirectory).filePath(name);
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    return QUrl::fromLocalFile(path);
}

std::optional<QUrl> WebsiteIconLookup::storedIconURL(const std::optional<QString>& name) const
{
    if (!name) {
        return std::nullopt;
    }
    return existingIcon(*name);
}

std::optional<QUrl> WebsiteIconLookup::resolvedIconURL(const RegisteredWebsite& website) const
{
    if (website.iconFilename) {
        if (auto own = existingIcon(*website.iconFilename)) {
            return own;
        }
    }
    if (m_rules.isEmpty()) {
        return std::nullopt;
    }
    const QString address = folded(website.urlString);
    const Rule* chosen = nullptr;
    for (const Rule& rule : m_rules) {
        if ((!chosen || rule.length > chosen->length) && address.contains(rule.foldedText)) {
            chosen = &rule;
        }
    }
    if (!chosen) {
        return std::nullopt;
    }
    return existingIcon(chosen->iconFilename);
}

std::optional<QUrl> WebsiteStore::storedIconURL(const std::optional<QString>& name) const
{
    return m_iconLookup.storedIconURL(name);
}

std::optional<QUrl> WebsiteStore::resolvedIconURL(const RegisteredWebsite& website) const
{
    return m_iconLookup.resolvedIconURL(website);
}

std::optional<RegisteredWebsite> WebsiteStore::registeredWebsite(const QString& urlTemplate) const
{
    awaitList();
    if (!m_addressIndex.isBuilt()) {
        m_addressIndex.build(m_websites);
    }
    return m_addressIndex.find(urlTemplate, m_websites);
}

std::variant<QString, WebsiteStoreFailure> WebsiteStore::saveIcon(const QByteArray& pngData,
                                                                  const QString& identifier)
{
    if (pngData.size() > kMaximumIconBytes || QImage::fromData(pngData).isNull()) {
        return WebsiteStoreError{WebsiteStoreError::Kind::invalidImage, {}};
    }
    static const QRegularExpression outside(QStringLiteral("[^A-Za-z0-9_-]"));
    QString stem = identifier;
    stem.replace(outside, QStringLiteral("-"));
    const QString name = stem + QStringLiteral("-") + Identifiers::newLowerUuid() + QStringLiteral(".png");
    DataFile file(QDir(m_iconsDirectory).filePath(name), m_clock);
    QString error;
    if (!file.write(pngData, &error)) {
        return FileWriteError{error, file.writeProblem()};
    }
    return name;
}

std::optional<WebsiteIconRule> WebsiteStore::conflictingIconRule(const QString& urlContains,
                                                                 const std::optional<QUuid>& excluding) const
{
    const QString key = folded(urlContains.trimmed());
    if (key.isEmpty()) {
        return std::nullopt;
    }
    for (const WebsiteIconRule& rule : m_iconRules) {
        if ((!excluding || rule.id != *excluding) && folded(rule.urlContains.trimmed()) == key) {
            return rule;
        }
    }
    return std::nullopt;
}

std::optional<WebsiteStoreFailure> WebsiteStore::upsertIconRule(const WebsiteIconRule& rule,
                                                                bool replacingConflictingRule)
{
    WebsiteIconRule copy = rule;
    copy.urlContains = rule.urlContains.trimmed();
    if (copy.urlContains.isEmpty()) {
        return WebsiteStoreError{WebsiteStoreError::Kind::emptyRule, {}};
    }
    if (!isPlainFileName(copy.iconFilename)) {
        return WebsiteStoreError{WebsiteStoreError::Kind::invalidImage, {}};
    }
    QList<WebsiteIconRule> updated = m_iconRules;
    const auto conflict = conflictingIconRule(copy.urlContains, copy.id);
    if (!conflict) {
        const auto existing = std::find_if(updated.begin(), updated.end(),
                                           [&](const WebsiteIconRule& entry) { return entry.id == copy.id; });
        if (existing != updated.end()) {
            *existing = copy;
        } else {
            updated.append(copy);
        }
    } else if (!replacingConflictingRule) {
        return WebsiteStoreError{WebsiteStoreError::Kind::duplicateRule, conflict->urlContains};
    } else {
        updated.removeIf(
            [&](const WebsiteIconRule& entry) { return entry.id == copy.id || entry.id == conflict->id; });
        copy.id = conflict->id;
        updated.append(copy);
    }
    if (auto error = commitRules(std::move(updated))) {
        return *error;
    }
    return std::nullopt;
}

std::optional<FileWriteError> WebsiteStore::removeIconRule(const QUuid& id)
{
    QList<WebsiteIconRule> updated = m_iconRules;
    updated.removeIf([&](const WebsiteIconRule& entry) { return entry.id == id; });
    return commitRules(std::move(updated));
}
