#pragma once

#include "Core/Clock.h"
#include "Models/UsageActivityBucket.h"
#include "Platform/DataFile.h"
#include "Services/DeferredFileWriter.h"

#include <QList>
#include <QObject>

class AppSettings;

// Launcher use in hour buckets (identifier, hour, count), for the dashboard and the automatic
// dock. Kept for the retention window (1 to 90 days) and at most 20,000 buckets, ordered by hour
// then identifier. Hours and days are those of the local time zone. The only writer of
// "usage-activity.json"; a file it cannot read is kept aside, never overwritten.
class UsageActivityStore : public QObject {
    Q_OBJECT

public:
    UsageActivityStore(const AppSettings& settings, const QString& baseDirectory, Clock clock = systemClock(),
                       QObject* parent = nullptr);

    const QList<UsageActivityBucket>& buckets() const { return m_buckets; }
    QString filePath() const { return m_file.path(); }

    // One use of a launcher item, while activity history is on and only for item kinds the
    // statistics count.
    void record(const QString& candidateID, const QDateTime& at);
    QDateTime retentionStart(const QDateTime& now) const;
    void pruneAndPersist(const QDateTime& now);
    void clear();

    static constexpr qsizetype kMaximumBuckets = 20'000;

    static QDateTime hourStart(const QDateTime& date);
    static QList<UsageActivityBucket> pruned(QList<UsageActivityBucket> buckets,
                                             const QDateTime& retentionStart);

signals:
    void bucketsChanged();

private:
    void load(const QDateTime& now);
    void persist();

    const AppSettings& m_settings;
    DataFile m_file;
    Clock m_clock;
    QList<UsageActivityBucket> m_buckets;
    // Last: it reads m_buckets until it is gone.
    DeferredFileWriter m_writer;
};
