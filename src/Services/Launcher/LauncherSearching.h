#pragma once

#include "Models/SearchCandidate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// What the launcher model asks of the search: the ranked list for a query (the empty-query list
// for an empty text), the rows carrying a tag, and the rows of a file search's answer.
// Synchronous, main thread, never fails.
class LauncherSearching {
public:
    virtual ~LauncherSearching() = default;

    virtual QList<SearchCandidate> localCandidates(const QString& query) = 0;
    virtual QList<SearchCandidate> taggedCandidates(const QString& tag) = 0;
    // Whether some rows are still being read or prepared (the registered websites, at start): a
    // list asked for meanwhile lacks them.
    virtual bool rowsPending() { return false; }
    // `arrived` is called (on the main thread) once they are in: lists are to be asked for again.
    virtual void setRowsArrived(std::function<void()> arrived) { Q_UNUSED(arrived) }
    // Every tag given to a website or an application, for the tag chip's menu.
    virtual QStringList tagCatalog() { return {}; }
    // The found files and folders for the typed text, ranked; none without a file search.
    virtual QList<SearchCandidate> fileCandidates(const QList<QUrl>& urls, const QString& query)
    {
        Q_UNUSED(urls)
        Q_UNUSED(query)
        return {};
    }
    // The newest files of one type, in the given order.
    virtual QList<SearchCandidate> recentFileCandidates(const QList<QUrl>& urls)
    {
        Q_UNUSED(urls)
        return {};
    }
};
