/*
 * Keeps usage records, recommendation exclusions and pins in memory and answers the launcher's
 * questions from there. Each change updates the collection, signals it and then asks for a write.
 * Records pass through putRecord() and removeRecord(), which also update the recency index, the
 * all-time index and the mirror that the usage file is written from. Exclusions and pins affect
 * each other: pinning an item lifts its exclusion, and forgetting it removes its pin.
 */
#include "Services/UsageStore.h"

#include "Core/CandidateIdentifier.h"
#include "Core/QuorlinJson.h"
#include "Core/SensitiveTextPolicy.h"
#include "Core/UsageJson.h"
#include "Core/UsageScoring.h"

#include <QDir>

#include <algorithm>

UsageStore::UsageStore(const QString& baseDirectory, Clock clock, QObject* parent)
    : QObject(parent), m_file(QDir(baseDirectory).filePath(QStringLiteral("usage.json")), clock),
      m_suppressedFile(QDir(baseDirectory).filePath(QStringLiteral("recommendation-exclusions.json")), clock),
      m_pinnedFile(QDir(baseDirectory).filePath(QStringLiteral("pinned-candidates.json")), clock),
      // Only ever read, to take its pins over into pinned-candidates.json.
      m_legacyPinnedFile(QDir(baseDirectory).filePath(QStringLiteral("pinned-applications.json")), clock,
                         DataFile::Use::readOnly),
      m_writer(
          m_file, QStringLiteral("usage metadata"),
          [this] {
              // The changes are handed over as they happen: the worker takes them all when it writes.
              return [records = m_fileRecords.get()] { return records->encode(); };
          },
          kWriteDelayMs),
      m_suppressedWriter(m_suppressedFile, QStringLiteral("recommendation exclusions"),
                         DeferredFileWriter::encodedAtOnce([this] {
                             // The exclusions are a set without a fixed order; the sorted list
                             // gives the same set the same file.
                             return QuorlinJson::encode(
                                 UsageJson::encodeIdentifiers(excludedRecommendationIDs()));
                         })),
      m_pinnedWriter(m_pinnedFile, QStringLiteral("pinned candidates"),
                     DeferredFileWriter::encodedAtOnce(
                         [this] { return QuorlinJson::encode(UsageJson::encodeIdentifiers(m_pinned)); }))
{
    m_records = m_file.readJson<QHash<QString, UsageRecord>>(UsageJson::decodeRecords)
                    .value_or(QHash<QString, UsageRecord>());
    // The indexes are built from the whole table once; later changes reach them one record at a
    // time.
    m_recent.rebuild(m_records);
    m_allTime.rebuild(m_records);
    // Has to exist before m_writer is first used, since the writer's encoder takes this pointer.
    m_fileRecords = std::make_unique<UsageFileMirror>(m_records);
    // The records' texts are made now, in the background, rather than at the first launch's write.
    m_writer.prepare([records = m_fileRecords.get()] { records->prepare(); });
    const auto excluded = m_suppressedFile.readJson<QStringList>(UsageJson::decodeIdentifiers);
    if (excluded) {
        m_suppressed = QSet<QString>(excluded->cbegin(), excluded->cend());
    }
    loadPinnedCandidates();
}

UsageStore::~UsageStore()
{
    // Flushed while every member is still alive. The mirror also outlives the writer, because
    // members are destroyed in reverse order of declaration.
    m_writer.flush();
}

void UsageStore::flushPendingWrites()
{
    m_writer.flush();
}

void UsageStore::putRecord(const QString& candidateID, const UsageRecord& record)
{
    // The old time and count are copied before the insert, which overwrites them and may
    // invalidate the iterator. The indexes need them to replace the old entry; a null time and a
    // count of 0 stand for no earlier record.
    const auto it = m_records.constFind(candidateID);
    const std::optional<QDateTime> before =
        it != m_records.cend() ? std::optional<QDateTime>(it.value().lastUsed) : std::nullopt;
    const qint64 countBefore = it != m_records.cend() ? it.value().count : 0;
    m_records.insert(candidateID, record);
    m_recent.replace(candidateID, before ? &*before : nullptr, &record.lastUsed);
    m_allTime.replace(candidateID, countBefore, record.count);
    m_fileRecords->put(candidateID, record);
}

