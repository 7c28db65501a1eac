#include "Services/WebsiteBulkImport.h"

#include "Core/WebsiteBulkImportPolicy.h"
#include "Services/WebsiteStore.h"

#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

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
    connect(&m_writing, &QFutureWatcher<Written>::finished, this, &WebsiteBulkImport::batchWritten);
    if (m_ahead) {
        connect(m_ahead, &WebsiteBulkImport::finished, this, &WebsiteBulkImport::begin, Qt::QueuedConnection);
    } else {
        // Begun from the event loop, so that whoever started it can connect to its signals first.
        QTimer::singleShot(0, this, &WebsiteBulkImport::begin);
    }
}

WebsiteBulkImport::~WebsiteBulkImport()
{
    m_writing.waitForFinished();
    m_worker.stop();
}

void WebsiteBulkImport::begin()
{
    if (m_begun || m_finished) {
        return;
    }
    m_begun = true;
    emit progressed(0, total());
    writeNextBatch();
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
    return batch;
}

WebsiteBulkImport::Written WebsiteBulkImport::writeBatch(const QList<RegisteredWebsite>& current,
                                                         quint64 revision, qsizetype limit)
{
    Written written;
    written.batch = takeBatch(current, limit);
    written.revision = revision;
    if (!written.batch.added.isEmpty()) {
        written.list = current + written.batch.added;
        written.error = m_store.writeImported(written.list, written.batch.added, revision);
    }
    return written;
}

void WebsiteBulkImport::writeNextBatch()
{
    const QList<RegisteredWebsite> current = m_store.websites();
    const qsizetype limit = std::max<qsizetype>(kMinimumBatch, current.size() / 4);
    m_inFlight = true;
    // Checking the sites and writing the file both run on the worker: only this import touches its
    // list and what it knows until the batch comes back.
    m_writing.setFuture(
        QtConcurrent::run(m_worker.pool(), [this, current, revision = m_store.revision(), limit] {
            return writeBatch(current, revision, limit);
        }));
}

void WebsiteBulkImport::batchWritten()
{
    if (m_finished || !m_inFlight) {
        return;
    }
    m_inFlight = false;
    if (!publish(m_writing.result())) {
        finish();
        return;
    }
    writeNextBatch();
}

QList<RegisteredWebsite> WebsiteBulkImport::notSavedMeanwhile(const Written& written)
{
    const QList<RegisteredWebsite>& added = written.batch.added;
    if (written.revision == m_store.revision()) {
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
        if (!saved.contains(written.batch.keys.at(i))) {
            kept.append(added.at(i));
        }
    }
    return kept;
}

bool WebsiteBulkImport::publish(Written written)
{
    const Batch& batch = written.batch;
    m_outcome.skipped += batch.skipped;
    if (batch.added.isEmpty()) {
        // Nothing left to write: no write was made. Sites passed over at the end still count as done.
        if (std::exchange(m_done, batch.end) != batch.end) {
            emit progressed(int(m_done), total());
        }
        if (batch.refusal) {
            m_outcome.failure = *batch.refusal;
        }
        return false;
    }
    ++m_writes;
    if (written.error) {
        m_outcome.failure = *written.error;
        return false;
    }
    const QList<RegisteredWebsite> added = notSavedMeanwhile(written);
    m_outcome.skipped += int(batch.added.size() - added.size());
    m_store.appendWritten(std::move(written.list), added, written.revision);
    m_outcome.stored += int(added.size());
    if (!added.isEmpty()) {
        m_outcome.lastStored = added.last().id;
    }
    m_done = batch.end;
    emit progressed(int(m_done), total());
    if (batch.refusal) {
        m_outcome.failure = *batch.refusal;
        return false;
    }
    return m_done < m_websites.size();
}

void WebsiteBulkImport::finishNow()
{
    if (m_finished) {
        return;
    }
    m_begun = true;
    if (m_inFlight) {
        m_writing.waitForFinished();
        m_inFlight = false;
        if (!publish(m_writing.result())) {
            finish();
            return;
        }
    }
    // Everything left in one write.
    publish(writeBatch(m_store.websites(), m_store.revision(), m_websites.size()));
    finish();
}

void WebsiteBulkImport::finish()
{
    m_finished = true;
    // Its list is not needed any more; the import itself goes once those watching it are told.
    m_websites = {};
    emit finished();
    deleteLater();
}
