#pragma once

#include "Models/UsageRecord.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <set>

// The used identifiers the dock can hold (applications, websites, commands) in the automatic dock's
// all-time order: use count, highest first, equal counts in Unicode scalar order of the identifier.
// Kept in step with every change of the usage records, so the dock reads its first few without
// ranking every record after each launch.
class AllTimeUseIndex {
public:
    void rebuild(const QHash<QString, UsageRecord>& records);
    void clear();
    // The record of `candidateID` was added, replaced or removed: `before` and `after` are its use
    // count before and after the change, 0 where there was (or is) no record.
    void replace(const QString& candidateID, qint64 before, qint64 after);

    // Gives the identifiers in order until `visit` returns false.
    void visit(const std::function<bool(const QString&)>& visit) const;

private:
    struct Entry {
        qint64 count;
        QList<uint> scalars; // the identifier's Unicode scalars, the order of equal counts
        QString candidateID;
    };
    struct MostUsedFirst {
        bool operator()(const Entry& a, const Entry& b) const
        {
            if (a.count != b.count) {
                return a.count > b.count;
            }
            if (a.scalars != b.scalars) {
                return a.scalars < b.scalars;
            }
            // Distinct texts with the same scalars (unpaired surrogates) stay apart.
            return a.candidateID < b.candidateID;
        }
    };
    static bool isIndexed(const QString& candidateID, qint64 count);
    std::set<Entry, MostUsedFirst> m_entries;
};
