#pragma once

#include "Core/CandidateSource.h"
#include "Core/Clock.h"

#include <QList>
#include <QString>
#include <QUrl>

class AppSettings;
class UsageStore;

// Files as launcher rows. A file search answers later, so typed queries get their file rows
// through `candidates(urls, query)` once the search is back; the empty launcher lists the files
// the user pinned that still exist.
class FileCandidateSource : public CandidateSource {
public:
    FileCandidateSource(AppSettings& settings, UsageStore& usageStore, Clock clock);

    QList<SearchCandidate> candidates(const SearchQuery& query) override;
    EmptyQueryAnswer emptyQueryCandidates(const SearchQuery& query) override;
    bool appliesLearning() const override { return true; }

    // The rows of a file search's answer for the typed text, ranked.
    QList<SearchCandidate> candidates(const QList<QUrl>& urls, const QString& query) const;
    // The recently opened files, in the given order (folders left out).
    static QList<SearchCandidate> recentCandidates(const QList<QUrl>& urls);
    // A directory that is not a package (this desktop has none); false for files and missing paths.
    static bool isFolder(const QUrl& url);

private:
    static SearchCandidate row(const QString& path, CandidateKind kind, double score);

    AppSettings& m_settings;
    UsageStore& m_usageStore;
    Clock m_clock;
};
