#pragma once

#include "Models/RegisteredWebsite.h"
#include "Models/StoreErrors.h"

#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <optional>

class WebsiteStore;

// Registers many websites at once (the bulk import sheet's list), in batches: each batch is checked
// as WebsiteStore::upsert checks a site, on a worker thread, and then handed to the store, which adds
// it to its list and writes the list in the background as it does for an edit. A batch counts as
// stored once a write holding it has reached the disk; the next batch is taken then. The main
// thread only hands batches over, so the window stays responsive and a quit is answered at once.
// Batches grow with the list (a quarter of it, at least kMinimumBatch sites), so a long list costs a
// few dozen writes, not one per site.
//
// Sites whose address is already registered, or met earlier in the list, are passed over; two
// addresses are the same site when WebsiteBulkImportPolicy gives them the same key, as the sheet's
// plan does. The first site the store refuses ends the import after the sites before it are
// stored. A write that fails while the import runs ends it too: the store puts back the list last
// written, which holds the batches counted as stored and none of the others. So does a restore of
// the built-in sites, under way or waiting: the batches handed over count as stored when the list
// kept by the restore holds them, and the rest of the list is not added to the sites restored.
//
// One import runs at a time: an import started while another is under way waits for it and then
// looks at the list as that one left it, so that the same list pasted twice is stored once.
//
// The import belongs to the store: it goes on when the sheet or page that started it closes, and the
// store finishes it (the write under way, then the rest at once) before it goes. Once finished it
// deletes itself (later, from the event loop): read its outcome when `finished` is emitted.
class WebsiteBulkImport : public QObject {
    Q_OBJECT

public:
    static constexpr int kMinimumBatch = 250;

    struct Outcome {
        int stored = 0;
        // Passed over as already registered (by the time the import reached them, or saved by hand
        // while their batch was written).
        int skipped = 0;
        std::optional<QUuid> lastStored;
        std::optional<WebsiteStoreFailure> failure;
    };

    // Starts from the event loop, or once the import under way ends; `store` owns the import.
    WebsiteBulkImport(WebsiteStore& store, QList<RegisteredWebsite> websites);
    ~WebsiteBulkImport() override;

    // The sites handed in; the count of those stored so far.
    int total() const { return m_total; }
    int stored() const { return m_outcome.stored; }
    // Sites handed in and looked at so far (stored or passed over as already registered).
    int done() const { return int(m_done); }
    int writes() const { return m_writes; }
    bool isFinished() const { return m_finished; }
    // Waits for another import to end before it begins.
    bool isWaiting() const { return !m_begun && !m_finished; }
    const Outcome& outcome() const { return m_outcome; }

    // Waits for the batch being taken, takes the rest at once on the calling thread, and returns once
    // every batch is written (or a write has failed).
    void finishNow();

signals:
    // After each batch is on disk (and once when it begins, with nothing done); told once the next
    // batch is being taken, so that a change made on hearing it is one that batch meets when it is
    // handed over.
    void progressed(int done, int total);
    void finished();

private:
    struct Batch {
        QList<RegisteredWebsite> added;
        // The list the batch was taken over with `added` at its end, made on the worker.
        QList<RegisteredWebsite> listWithAdded;
        QStringList keys; // of each site added
        std::optional<WebsiteStoreError> refusal;
        qsizetype end = 0;
        int skipped = 0;
    };
    // A batch handed to the store, until a write holding it reaches the disk.
    struct Handed {
        quint64 revision = 0; // of the store's list that holds it
        qsizetype end = 0;
        int added = 0;
        std::optional<QUuid> last;
        std::optional<WebsiteStoreError> refusal;
    };

    void begin();
    // The next sites from m_next on, checked against the sites registered now (`current`) and those
    // met earlier in the list, at most `limit` of them. On the worker, or once it is idle.
    Batch takeBatch(const QList<RegisteredWebsite>& current, qsizetype limit);
    // Starts taking the next batch on the worker, over the list as it is now.
    void takeNextBatch();
    void batchTaken();
    // The sites of the batch to add: those whose address was not saved by hand while the batch was
    // taken (passed over instead, as a later batch would pass them over).
    QList<RegisteredWebsite> notSavedMeanwhile(const Batch& batch) const;
    // Hands a taken batch to the store; false when the import ends with it.
    bool handOver(const Batch& batch);
    // The store wrote a newer list: the batches it holds are stored.
    void storeWrote();
    // A write failed and the store put back the list last written.
    void storeWriteFailed(const FileWriteError& error);
    // The store's whole list was replaced, the one it replaced kept as `keptAs` (none when empty).
    void storeReplaced(const QString& keptAs);
    // Counts a batch as done (stored, or nothing of it left to store); false when the import ends.
    bool batchDone(const Handed& handed);
    void finish();

    WebsiteStore& m_store;
    QList<RegisteredWebsite> m_websites;
    int m_total = 0;
    QPointer<WebsiteBulkImport> m_ahead;
    // The keys of the sites met in the list so far.
    QSet<QString> m_met;
    // Each registered site's address and key as the last batch found them.
    struct RegisteredKey {
        QString address;
        QString key;
    };
    QHash<QUuid, RegisteredKey> m_registeredKeys;
    qsizetype m_next = 0;
    qsizetype m_done = 0;
    QFutureWatcher<Batch> m_taking;
    // The store's revision when the batch under way was taken.
    quint64 m_takenAt = 0;
    // In the order handed over: more than one only while the import is finished at once.
    QList<Handed> m_handed;
    Outcome m_outcome;
    int m_writes = 0;
    // A batch is being taken on the worker.
    bool m_inFlight = false;
    bool m_begun = false;
    // Finishing at once (finishNow): no batch goes to the worker any more.
    bool m_finishingNow = false;
    bool m_finished = false;
};
