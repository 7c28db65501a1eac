#pragma once

#include "Core/SearchQuery.h"
#include "Models/SearchCandidate.h"

#include <QList>

// Where the empty launcher shows a source's rows.
enum class EmptyQuerySection {
    pinned,      // after the recent rows, among the user's pins
    recommended, // the ranked recommendations below
};

// What a source lists while nothing is typed.
struct EmptyQueryAnswer {
    EmptyQuerySection section = EmptyQuerySection::recommended;
    QList<SearchCandidate> candidates;
};

// One kind of launcher rows (applications, websites, commands, call words, intents, quick
// commands, quit rows, ...). The search coordinator asks its sources in the order they were added,
// merges their rows by identifier, drops the duplicates its rules name and ranks what is left.
// Sources live on the main thread; one that answers later (a file search, the network) tags its
// answer with the query's generation, and an answer for an older generation is dropped.
class CandidateSource {
public:
    virtual ~CandidateSource() = default;

    // Rows for a typed query (never the empty one), in the order they are merged.
    virtual QList<SearchCandidate> candidates(const SearchQuery& query) = 0;

    // Rows for the empty launcher and their section; none by default.
    virtual EmptyQueryAnswer emptyQueryCandidates(const SearchQuery& query)
    {
        Q_UNUSED(query);
        return {};
    }

    // Whether what the user chose before lifts this source's rows (learning in the settings
    // permitting). Rows of sources that say no keep fixed scores.
    virtual bool appliesLearning() const = 0;
};
