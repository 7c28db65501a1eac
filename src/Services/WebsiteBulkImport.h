#pragma once

#include "Models/RegisteredWebsite.h"
#include "Models/StoreErrors.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <optional>

class WebsiteStore;

// Registers many websites at once (the bulk import sheet's list), in batches: each batch is checked
// as WebsiteStore::upsert checks a site, then the whole file is written once for the batch, on a
// worker thread, and the batch is published once it is on disk. The main thread only hands batches
// over, so the window stays responsive and a quit is answered at once. Batches grow with the list
// (a quarter of it, at least kMinimumBatch sites), so a long list costs a few dozen writes, not
// one per site.
//
// Sites whose address (lower-cased) is already registered, or met earlier in the list, are passed
// over. The first site the store refuses ends the import after the sites before it are stored; a
// write that fails ends it too. Either way the sites of the earlier batches stay stored.
//
// The import belongs to the store: it goes on when the sheet or page that started it closes, and the
// store finishes it (the write under way, then the rest at once) before it goes.
class WebsiteBulkImport : public QObject {
    Q_OBJECT

public:
    static constexpr int kMinimumBatch = 250;

    struct Outcome {
        int stored = 0;
        std::optional<QUuid> lastStored;
        std::optional<WebsiteStoreFailure> failure;
    };

    // Starts at once; `store` owns the import.
    WebsiteBulkImport(WebsiteStore& store, QList<RegisteredWebsite> websites);
    ~WebsiteBulkImport() override;

    // The sites handed in; the count of those stored so far.
    int total() const { return int(m_websites.size()); }
    int stored() const { return m_outcome.stored; }
    // Sites handed in and looked at so far (stored or passed over as already registered).
    int done() const { return int(m_done); }
    int writes() const { return m_writes; }
    bool isFinished() const { return m_finished; }
    const Outcome& outcome() const { return m_outcome; }

    // Waits for the write under way and writes the rest on the calling thread.
    void finishNow();

signals:
    // After each batch is on disk (and once at the start, with nothing done).
    void progressed(int done, int total);
    void finished();

private:
    struct Batch {
        QList<RegisteredWebsite> added;
        std::optional<WebsiteStoreError> refusal;
        qsizetype end = 0;
    };

    // The next sites from m_next on, checked, at most `limit` of them.
    Batch takeBatch(qsizetype limit);
    void writeNextBatch();
    void batchWritten();
    // Publishes a written batch; false when the import ends with it.
    bool publish(const std::optional<FileWriteError>& error);
    void finish();

    WebsiteStore& m_store;
    QList<RegisteredWebsite> m_websites;
    QSet<QString> m_known;
    qsizetype m_next = 0;
    qsizetype m_done = 0;
    Batch m_batch;
    QList<RegisteredWebsite> m_written;
    quint64 m_revision = 0;
    QFutureWatcher<std::optional<FileWriteError>> m_writing;
    Outcome m_outcome;
    int m_writes = 0;
    bool m_finished = false;
};
