/*
 * Counts uses of launcher items per local hour, in a list in memory that a JSON file mirrors. The
 * constructor loads and prunes that file, and from then on record(), clear() and a change of the
 * retention setting alter the list, signal the change and then write it out. pruned() restores the
 * order by hour and drops what is too old, empty or over the limit. record() depends on that
 * order, because it searches from the newest hour backwards and stops at the first older one.
 */
#include "Services/UsageActivityStore.h"

#include "Core/ActivityJson.h"
#include "Core/QuorlinJson.h"
#include "Models/AppSettings.h"
#include "Models/UsageItemKind.h"

#include <QDir>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>

// m_file is declared before m_clock, so it is given the clock before the move empties the
// parameter.
UsageActivityStore::UsageActivityStore(const AppSettings& settings, const QString& baseDirectory, Clock clock,
                                       QObject* parent)
    : QObject(parent), m_settings(settings),
      m_file(QDir(baseDirectory).filePath(QStringLiteral("usage-activity.json")), clock),
      m_clock(std::move(clock)),
      m_writer(m_file, QStringLiteral("usage activity"), DeferredFileWriter::encodedAtOnce([this] {
                   return QuorlinJson::encode(ActivityJson::encodeActivity(m_buckets),
                                              QuorlinJson::Layout::compact);
               }))
{
    // Runs in the body, when m_writer exists, because load() may write the pruned list straight
    // back.
    load(m_clock());
    // Queued, so that the pruning reads the setting's new value.
    connect(
        &settings, &AppSettings::activityHistoryRetentionDaysChanged, this,
        [this] { pruneAndPersist(m_clock()); }, Qt::QueuedConnection);
}

QDateTime UsageActivityStore::hourStart(const QDateTime& date)
{
    // The hour is cut in local time and stored in UTC: 14:37 at UTC+5:30 becomes 14:00 local, kept
    // as 08:30 UTC. If the cut time is not valid, the moment itself serves as the hour.
    const QDateTime local = date.toLocalTime();
    const QDateTime start(local.date(), QTime(local.time().hour(), 0), Qt::LocalTime);
    return start.isValid() ? start.toUTC() : date.toUTC();
}

QDateTime UsageActivityStore::retentionStart(const QDateTime& now) const
{
    // Today counts as one of the days, hence 1 - days: with 7 days on 10 June the window starts at
    // the beginning of 4 June. A setting of 0 is raised to 1 and keeps today only.
    const int days = qBound(1, m_settings.activityHistoryRetentionDays(), 90);
    const QDate today = now.toLocalTime().date();
    const QDateTime moved = today.addDays(1 - days).startOfDay(Qt::LocalTime);
    return moved.isValid() ? moved.toUTC() : today.startOfDay(Qt::LocalTime).toUTC();
}

QList<UsageActivityBucket> UsageActivityStore::pruned(QList<UsageActivityBucket> buckets,
                                                      const QDateTime& retentionStart)
{
    // A bucket that starts exactly at the window's start stays.
    buckets.removeIf([&retentionStart](const UsageActivityBucket& bucket) {
        return bucket.hour < retentionStart || bucket.count < 1;
    });
    std::stable_sort(buckets.begin(), buckets.end(),
                     [](const UsageActivityBucket& a, const UsageActivityBucket& b) {
                         if (a.hour != b.hour) {
                             return a.hour < b.hour;
                         }
                         return a.id < b.id;
                     });
    // The sort put the oldest hours first, so the excess leaves from the front: of 20,005 buckets
    // the first 5 go.
    if (buckets.size() > kMaximumBuckets) {
        buckets.remove(0, buckets.size() - kMaximumBuckets);
    }
    return buckets;
}

void UsageActivityStore::record(const QString& candidateID, const QDateTime& at)
{
    if (!m_settings.activityHistoryEnabled() || !UsageItemKinds::classify(candidateID)) {
        return;
    }
    const QDateTime hour = hourStart(at);
    bool found = false;
    // Only the buckets of the latest hours need looking at: the list is ordered by hour.
    for (qsizetype i = m_buckets.size() - 1; i >= 0; --i) {
        UsageActivityBucket& bucket = m_buckets[i];
        if (bucket.hour < hour) {
            break;
        }
        if (bucket.hour == hour && bucket.id == candidateID) {
            // A count read from the file may already be at the top.
            if (bucket.count < std::numeric_limits<qint64>::max()) {
                ++bucket.count;
            }
            found = true;
            break;
        }
    }
    // The window is measured from the time of the use, not from m_clock.
    const QDateTime start = retentionStart(at);
    if (!found) {
        // Must be read before the append, after which last() is the new bucket itself. A use dated
        // before the newest hour, as after the clock was set back, then needs a sort to restore
        // the order by hour.
        const bool outOfOrder = !m_buckets.isEmpty() && m_buckets.last().hour > hour;
        m_buckets.append({candidateID, hour, 1});
        if (outOfOrder) {
            m_buckets = pruned(m_buckets, start);
        }
    }
    // The first bucket has the oldest hour, so looking at it alone tells whether anything has
    // expired.
    if (m_buckets.size() > kMaximumBuckets || (!m_buckets.isEmpty() && m_buckets.first().hour < start)) {
        m_buckets = pruned(m_buckets, start);
    }
    emit bucketsChanged();
    persist();
}

void UsageActivityStore::pruneAndPersist(const QDateTime& now)
{
    // Comparing the whole list spares the signal and the write when pruning changes nothing.
    const QList<UsageActivityBucket> kept = pruned(m_buckets, retentionStart(now));
    if (kept == m_buckets) {
        return;
    }
    m_buckets = kept;
    emit bucketsChanged();
    persist();
}

void UsageActivityStore::clear()
{
    m_buckets.clear();
    emit bucketsChanged();
    persist();
}

void UsageActivityStore::load(const QDateTime& now)
{
    const auto document = m_file.readJson<ActivityJson::ActivityDocument>(ActivityJson::decodeActivity);
    if (!document) {
        return;
    }
    m_buckets = pruned(document->buckets, retentionStart(now));
    // pruned() only removes or reorders, so an equal size means nothing was dropped. A file that
    // was merely out of order is not rewritten; one with another schema version is.
    if (m_buckets.size() != document->buckets.size() || document->schemaVersion != 1) {
        persist();
    }
}

void UsageActivityStore::persist()
{
    m_writer.writeNow();
}
