/*
 * Keeps the selected tag, the file type and the kind filter in step with the result list, and runs
 * the file search behind them. A filter change updates the list at once and then calls
 * scheduleFileSearch, which asks for recent files straight away, parks a typed request and starts
 * a timer, or searches for nothing. startTypedFileSearch takes the parked request and sends it.
 * Both kinds of answer must pass isCurrent before they touch the results. Choosing a tag clears
 * the file type and the other way round, so the two filters do not apply together.
 */
#include "Core/Graphemes.h"
#include "Core/LauncherTagPolicy.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/TextFold.h"
#include "Models/AppSettings.h"
#include "Services/FileSearchService.h"
#include "Services/Launcher/LauncherModel.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

// The chip bar's filters and the file search merged into the typed results. The disk is only
// ever walked on the file search service's worker; answers come back here and are dropped when
// the text or the filters moved on meanwhile.

void LauncherModel::selectTag(const std::optional<QString>& tag)
{
    std::optional<QString> chosen = tag;
    // Choosing the tag that is already selected clears it. Cleaned keys are compared, so two
    // spellings that give the same key count as one tag.
    if (tag && m_selectedTag &&
        LauncherTagPolicy::tagKey(LauncherTagPolicy::clean(*tag)) ==
            LauncherTagPolicy::tagKey(LauncherTagPolicy::clean(*m_selectedTag))) {
        chosen.reset();
    }
    if (chosen == m_selectedTag) {
        return;
    }
    m_selectedTag = chosen;
    emit selectedTagChanged();
    if (chosen && m_selectedFileType) {
        m_selectedFileType.reset();
        emit selectedFileTypeChanged();
    }
    refresh();
    setSelectedIndex(0);
    scheduleFileSearch();
}

void LauncherModel::selectFileType(const std::optional<LauncherFileType>& type)
{
    // The same toggle rule as for tags: with a type selected, choosing it again gives nullopt and
    // clears the filter. Passing nullopt while nothing is selected changes nothing and returns
    // below.
    const std::optional<LauncherFileType> chosen = type == m_selectedFileType ? std::nullopt : type;
    if (chosen == m_selectedFileType) {
        return;
    }
    m_selectedFileType = chosen;
    emit selectedFileTypeChanged();
    if (chosen && m_selectedTag) {
        m_selectedTag.reset();
        emit selectedTagChanged();
    }
    refresh();
    setSelectedIndex(0);
    scheduleFileSearch();
}

void LauncherModel::toggleKindFilter(LauncherFilterKind kind)
{
    const LauncherKindFilterState before = kindFilterState();
    LauncherKindFilterState after = before;
    after.toggle(kind);
    AppSettings& settings = m_services.settings;
    // The two switches are written only when the toggle moved them; the set of kinds is written on
    // each call.
    if (after.fileSearchEnabled != before.fileSearchEnabled) {
        settings.setFileSearchEnabled(after.fileSearchEnabled);
    }
    if (after.includeFoldersInSearch != before.includeFoldersInSearch) {
        settings.setIncludeFoldersInSearch(after.includeFoldersInSearch);
    }
    settings.setLauncherKindFilter(after.enabled);
    recomputePresentedResults();
    // The selection is kept where it still fits instead of going back to the top. With index 7 and
    // 3 rows left, min(7, 2) gives 2; an empty list gives 0.
    setSelectedIndex(std::min(m_selectedIndex, std::max<qsizetype>(m_presentedResults.size() - 1, 0)));
    scheduleFileSearch();
}

