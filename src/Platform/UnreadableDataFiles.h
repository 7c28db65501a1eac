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
    // What becomes of the unreadable file: moved aside before the first write over it, or left
    // where it is by a reader that never writes it.
    enum class Keeping { asideBeforeWrite, inPlace };

    struct Entry {
        QString path;
        FileProblem problem;
        QString keptAside; // where the file was moved; empty until the first write moves it
        Keeping keeping = Keeping::asideBeforeWrite;
    };

    static UnreadableDataFiles& shared();

    void report(const QString& path, const FileProblem& problem, Keeping keeping = Keeping::asideBeforeWrite);
    void keptAside(const QString& path, const QString& movedTo);
    // The files below `folders` not told yet, in the order they were found; they count as told now.
    QList<Entry> takeUntold(const QStringList& folders);
    // Called (on the reporting thread) after each new report; empty to stop. Setting another
    // waits for a call in progress to end, so that once it returns the old listener (and what it
    // points at, a notice being destroyed) is never reached again. A listener must not set one.
    void setListener(std::function<void()> listener);

private:
    struct Found {
        Entry entry;
        bool told = false;
    };
    std::mutex m_mutex; // the files found
    QList<Found> m_found;
    // Held while the listener is called and while it is changed, apart from the files' lock so
    // that a listener may take what is untold.
    std::mutex m_listenerMutex;
    std::function<void()> m_listener;
};