void UsageStore::removeRecord(const QString& candidateID)
{
    const auto it = m_records.constFind(candidateID);
    if (it == m_records.cend()) {
        return;
    }
    // Copied first, because the iterator is no longer valid after the removal.
    const QDateTime before = it.value().lastUsed;
    const qint64 countBefore = it.value().count;
    m_records.remove(candidateID);
    m_recent.replace(candidateID, &before, nullptr);
    m_allTime.replace(candidateID, countBefore, 0);
    m_fileRecords->remove(candidateID);
}

void UsageStore::loadPinnedCandidates()
{
    // The older file is consulted only while the new one is absent, so a new file that cannot be
    // read does not bring old pins back.
    const bool fromLegacy = m_pinnedFile.isAbsent();
    DataFile& source = fromLegacy ? m_legacyPinnedFile : m_pinnedFile;
    const auto ids = source.readJson<QStringList>(UsageJson::decodeIdentifiers);
    if (!ids) {
        return;
    }
    for (const QString& id : *ids) {
        // Drops identifiers that cannot be pinned and repeats, keeping the order of first
        // appearance.
        if (isPinnable(id) && !m_pinned.contains(id)) {
            m_pinned.append(id);
        }
    }
    // Writes the pins taken over, so that later starts find the new file and leave the old one
    // alone.
    if (fromLegacy) {
        persistPinnedCandidates();
    }
}

void UsageStore::persist()
{
    m_writer.schedule();
}

void UsageStore::persistSuppressedRecommendations()
{
    m_suppressedWriter.writeNow();
}

void UsageStore::persistPinnedCandidates()
{
    m_pinnedWriter.writeNow();
}

void UsageStore::publishAndPersistAll()
{
    emit recordsChanged();
    emit suppressedRecommendationIDsChanged();
    emit pinnedCandidateIDsChanged();
    persist();
    persistSuppressedRecommendations();
    persistPinnedCandidates();
}

void UsageStore::record(const QString& candidateID, const QString& query, const QDateTime& now)
{
    // A first use starts from a count of 0 and a date in the distant past, and recordUse() then
    // updates this copy. The table changes only through putRecord().
    UsageRecord updated = m_records.value(candidateID, UsageRecord{0, UsageScoring::distantPast(), {}});
    // A secret-looking text still counts the use, but is not kept as its query: the file would
    // hold it in the clear.
    UsageScoring::recordUse(updated, SensitiveTextPolicy::shouldExclude(query) ? QString() : query, now);
    putRecord(candidateID, updated);
    emit recordsChanged();
    // Using an item lifts its exclusion, so it may be recommended again. The exclusions are
    // signalled and written only if it was excluded.
    const bool wasExcluded = m_suppressed.remove(candidateID);
    if (wasExcluded) {
        emit suppressedRecommendationIDsChanged();
    }
    persist();
    if (wasExcluded) {
        persistSuppressedRecommendations();
    }
}

double UsageStore::score(const QString& candidateID, const QString& query, const QDateTime& now) const
{
    const auto it = m_records.constFind(candidateID);
    if (it == m_records.cend()) {
        return 0;
    }
    // The coordinator scores every candidate with the same query: fold it once per keystroke.
    if (!m_lastQuery || *m_lastQuery != query) {
        // The last query is optional rather than a plain string, so that the first one is folded
        // even when it is empty.
        m_lastQuery = query;
        m_lastQueryKey = UsageScoring::queryKey(query);
    }
    return UsageScoring::scoreForKey(&it.value(), m_lastQueryKey, now);
}

QStringList UsageStore::recentLaunchableCandidateIDs(int limit) const
{
    // Exclusions are handed over with each question rather than kept in the index, so excluding or
    // restoring an item needs no change there.
    return m_recent.newest(m_suppressed, limit);
}

void UsageStore::visitByAllTimeCount(const std::function<bool(const QString&)>& visit) const
{
    m_allTime.visit(visit);
}

QDateTime UsageStore::lastUsed(const QString& candidateID) const
{
    const auto it = m_records.constFind(candidateID);
    return it == m_records.cend() ? UsageScoring::distantPast() : it.value().lastUsed;
}