void LauncherModel::scheduleFileSearch()
{
    // Raised before any early return, so answers still on their way become stale even when this
    // call starts no new search.
    ++m_fileSearchGeneration;
    m_fileSearchTimer.stop();
    m_waitingFileSearch.reset();
    FileSearchService* files = m_composition.fileSearch.get();
    if (!files) {
        return;
    }
    // A request still queued for an older text would only walk the disk for nothing.
    files->cancelPending();

    const AppSettings& settings = m_services.settings;
    const LauncherKindFilter kinds = kindFilterState().effective();
    FileSearchRequest request{m_query,
                              m_selectedFileType,
                              kinds.enabled.count(LauncherFilterKind::file) > 0,
                              kinds.enabled.count(LauncherFilterKind::folder) > 0,
                              settings.searchScopes(),
                              settings.excludedPaths(),
                              settings.excludedExtensions()};

    // A chosen type with no tag and a query that folds to nothing lists recent files, without the
    // timer or the minimum length below. The answer replaces the results, as there is no typed
    // text to merge for.
    if (m_selectedFileType && !m_selectedTag && TextFold::fold(m_query).isEmpty()) {
        const quint64 generation = m_fileSearchGeneration;
        QPointer<LauncherModel> self(this);
        files->recentFiles(*m_selectedFileType, request.scopes, request.excludedPaths,
                           request.excludedExtensions, fileSearchLimit,
                           [self, request, generation](const QList<QUrl>& urls) {
                               if (!self || !self->isCurrent(request, generation)) {
                                   return;
                               }
                               self->setResults(self->m_services.search->recentFileCandidates(urls));
                               self->setSelectedIndex(0);
                           });
        return;
    }
    // A chosen type searches even when the file search setting is off; a selected tag stops the
    // typed search in either case.
    if ((!m_selectedFileType && !settings.fileSearchEnabled()) || m_selectedTag) {
        return;
    }
    if (!m_selectedFileType && !request.includesFiles && !request.includesFolders) {
        return;
    }
    // Graphemes are counted, not code units: an "e" with a combining accent is one and too short,
    // while "ab" is two and passes.
    if (Graphemes::count(m_query) < 2 || m_query.startsWith(QLatin1String("ai "))) {
        return;
    }
    // Each call empties this slot at its start, so of several calls before the timer fires, at
    // most the last one's request is left to send.
    m_waitingFileSearch = std::move(request);
    m_fileSearchTimer.start();
}

void LauncherModel::startTypedFileSearch()
{
    if (!m_waitingFileSearch || !m_composition.fileSearch) {
        return;
    }
    // Taking the request also empties the slot, so a second call finds nothing to send. The
    // current generation belongs to this request, because a newer scheduleFileSearch would have
    // dropped it.
    const FileSearchRequest request = *std::exchange(m_waitingFileSearch, std::nullopt);
    const quint64 generation = m_fileSearchGeneration;
    FileSearchParameters parameters;
    parameters.query = request.query;
    parameters.scopes = request.scopes;
    parameters.excludedPaths = request.excludedPaths;
    parameters.excludedExtensions = request.excludedExtensions;
    parameters.includesFiles = request.includesFiles;
    parameters.includesFolders = request.includesFolders;
    parameters.fileType = request.fileType;
    parameters.limit = fileSearchLimit;
    QPointer<LauncherModel> self(this);
    m_composition.fileSearch->search(parameters, [self, request, generation](const QList<QUrl>& urls) {
        if (self && self->isCurrent(request, generation)) {
            self->mergeFileResults(urls, request.query);
        }
    });
}

bool LauncherModel::isCurrent(const FileSearchRequest& request, quint64 generation) const
{
    // The generation catches each change that went through scheduleFileSearch. Comparing the query
    // and the type also catches a change that has not been scheduled yet.
    return generation == m_fileSearchGeneration && request.query == m_query &&
           request.fileType == m_selectedFileType;
}

void LauncherModel::mergeFileResults(const QList<QUrl>& urls, const QString& query)
{
    // Rows already listed win over a found file with the same identifier (a pinned file, say).
    QList<SearchCandidate> merged;
    QSet<QString> seen;
    const auto keep = [&merged, &seen](const SearchCandidate& candidate) {
        if (!seen.contains(candidate.id)) {
            seen.insert(candidate.id);
            merged.append(candidate);
        }
    };
    for (const SearchCandidate& candidate : std::as_const(m_results)) {
        keep(candidate);
    }
    for (const SearchCandidate& candidate : m_services.search->fileCandidates(urls, query)) {
        keep(candidate);
    }
    // Higher scores come first, and equal scores are ordered by title. The sort is stable, so rows
    // equal in both keep the order of merging, with those already listed ahead of found files.
    std::stable_sort(merged.begin(), merged.end(), [](const SearchCandidate& a, const SearchCandidate& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        return LocalizedStandardOrder::compare(a.title, b.title) < 0;
    });
    setResults(merged);
    setSelectedIndex(std::min(m_selectedIndex, std::max<qsizetype>(m_results.size() - 1, 0)));
}
