/*
 * Runs name searches and recent-file requests as blocking calls on a one-thread pool and hands the
 * results back through a future watcher. A generation counter ties the two sides together: each
 * request or cancel raises it, the worker compares it before starting and the callback compares it
 * again before delivering. Both kinds of request go through backendPaths(), which filters and caps
 * what the backend found; searches are then ranked by the query, recent files by date. An absent
 * result from backendPaths() means the backend failed, an empty one that nothing was found.
 */
#include "Services/FileSearchService.h"

#include "Core/FileSearchExclusion.h"
#include "Core/FileSearchQuery.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QSet>
#include <QtConcurrent>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

bool isOfType(const QString& path, const std::optional<LauncherFileType>& type)
{
    // Without a type every path passes. The extension is lower-cased first, so that PDF and pdf
    // count alike.
    return !type ||
           LauncherFileTypes::extensions(*type).contains(LauncherFileTypes::pathExtension(path).toLower());
}

QStringList existingFolders(const QStringList& folders)
{
    QStringList usable;
    for (const QString& folder : folders) {
        if (QFileInfo::exists(folder)) {
            usable.append(folder);
        }
    }
    return usable;
}

QList<QUrl> urls(const QStringList& paths)
{
    QList<QUrl> out;
    out.reserve(paths.size());
    for (const QString& path : paths) {
        out.append(QUrl::fromLocalFile(path));
    }
    return out;
}

// Only files, only folders, or both; this desktop knows no packages, so a directory is a folder.
QList<QUrl> ranked(const FileSearchQuery& query, const QStringList& paths, bool includesFiles,
                   bool includesFolders, int limit)
{
    QStringList kept;
    // Equal flags mean both kinds are wanted, since searchNow() returns early when neither is and
    // no type is set; no path is then looked up on disk here. Otherwise a path that has vanished
    // is dropped.
    if (includesFiles == includesFolders) {
        kept = paths;
    } else {
        for (const QString& path : paths) {
            const QFileInfo info(path);
            if (info.exists() && info.isDir() == includesFolders) {
                kept.append(path);
            }
        }
    }
    return urls(query.bestPaths(kept, limit));
}

} // namespace

FileSearchService::FileSearchService(std::shared_ptr<FileSearchBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend))
{
    if (!m_backend) {
        throw std::invalid_argument("FileSearchService needs a backend");
    }
    m_worker.setMaxThreadCount(1);
    // No expiry: the idle thread stays for the next request.
    m_worker.setExpiryTimeout(-1);
}

FileSearchService::~FileSearchService()
{
    // A running request uses this object's members, so it must end before they go. Raising the
    // generation and clearing the queue first keeps the wait to that one request.
    cancelPending();
    m_worker.clear();
    m_worker.waitForDone();
}

template <typename Work> void FileSearchService::enqueue(Work work, Answer onAnswer)
{
    // With requests 1 and 2 made in a row, the counter stands at 2 when the answer to 1 arrives,
    // so that answer is dropped.
    const quint64 generation = ++m_generation;
    auto* watcher = new QFutureWatcher<QList<QUrl>>(this);
    // Connected before the future is set, so that a quick finish is not missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, onAnswer] {
        watcher->deleteLater();
        // A later keystroke asked again: this answer is stale.
        if (generation == m_generation.load() && onAnswer) {
            onAnswer(watcher->result());
        }
    });
    // A request that is already stale when its turn comes is not run: nobody waits for it.
    watcher->setFuture(QtConcurrent::run(&m_worker, [this, generation, work = std::move(work)] {
        return generation == m_generation.load() ? work() : QList<QUrl>();
    }));
}

void FileSearchService::search(const FileSearchParameters& parameters, Answer onAnswer)
{
    enqueue([this, parameters] { return searchNow(parameters); }, std::move(onAnswer));
}

void FileSearchService::recentFiles(LauncherFileType type, const QStringList& scopes,
                                    const QStringList& excludedPaths, const QStringList& excludedExtensions,
                                    int limit, Answer onAnswer)
{
    enqueue([=, this] { return recentFilesNow(type, scopes, excludedPaths, excludedExtensions, limit); },
            std::move(onAnswer));
}

void FileSearchService::cancelPending()
{
    // A running request is not interrupted; it finishes and its answer is dropped.
    ++m_generation;
}

void FileSearchService::waitForIdle()
{
    // Only the work is waited for: answers still need the event loop of this object's thread.
    m_worker.waitForDone();
}