// Pins survive a reset; records and exclusions do not. It bypasses removeRecord(), so both indexes
// and the mirror have to be cleared here as well.
void UsageStore::resetLearning()
{
    m_records.clear();
    m_recent.clear();
    m_allTime.clear();
    m_fileRecords->clear();
    m_suppressed.clear();
    emit recordsChanged();
    emit suppressedRecommendationIDsChanged();
    persist();
    persistSuppressedRecommendations();
}

bool UsageStore::isPinnable(const QString& candidateID)
{
    return CandidateIdentifier::isPinnable(candidateID);
}

// The result says whether the identifier can be pinned, not whether it is pinned now: unpinning
// returns true too.
bool UsageStore::togglePinned(const QString& candidateID)
{
    if (!isPinnable(candidateID)) {
        return false;
    }
    if (m_pinned.contains(candidateID)) {
        m_pinned.removeAll(candidateID);
        emit pinnedCandidateIDsChanged();
        persistPinnedCandidates();
        return true;
    }
    if (m_suppressed.remove(candidateID)) {
        emit suppressedRecommendationIDsChanged();
    }
    m_pinned.append(candidateID);
    emit pinnedCandidateIDsChanged();
    persistSuppressedRecommendations();
    persistPinnedCandidates();
    return true;
}

// Sorts each distinct identifier into one of three results. For a, a, b with b already pinned, a
// is listed once as pinned and b as already pinned.
BulkPinResult UsageStore::pin(const QStringList& candidateIDs)
{
    BulkPinResult result;
    QSet<QString> seen;
    bool unsuppressed = false;
    for (const QString& id : candidateIDs) {
        if (seen.contains(id)) {
            continue;
        }
        seen.insert(id);
        if (!isPinnable(id)) {
            result.unsupported.append(id);
        } else if (m_pinned.contains(id)) {
            result.alreadyPinned.append(id);
        } else {
            // The removal stands on the left of the || so that it still runs once the flag is
            // true; the other way round, later identifiers would stay excluded.
            unsuppressed = m_suppressed.remove(id) || unsuppressed;
            m_pinned.append(id);
            result.pinned.append(id);
        }
    }
    // When nothing was newly pinned, nothing is signalled or written.
    if (!result.pinned.isEmpty()) {
        if (unsuppressed) {
            emit suppressedRecommendationIDsChanged();
        }
        emit pinnedCandidateIDsChanged();
        persistSuppressedRecommendations();
        persistPinnedCandidates();
    }
    return result;
}

RecommendationDismissal UsageStore::forget(const QString& candidateID)
{
    // The record and the pin's position are saved before anything is removed, since undo() has
    // only this value to restore them from.
    RecommendationDismissal dismissal;
    dismissal.candidateID = candidateID;
    if (const auto it = m_records.constFind(candidateID); it != m_records.cend()) {
        dismissal.record = it.value();
    }
    if (const qsizetype index = m_pinned.indexOf(candidateID); index >= 0) {
        dismissal.pinIndex = index;
    }
    removeRecord(candidateID);
    m_suppressed.insert(candidateID);
    m_pinned.removeAll(candidateID);
    publishAndPersistAll();
    return dismissal;
}

void UsageStore::undo(const RecommendationDismissal& dismissal)
{
    // Puts the saved record back over any made since the item was forgotten.
    if (dismissal.record) {
        putRecord(dismissal.candidateID, *dismissal.record);
    }
    m_suppressed.remove(dismissal.candidateID);
    // An item pinned again in the meantime keeps its new place. The position is capped because the
    // list may have shrunk: with a, b, c pinned, forgetting c saves 2; if b is then unpinned, c
    // returns at min(2, 1) = 1, after a.
    if (dismissal.pinIndex && !m_pinned.contains(dismissal.candidateID)) {
        m_pinned.insert(std::min(*dismissal.pinIndex, m_pinned.size()), dismissal.candidateID);
    }
    publishAndPersistAll();
}

QStringList UsageStore::excludedRecommendationIDs() const
{
    QStringList ids(m_suppressed.cbegin(), m_suppressed.cend());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Lifts the exclusion only: a record or pin removed by forget() does not come back this way. An
// identifier that is not excluded causes no signal and no write.
void UsageStore::restoreRecommendation(const QString& candidateID)
{
    if (m_suppressed.remove(candidateID)) {
        emit suppressedRecommendationIDsChanged();
        persistSuppressedRecommendations();
    }
}
