#pragma once

#include "Models/LauncherFileType.h"
#include "Platform/FileSearchBackend.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// What a name search asks for.
struct FileSearchParameters {
    QString query; // as typed
    QStringList scopes;
    QStringList excludedPaths;
    QStringList excludedExtensions;
    bool includesFiles = true;
    bool includesFolders = true;
    std::optional<LauncherFileType> fileType;
    int limit = 60;
};

// Finds files and folders by name, and the newest files of one type, through a file search
// backend. Requests run one at a time on the service's own worker thread, in the order they were
// made; the answer comes back on the main thread. Each new request makes the answers of earlier
// ones stale: they are dropped, never delivered, and a stale request that has not started yet is
// not run at all. No request fails: failures give shorter lists.
class FileSearchService : public QObject {
    Q_OBJECT

public:
    using Answer = std::function<void(const QList<QUrl>&)>;

    static constexpr int kMaximumPaths = 2000;
    // Day windows the recent-files request widens through; absent means no date limit.
    static constexpr std::array<std::optional<int>, 5> recentWindows{1, 7, 30, 365, std::nullopt};

    // The backend answers the queries (required).
    explicit FileSearchService(std::shared_ptr<FileSearchBackend> backend, QObject* parent = nullptr);
    ~FileSearchService() override;

    // Queued; `onAnswer` runs on this object's thread unless a later request came first.
    void search(const FileSearchParameters& parameters, Answer onAnswer);
    void recentFiles(LauncherFileType type, const QStringList& scopes, const QStringList& excludedPaths,
                     const QStringList& excludedExtensions, int limit, Answer onAnswer);
    // Drops every answer still to come.
    void cancelPending();
    // Waits until every queued request has run (for tests and shutdown).
    void waitForIdle();

    // The requests themselves, blocking on the calling thread.
    QList<QUrl> searchNow(const FileSearchParameters& parameters) const;
    QList<QUrl> recentFilesNow(LauncherFileType type, const QStringList& scopes,
                               const QStringList& excludedPaths, const QStringList& excludedExtensions,
                               int limit) const;

    // By content modification date, newest first (unreadable dates last), equal dates by path in
    // code point order.
    static QStringList newestFirst(const QStringList& paths, int limit);

private:
    template <typename Work> void enqueue(Work work, Answer onAnswer);
    std::optional<QStringList> backendPaths(const QString& predicate, const QStringList& folders,
                                            const QStringList& excludedPaths,
                                            const QStringList& excludedExtensions) const;

    std::shared_ptr<FileSearchBackend> m_backend;
    QThreadPool m_worker;                  // one thread: requests run in order, never side by side
    std::atomic<quint64> m_generation = 0; // read by the worker to skip stale requests
};
