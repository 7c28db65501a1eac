#include "Services/WebsiteBulkImport.h"

#include "Core/OwnedThreadPool.h"
#include "Core/WebsiteBulkImportPolicy.h"
#include "Platform/BackgroundPriority.h"
#include "Services/WebsiteStore.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QTimer>

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

WebsiteBulkImport::WebsiteBulkImport(WebsiteStore& store, QList<RegisteredWebsite> websites)
    : QObject(&store), m_store(store), m_websites(std::move(websites)), m_total(int(m_websites.size()))
{
    // The newest import still under way goes first; this one then sees the sites it stored.
    const auto imports = m_store.findChildren<WebsiteBulkImport*>(Qt::FindDirectChildrenOnly);
    for (WebsiteBulkImport* import : imports) {
        if (import != this && !import->isFinished()) {
            m_ahead = import;
        }
    }
    connect(&m_taking, &QFutureWatcher<Batch>::finished, this, &WebsiteBulkImport::batchTaken);
    connect(&m_store, &WebsiteStore::writtenRevisionChanged, this, &WebsiteBulkImport::storeWrote);
    connect(&m_store, &WebsiteStore::websitesWriteFailed, this, &WebsiteBulkImport::storeWriteFailed);
    connect(&m_store, &WebsiteStore::websitesReplaced, this, &WebsiteBulkImport::storeReplaced);
    if (m_ahead) {
        connect(m_ahead, &WebsiteBulkImport::finished, this, &WebsiteBulkImport::begin, Qt::QueuedConnection);
    } else {
        // Begun from the event loop, so that whoever started it can connect to its signals first.
        QTimer::singleShot(0, this, &WebsiteBulkImport::begin);
    }
}

namespace {

// Takes the batches of every import, one at a time (imports run one after another). A thread that
// outlives the imports: one owned by each import had to be joined as the import went, and the main
// thread then waited on a thread of low priority while the cores were busy with the import's writes.
QThreadPool& batchPool()
{
    static OwnedThreadPool pool(1);
    return *pool.pool();
}

// Frees what finished imports kept, off the main thread, on a thread of the program's own: one that
// outlives every import, since the import itself is gone by then.
QThreadPool& leftoversPool()
{
    static OwnedThreadPool pool(1);
    return *pool.pool();
}

} // namespace

WebsiteBulkImport::~WebsiteBulkImport()
{
    // The one job of this import the batch thread may hold (run here when it has not started).
    m_taking.waitForFinished();
    // The last batch taken (its sites and keys, perhaps the whole list with them) is freed on a
    // thread of its own too.
    QFuture<Batch> lastBatch = m_taking.future();
    m_taking.setFuture(QFuture<Batch>());
    leftoversPool().start([lastBatch = std::move(lastBatch)]() mutable {
        BackgroundPriority::lowerCurrentThread();
        lastBatch = {};
    });
}

void WebsiteBulkImport::begin()
{
    if (m_begun || m_finished) {
        return;
    }
    m_begun = true;
    takeNextBatch();
    emit progressed(0, total());
}

WebsiteBulkImport::Batch WebsiteBulkImport::takeBatch(const QList<RegisteredWebsite>& current,
                                                      qsizetype limit)
{
    // The sites registered now, a site added or changed by hand since the last batch included: the
    // key of a site is worked out once for each address it has had.
    QSet<QString> registered;
    registered.reserve(current.size());
    QHash<QUuid, RegisteredKey> keys;
    keys.reserve(current.size());
    for (const RegisteredWebsite& website : current) {
        const auto known = m_registeredKeys.constFind(website.id);
        const RegisteredKey key =
            known != m_registeredKeys.constEnd() && known->address == website.urlString
                ? *known
                : RegisteredKey{website.urlString, WebsiteBulkImportPolicy::sameSiteKey(website.urlString)};
        registered.insert(key.key);
        keys.insert(website.id, key);
    }
    m_registeredKeys = std::move(keys);
    Batch batch;
    while (m_next < m_websites.size() && batch.added.size() < limit) {
        const RegisteredWebsite& website = m_websites.at(m_next);
        const QString key = WebsiteBulkImportPolicy::sameSiteKey(website.urlString);
        if (m_met.contains(key) || registered.contains(key)) {
            ++batch.skipped;
            ++m_next;
            continue;
        }
        auto checked = WebsiteStore::prepared(website);
        if (const auto* refusal = std::get_if<WebsiteStoreError>(&checked)) {
            batch.refusal = *refusal;
            break;
        }
        m_met.insert(key);
        batch.added.append(std::get<RegisteredWebsite>(std::move(checked)));
        batch.keys.append(key);
        ++m_next;
    }
    batch.end = m_next;
    if (!batch.added.isEmpty()) {
        // Made here, so that handing the batch over copies no site on the main thread however
        // long the list (a spare copy of it may not be ready yet).
        batch.listWithAdded.reserve(current.size() + batch.added.size());
        batch.listWithAdded.append(current);
        batch.listWithAdded.append(batch.added);
    }
    return batch;
}

void WebsiteBulkImport::takeNextBatch()
{
    const QList<RegisteredWebsite> current = m_store.websites();
    const qsizetype limit = std::max<qsizetype>(kMinimumBatch, current.size() / 4);
    m_takenAt = m_store.revision();
    m_inFlight = true;
    // Only this import touches its list and what it knows until the batch comes back. The worker lets
    // go of `current` as the call ends, before the batch is reported, so that adding the batch to the
    // store's list copies no site on the main thread.
    m_taking.setFuture(
        QtConcurrent::run(&batchPool(), [this, current, limit] { return takeBatch(current, limit); }));
}

