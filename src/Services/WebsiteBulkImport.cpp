#include "Services/WebsiteBulkImport.h"

#include "Services/WebsiteStore.h"

#include <QTimer>

WebsiteBulkImport::WebsiteBulkImport(WebsiteStore& store, QList<RegisteredWebsite> websites)
    : QObject(&store), m_store(store), m_websites(std::move(websites))
{
    for (const RegisteredWebsite& website : m_store.websites()) {
        m_known.insert(website.urlString.toLower());
    }
    connect(&m_writing, &QFutureWatcher<std::optional<FileWriteError>>::finished, this,
            &WebsiteBulkImport::batchWritten);
    // Begun from the event loop, so that whoever started it can connect to its signals first.
    QTimer::singleShot(0, this, [this] {
        if (!m_finished && !m_writing.isRunning()) {
            emit progressed(0, total());
            writeNextBatch();
        }
    });
}

WebsiteBulkImport::~WebsiteBulkImport()
{
    m_writing.waitForFinished();
}

WebsiteBulkImport::Batch WebsiteBulkImport::takeBatch(qsizetype limit)
{
    Batch batch;
    while (m_next < m_websites.size() && batch.added.size() < limit) {
        const RegisteredWebsite& website = m_websites.at(m_next);
        const QString key = website.urlString.toLower();
        if (m_known.contains(key)) {
            ++m_next;
            continue;
        }
        auto checked = WebsiteStore::prepared(website);
        if (const auto* refusal = std::get_if<WebsiteStoreError>(&checked)) {
            batch.refusal = *refusal;
            break;
        }
        m_known.insert(key);
        batch.added.append(std::get<RegisteredWebsite>(std::move(checked)));
        ++m_next;
    }
    batch.end = m_next;
    return batch;
}

void WebsiteBulkImport::writeNextBatch()
{
    const qsizetype limit = std::max<qsizetype>(kMinimumBatch, m_store.websites().size() / 4);
    m_batch = takeBatch(limit);
    if (m_batch.added.isEmpty()) {
        m_done = m_batch.end;
        if (m_batch.refusal) {
            m_outcome.failure = *m_batch.refusal;
        }
        finish();
        return;
    }
    m_revision = m_store.revision();
    m_written = m_store.websites() + m_batch.added;
    ++m_writes;
    m_writing.setFuture(m_store.writeInBackground(m_written));
}

void WebsiteBulkImport::batchWritten()
{
    if (m_finished) {
        return;
    }
    if (!publish(m_writing.result())) {
        finish();
        return;
    }
    writeNextBatch();
}

bool WebsiteBulkImport::publish(const std::optional<FileWriteError>& error)
{
    if (error) {
        m_outcome.failure = *error;
        return false;
    }
    if (const auto failed = m_store.appendWritten(std::move(m_written), m_batch.added, m_revision)) {
        m_outcome.failure = *failed;
        return false;
    }
    m_written.clear();
    m_outcome.stored += int(m_batch.added.size());
    m_outcome.lastStored = m_batch.added.last().id;
    m_done = m_batch.end;
    emit progressed(int(m_done), total());
    if (m_batch.refusal) {
        m_outcome.failure = *m_batch.refusal;
        return false;
    }
    return true;
}

void WebsiteBulkImport::finishNow()
{
    if (m_finished) {
        return;
    }
    if (m_writing.isRunning() || !m_written.isEmpty()) {
        m_writing.waitForFinished();
        if (!publish(m_writing.result())) {
            finish();
            return;
        }
    }
    // Everything left in one write.
    m_batch = takeBatch(m_websites.size());
    if (!m_batch.added.isEmpty()) {
        m_revision = m_store.revision();
        m_written = m_store.websites() + m_batch.added;
        ++m_writes;
        publish(m_store.writeNow(m_written));
    } else if (m_batch.refusal) {
        m_outcome.failure = *m_batch.refusal;
    }
    finish();
}

void WebsiteBulkImport::finish()
{
    m_finished = true;
    emit finished();
}
