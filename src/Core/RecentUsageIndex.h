#pragma once

#include "Models/UsageRecord.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <set>

// The "app:" and "website:" identifiers of the usage records in the order of the empty launcher's
// recent section: newest last use first, equal times by identifier ascending. It is kept in step
// with every change of the records, so the first few are read without sorting all of them on every
// showing of the panel. Gives what UsageScoring::recentLaunchableCandidateIDs gives over the same
// records.
class RecentUsageIndex {
public:
    static bool isLaunchable(const QString& candidateID);

    void rebuild(const QHash<QString, UsageRecord>& records);
    void clear();
    // The record of `candidateID` was added, replaced or removed: `before` and `after` are its last
    // use before and after the change, null where there was (or is) no record.
    void replace(const QString& candidateID, const QDateTime* before, const QDateTime* after);

    // The first `limit` identifiers not in `excluded`; none for a limit below 1.
    QStringList newest(const QSet<QString>& excluded, int limit) const;
    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    struct Entry {
        QDateTime lastUsed;
        QString candidateID;
    };
    struct NewestFirst {
        bool operator()(const Entry& a, const Entry& b) const
        {
            return a.lastUsed != b.lastUsed ? a.lastUsed > b.lastUsed : a.candidateID < b.candidateID;
        }
    };
    std::set<Entry, NewestFirst> m_entries;
};