std::optional<QStringList> FileSearchService::backendPaths(const QString& predicate,
                                                           const QStringList& folders,
                                                           const QStringList& excludedPaths,
                                                           const QStringList& excludedExtensions) const
{
    // Having no usable folder is an empty answer rather than a failure, and the backend is not
    // asked.
    if (folders.isEmpty()) {
        return QStringList();
    }
    const auto found =
        m_backend->paths({predicate, folders, excludedPaths, excludedExtensions, kMaximumPaths});
    if (!found) {
        return std::nullopt;
    }
    // The exclusions are the service's promise, whatever the backend did with them.
    QStringList kept;
    for (const QString& path : *found) {
        if (kept.size() >= kMaximumPaths) {
            break;
        }
        if (!FileSearchExclusion::isExcluded(path, excludedPaths, excludedExtensions)) {
            kept.append(path);
        }
    }
    return kept;
}

QList<QUrl> FileSearchService::searchNow(const FileSearchParameters& p) const
{
    const auto query = FileSearchQuery::parse(p.query);
    if (!query || (!p.fileType && !p.includesFiles && !p.includesFolders)) {
        return {};
    }
    const QString typeClause =
        p.fileType ? QStringLiteral(" && ") + LauncherFileTypes::metadataPredicate(*p.fileType) : QString();
    // A file type overrides both flags: files on, folders off.
    const bool files = p.includesFiles || p.fileType.has_value();
    const bool folders = p.includesFolders && !p.fileType.has_value();

    QStringList candidates;
    // Paths taken straight from the query do not pass through backendPaths(), so existence and
    // exclusions are checked here.
    for (const QString& path : query->directPaths(p.scopes)) {
        if (isOfType(path, p.fileType) && QFileInfo::exists(path) &&
            !FileSearchExclusion::isExcluded(path, p.excludedPaths, p.excludedExtensions)) {
            candidates.append(path);
        }
    }
    const QStringList usable = existingFolders(p.scopes);
    const auto keptOfType = [&p](const QStringList& paths) {
        QStringList kept;
        for (const QString& path : paths) {
            if (isOfType(path, p.fileType)) {
                kept.append(path);
            }
        }
        return kept;
    };
    const auto first =
        backendPaths(query->metadataPredicate() + typeClause, usable, p.excludedPaths, p.excludedExtensions);
    if (first) {
        candidates.append(keptOfType(*first));
    }
    const QList<QUrl> answer = ranked(*query, candidates, files, folders, p.limit);
    // The relaxed search runs only when the backend answered and nothing matched; after a failure
    // the direct paths are all there is to rank.
    if (!answer.isEmpty() || !first) {
        return answer;
    }
    const auto relaxed = query->separatorInsensitive();
    if (!relaxed) {
        return answer;
    }
    // With the same predicate the backend would be asked the same question, so the candidates in
    // hand are ranked again under the relaxed query.
    if (relaxed->metadataPredicate() == query->metadataPredicate()) {
        return ranked(*relaxed, candidates, files, folders, p.limit);
    }
    const auto second = backendPaths(relaxed->metadataPredicate() + typeClause, usable, p.excludedPaths,
                                     p.excludedExtensions);
    return ranked(*relaxed, second ? keptOfType(*second) : QStringList(), files, folders, p.limit);
}

QList<QUrl> FileSearchService::recentFilesNow(LauncherFileType type, const QStringList& scopes,
                                              const QStringList& excludedPaths,
                                              const QStringList& excludedExtensions, int limit) const
{
    const QStringList usable = existingFolders(scopes);
    QStringList paths;
    for (const auto& window : recentWindows) {
        QString predicate = LauncherFileTypes::metadataPredicate(type);
        if (window) {
            predicate += QStringLiteral(" && kMDItemFSContentChangeDate >= $time.today(-%1)").arg(*window);
        }
        const auto found = backendPaths(predicate, usable, excludedPaths, excludedExtensions);
        if (!found) {
            return {};
        }
        // The wider window covers the narrower one, so its list replaces the last. With a limit of
        // 20, 5 files from the first window and 24 from the second end the loop there.
        paths.clear();
        QSet<QString> seen;
        for (const QString& path : *found) {
            // Duplicates are removed here so that they do not count towards the limit.
            if (!seen.contains(path) && isOfType(path, type)) {
                seen.insert(path);
                paths.append(path);
            }
        }
        if (paths.size() >= limit) {
            break;
        }
    }
    return urls(newestFirst(paths, limit));
}

QStringList FileSearchService::newestFirst(const QStringList& paths, int limit)
{
    QList<std::pair<qint64, QString>> dated;
    dated.reserve(paths.size());
    for (const QString& path : paths) {
        // Dates are read once before sorting, so a file modified meanwhile cannot upset the
        // comparison; an invalid date gets the smallest value and sorts last.
        const QDateTime modified = QFileInfo(path).lastModified();
        dated.append(
            {modified.isValid() ? modified.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), path});
    }
    std::sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : FileSearchQuery::codePointLess(a.second, b.second);
    });
    QStringList out;
    for (qsizetype i = 0; i < dated.size() && i < limit; ++i) {
        out.append(dated[i].second);
    }
    return out;
}
