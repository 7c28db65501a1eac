#pragma once

#include "Core/SearchQuery.h"
#include "Models/SearchCandidate.h"

#include <QList>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <vector>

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

// One kind of launcher rows (applications, websites, files, commands, call words, intents, quick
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

    // The rows carrying a tag (its folded key), unscored, for the tag chip; none by default.
    virtual QList<SearchCandidate> taggedCandidates(const QString& tagKey)
    {
        Q_UNUSED(tagKey);
        return {};
    }
    // The tags of each row, as the user spelled them, for the tag catalog.
    virtual QList<QStringList> tagLists() { return {}; }

    // The row with this identifier (a dock entry), if this source has it.
    virtual std::optional<SearchCandidate> rowWithIdentifier(const QString& identifier, const QString& query)
    {
        Q_UNUSED(identifier);
        Q_UNUSED(query);
        return std::nullopt;
    }
};

// A source of many rows keyed once (thousands of applications): a short query matches most of
// them and the launcher keeps a few dozen, so it hands the coordinator scores and builds a row
// only for what the list keeps. Its rows are numbered; the numbering holds until `revision()`
// changes, which it does only inside `hits`.
class ScoredCandidateSource : public CandidateSource {
public:
    struct Hit {
        double score = 0; // learned score included
        std::size_t row = 0;
    };

    // The matching rows, appended to `out`. For the empty query: every row the empty launcher may
    // show.
    virtual void hits(const SearchQuery& query, std::vector<Hit>& out) = 0;
    virtual quint64 revision() const = 0;
    virtual std::size_t rowCount() const = 0;
    // Copies of one thing share an identifier.
    virtual const QString& identifier(std::size_t row) const = 0;
    virtual const QString& title(std::size_t row) const = 0;
    virtual SearchCandidate candidate(const Hit& hit) const = 0;
    // Asks the memory for what building `row` reads, a little before it is built: first (`deep`
    // false) the row's own records, then (`deep` true) what they point to. A keystroke often
    // comes after other work, so the rows kept are read from far away; asked ahead, those waits
    // overlap. Nothing by default.
    virtual void prefetchCandidate(std::size_t row, bool deep) const
    {
        Q_UNUSED(row);
        Q_UNUSED(deep);
    }

    QList<SearchCandidate> candidates(const SearchQuery& query) override
    {
        std::vector<Hit> found;
        hits(query, found);
        QList<SearchCandidate> rows;
        rows.reserve(qsizetype(found.size()));
        for (const Hit& hit : found) {
            rows.append(candidate(hit));
        }
        return rows;
    }
    bool appliesLearning() const override { return true; }
};
