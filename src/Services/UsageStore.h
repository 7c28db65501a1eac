#pragma once

#include "Core/AllTimeUseIndex.h"
#include "Core/Clock.h"
#include "Core/RecentUsageIndex.h"
#include "Models/UsageRecord.h"
#include "Platform/DataFile.h"
#include "Services/DeferredFileWriter.h"
#include "Services/UsageFileMirror.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The launcher's learning: per candidate identifier how often, how recently and under which
// queries it was chosen, the learned score built from that, the recommendation exclusions and the
// pins. The only writer of "usage.json", "recommendation-exclusions.json" and
// "pinned-candidates.json". The two small lists are written at once on every change; "usage.json",
// which grows with every candidate ever used, is written off the main thread within a second of a
// change (several changes become one write) and at the latest when the program quits or the store
// goes.
class UsageStore : public QObject {
    Q_OBJECT

public:
    // How long "usage.json" waits after a change for the changes that follow it: long enough to make
    // a launch's changes one write, short enough that with the encoding and the disk's wait the
    // file holds a launch within a second.
    static constexpr int kWriteDelayMs = 250;

    explicit UsageStore(const QString& baseDirectory, Clock clock = systemClock(), QObject* parent = nullptr);
    ~UsageStore() override;

    const QHash<QString, UsageRecord>& records() const { return m_records; }
    const QSet<QString>& suppressedRecommendationIDs() const { return m_suppressed; }
    const QStringList& pinnedCandidateIDs() const { return m_pinned; }

    void record(const QString& candidateID, const QString& query, const QDateTime& now);
    double score(const QString& candidateID, const QString& query, const QDateTime& now) const;
    QStringList recentLaunchableCandidateIDs(int limit) const;
    QDateTime lastUsed(const QString& candidateID) const;
    // The used identifiers the dock can hold, by all-time use count (see AllTimeUseIndex), until
    // `visit` returns false.
    void visitByAllTimeCount(const std::function<bool(const QString&)>& visit) const;
    void resetLearning();
    // Writes a waiting change of "usage.json" now and returns once the file holds it.
    void flushPendingWrites();

    // Pins and recommendation exclusions.
    static bool isPinnable(const QString& candidateID);
    bool togglePinned(const QString& candidateID);
    BulkPinResult pin(const QStringList& candidateIDs);
    RecommendationDismissal forget(const QString& candidateID);
    void undo(const RecommendationDismissal& dismissal);
    QStringList excludedRecommendationIDs() const;
    void restoreRecommendation(const QString& candidateID);

signals:
    void recordsChanged();
    void suppressedRecommendationIDsChanged();
    void pinnedCandidateIDsChanged();

private:
    void loadPinnedCandidates();
    void persist();
    void persistSuppressedRecommendations();
    void persistPinnedCandidates();
    // After a change to all three collections: signal each, then write the three files (the usage
    // file through its writer, within a second).
    void publishAndPersistAll();
    // Every change of the records goes through these two, which keep the indexes in step.
    void putRecord(const QString& candidateID, const UsageRecord& record);
    void removeRecord(const QString& candidateID);

    DataFile m_file;
    DataFile m_suppressedFile;
    DataFile m_pinnedFile;
    DataFile m_legacyPinnedFile;
    QHash<QString, UsageRecord> m_records;
    RecentUsageIndex m_recent;
    AllTimeUseIndex m_allTime;
    QSet<QString> m_suppressed;
    QStringList m_pinned;
    mutable std::optional<QString> m_lastQuery;
    mutable QString m_lastQueryKey;
    std::unique_ptr<UsageFileMirror> m_fileRecords;
    // Last: they read the store's state and write its files until they are gone.
    DeferredFileWriter m_writer;
    DeferredFileWriter m_suppressedWriter;
    DeferredFileWriter m_pinnedWriter;
};