void WebsiteBulkImport::batchTaken()
{
    if (m_finished || !m_inFlight) {
        return;
    }
    m_inFlight = false;
    if (!handOver(m_taking.result())) {
        finish();
    }
}

QList<RegisteredWebsite> WebsiteBulkImport::notSavedMeanwhile(const Batch& batch) const
{
    const QList<RegisteredWebsite>& added = batch.added;
    if (m_takenAt == m_store.revision()) {
        return added;
    }
    // The sites added or given another address since the batch was taken: a few, the keys of all
    // the others are known.
    QSet<QString> saved;
    for (const RegisteredWebsite& website : m_store.websites()) {
        const auto known = m_registeredKeys.constFind(website.id);
        if (known == m_registeredKeys.constEnd() || known->address != website.urlString) {
            saved.insert(WebsiteBulkImportPolicy::sameSiteKey(website.urlString));
        }
    }
    if (saved.isEmpty()) {
        return added;
    }
    QList<RegisteredWebsite> kept;
    kept.reserve(added.size());
    for (qsizetype i = 0; i < added.size(); ++i) {
        if (!saved.contains(batch.keys.at(i))) {
            kept.append(added.at(i));
        }
    }
    return kept;
}

bool WebsiteBulkImport::handOver(const Batch& batch)
{
    m_outcome.skipped += batch.skipped;
    const QList<RegisteredWebsite> added = notSavedMeanwhile(batch);
    m_outcome.skipped += int(batch.added.size() - added.size());
    Handed handed{0, batch.end, int(added.size()), std::nullopt, batch.refusal};
    if (added.isEmpty()) {
        // Nothing to write: done with it at once.
        return batchDone(handed);
    }
    ++m_writes;
    handed.last = added.last().id;
    // The list made with the batch is the store's list with it while nothing changed since.
    const bool madeForList = m_takenAt == m_store.revision() && added.size() == batch.added.size();
    handed.revision =
        m_store.appendImported(added, madeForList ? batch.listWithAdded : QList<RegisteredWebsite>());
    m_handed.append(handed);
    return true;
}

void WebsiteBulkImport::storeWrote()
{
    // By what the list on disk holds, not by revision alone: a restore writes a later revision that
    // holds none of the batches still waiting.
    while (!m_finished && !m_handed.isEmpty() && m_store.isOnDisk(m_handed.first().revision)) {
        if (!batchDone(m_handed.takeFirst())) {
            finish();
        }
    }
}

void WebsiteBulkImport::storeWriteFailed(const FileWriteError& error)
{
    if (!m_begun || m_finished) {
        return;
    }
    // The list put back holds the batches counted as stored, and none of those still waiting.
    m_handed.clear();
    m_outcome.failure = error;
    if (!m_finishingNow) {
        finish();
    }
}

void WebsiteBulkImport::storeReplaced(const QString& keptAs)
{
    if (m_finished) {
        return;
    }
    // The batches not on disk yet were in the list replaced, and are stored in its copy when one
    // was kept; the one being taken is not handed over.
    for (const Handed& handed : std::as_const(m_handed)) {
        if (!keptAs.isEmpty()) {
            m_outcome.stored += handed.added;
            if (handed.last) {
                m_outcome.lastStored = handed.last;
            }
        }
    }
    m_handed.clear();
    m_inFlight = false;
    const bool kept = !keptAs.isEmpty() && m_outcome.stored > 0;
    m_outcome.failure = WebsiteStoreError{WebsiteStoreError::Kind::listReplaced,
                                          kept ? QFileInfo(keptAs).fileName() : QString()};
    finish();
}

bool WebsiteBulkImport::batchDone(const Handed& handed)
{
    m_outcome.stored += handed.added;
    if (handed.last) {
        m_outcome.lastStored = handed.last;
    }
    const bool moved = std::exchange(m_done, handed.end) != handed.end;
    const bool goesOn = !handed.refusal && m_done < m_websites.size();
    if (handed.refusal) {
        m_outcome.failure = *handed.refusal;
    }
    if (goesOn && !m_finishingNow && m_handed.isEmpty()) {
        takeNextBatch();
    }
    if (moved) {
        emit progressed(int(m_done), total());
    }
    return goesOn;
}

void WebsiteBulkImport::finishNow()
{
    if (m_finished) {
        return;
    }
    m_begun = true;
    m_finishingNow = true;
    bool goesOn = true;
    if (m_inFlight) {
        m_taking.waitForFinished();
        m_inFlight = false;
        goesOn = handOver(m_taking.result());
    }
    const bool refused = std::any_of(m_handed.cbegin(), m_handed.cend(),
                                     [](const Handed& handed) { return handed.refusal.has_value(); });
    if (goesOn && !refused && !m_outcome.failure && m_next < m_websites.size()) {
        // Everything left in one batch.
        m_takenAt = m_store.revision();
        handOver(takeBatch(m_store.websites(), m_websites.size()));
    }
    // Each batch is counted as the write holding it ends.
    m_store.finishWrites();
    finish();
}

void WebsiteBulkImport::finish()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    // A batch still being taken (the import ends early: a failed write, the list replaced) reads and
    // fills what the import knows until it returns: only then can that go. It is not handed over.
    m_taking.waitForFinished();
    m_inFlight = false;
    // Its list and keys are not needed any more; the import itself goes once those watching it are
    // told. Freeing the keys of tens of thousands of sites held the window: a thread does it.
    leftoversPool().start([websites = std::exchange(m_websites, {}), met = std::exchange(m_met, {}),
                           keys = std::exchange(m_registeredKeys, {})]() mutable {
        BackgroundPriority::lowerCurrentThread();
        websites = {};
        met = {};
        keys = {};
    });
    emit finished();
    deleteLater();
}
