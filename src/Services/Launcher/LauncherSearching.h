#pragma once

#include "Models/SearchCandidate.h"

#include <QList>
#include <QString>

// What the launcher model asks of the search: the ranked list for a query (the empty-query list
// for an empty text) and the rows carrying a tag. Synchronous, main thread, never fails.
class LauncherSearching {
public:
    virtual ~LauncherSearching() = default;

    virtual QList<SearchCandidate> localCandidates(const QString& query) = 0;
    virtual QList<SearchCandidate> taggedCandidates(const QString& tag) = 0;
};
