#pragma once

#include "Models/FileProblem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// Every data file a store found unreadable in this run, so that the user is told once per file,
// where they look, which data is on its defaults and where the old file is kept. `DataFile` reports
// here itself; the program's notice takes what it has not told yet. Process-wide and thread-safe.
class UnreadableDataFiles {
public:
    struct Entry {
        QString path;
        FileProblem problem;
        QString keptAside; // where the file was moved; empty until the first write moves it
    };

    static UnreadableDataFiles& shared();

    void report(const QString& path, const FileProblem& problem);
    void keptAside(const QString& path, const QString& movedTo);
    // The files below `folders` not told yet, in the order they were found; they count as told now.
    QList<Entry> takeUntold(const QStringList& folders);
    // Called (on the reporting thread) after each new report; empty to stop.
    void setListener(std::function<void()> listener);

private:
    struct Found {
        Entry entry;
        bool told = false;
    };
    std::mutex m_mutex;
    QList<Found> m_found;
    std::function<void()> m_listener;
};
