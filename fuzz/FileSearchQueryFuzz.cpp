// File-search queries. The first line is the typed text; every further line is a path the search
// found, to be judged and ordered.
#include "Core/FileSearchQuery.h"
#include "FuzzSupport.h"

#include <QSet>

namespace {

// Parses the first line as a query and runs it over the remaining lines as paths, then does the
// same with its relaxed form if it has one. Both go through exercise, which checks the rules for a
// parsed query and calls the rest only to see that it survives.
void exercise(const FileSearchQuery& query, const QStringList& paths)
{
    Fuzz::check(!query.nameTerms.isEmpty(), "file search: a parsed query with nothing to look for");
    Fuzz::check(!query.absolutePath || query.absolutePath->startsWith(QLatin1Char('/')),
                "file search: an absolute path that does not start with a slash");
    query.metadataPredicate();
    query.directPaths({QStringLiteral("/home/user"), QStringLiteral("/")});
    for (const QString& path : paths) {
        query.score(path);
    }
    const QStringList best = query.bestPaths(paths, 5);
    Fuzz::check(best.size() <= 5 && QSet<QString>(best.begin(), best.end()).size() == best.size(),
                "file search: the best paths are too many or repeat");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = Fuzz::text(data, size).split(QLatin1Char('\n'));
    // Splitting gives at least one element, even for empty input, so first() below is valid and
    // this list may be empty.
    const QStringList paths = lines.mid(1);
    const auto query = FileSearchQuery::parse(lines.first());
    if (!query) {
        return 0;
    }
    exercise(*query, paths);
    if (const auto relaxed = query->separatorInsensitive()) {
        Fuzz::check(!relaxed->separatorInsensitive(), "file search: a relaxed query relaxed again");
        exercise(*relaxed, paths);
    }
    return 0;
}
