/*
 * Turns file paths into launcher rows by three routes that share row(). The pinned route starts
 * from stored identifiers and keeps their order; the search route scores URLs that a file search
 * has already found and sorts them; the recent route numbers its rows so that sorting by score
 * would keep the given order. Settings and usage data are consulted on each call, and no rows are
 * kept between calls.
 */
#include "Services/FileCandidateSource.h"

#include "Core/CandidateIdentifier.h"
#include "Core/FileSearchQuery.h"
#include "Core/HomeRelativePath.h"
#include "Models/AppSettings.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"

#include <QDir>
#include <QFileInfo>

FileCandidateSource::FileCandidateSource(AppSettings& settings, UsageStore& usageStore, Clock clock)
    : m_settings(settings), m_usageStore(usageStore), m_clock(std::move(clock))
{}

QList<SearchCandidate> FileCandidateSource::candidates(const SearchQuery& query)
{
    // Typed queries are answered by the file search, later.
    Q_UNUSED(query);
    return {};
}

EmptyQueryAnswer FileCandidateSource::emptyQueryCandidates(const SearchQuery& query)
{
    Q_UNUSED(query);
    EmptyQueryAnswer answer{EmptyQuerySection::pinned, {}};
    // The stored list can hold other kinds of candidate, so each identifier is parsed and those
    // that are not files are skipped.
    for (const QString& id : m_usageStore.pinnedCandidateIDs()) {
        const auto [kind, path] = CandidateIdentifier::parse(id);
        if (kind != CandidateIdentifier::Kind::file) {
            continue;
        }
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            continue;
        }
        SearchCandidate candidate =
            row(path, isFolder(QUrl::fromLocalFile(path)) ? CandidateKind::folder : CandidateKind::file, 0);
        // row() builds an identifier from the path; the stored one replaces it so that the row
        // carries exactly the identifier that was pinned.
        candidate.id = id;
        answer.candidates.append(std::move(candidate));
    }
    return answer;
}

QList<SearchCandidate> FileCandidateSource::candidates(const QList<QUrl>& urls, const QString& query) const
{
    QList<SearchCandidate> candidates;
    const auto parsed = FileSearchQuery::parse(query);
    if (!parsed) {
        return candidates;
    }
    const auto relaxed = parsed->separatorInsensitive();
    const QDateTime now = m_clock().toUTC();
    const bool learning = m_settings.learningEnabled();
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        auto pathScore = parsed->score(path);
        // The relaxed query is tried only when the query as typed does not match, so a path that
        // matches as typed keeps that score.
        if (!pathScore && relaxed) {
            pathScore = relaxed->score(path);
        }
        if (!pathScore) {
            continue;
        }
        const bool folder = isFolder(url);
        if (folder && !m_settings.includeFoldersInSearch()) {
            continue;
        }
        const QString id = CandidateIdentifier::file(path);
        // Learned use adds to the match score, and 20 comes off each row: a match of 90 with 5
        // learned gives 75, or 70 with learning off.
        const double learned = learning ? m_usageStore.score(id, query, now) : 0.0;
        candidates.append(
            row(path, folder ? CandidateKind::folder : CandidateKind::file, learned + *pathScore - 20.0));
    }
    SearchCoordinator::sortByRank(candidates);
    return candidates;
}

QList<SearchCandidate> FileCandidateSource::recentCandidates(const QList<QUrl>& urls)
{
    QList<SearchCandidate> candidates;
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        // A directory here would be a package; this desktop has none, so only files pass (or
        // paths that vanished since the search, which opening then reports).
        if (path.isEmpty() || QFileInfo(path).isDir()) {
            continue;
        }
        // Scores fall by one for each row kept: 1000, 999, 998. Skipped URLs leave no gap because
        // rows are counted, not input.
        candidates.append(row(path, CandidateKind::file, 1000.0 - double(candidates.size())));
    }
    return candidates;
}

bool FileCandidateSource::isFolder(const QUrl& url)
{
    const QString path = url.toLocalFile();
    return !path.isEmpty() && QFileInfo(path).isDir();
}

SearchCandidate FileCandidateSource::row(const QString& path, CandidateKind kind, double score)
{
    SearchCandidate candidate;
    candidate.id = CandidateIdentifier::file(path);
    candidate.title = QFileInfo(path).fileName();
    candidate.subtitle = HomeRelativePath::shown(QFileInfo(path).path(), QDir::homePath());
    candidate.kind = kind;
    candidate.action = CandidateActions::OpenFile{QUrl::fromLocalFile(path)};
    candidate.searchableText = candidate.title;
    candidate.iconURL = QUrl::fromLocalFile(path);
    candidate.score = score;
    return candidate;
}
