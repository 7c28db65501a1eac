#include "Platform/UnreadableDataFiles.h"

#include <QDir>

#include <algorithm>

UnreadableDataFiles& UnreadableDataFiles::shared()
{
    static UnreadableDataFiles files;
    return files;
}

void UnreadableDataFiles::report(const QString& path, const FileProblem& problem, Keeping keeping)
{
    {
        const std::lock_guard lock(m_mutex);
        for (Found& found : m_found) {
            if (found.entry.path == path) {
                found.entry.problem = problem;
                return; // told once per file
            }
        }
        m_found.append({{path, problem, {}, keeping}, false});
    }
    const std::lock_guard lock(m_listenerMutex);
    if (m_listener) {
        m_listener();
    }
}

void UnreadableDataFiles::keptAside(const QString& path, const QString& movedTo)
{
    const std::lock_guard lock(m_mutex);
    for (Found& found : m_found) {
        if (found.entry.path == path) {
            found.entry.keptAside = movedTo;
        }
    }
}

QList<UnreadableDataFiles::Entry> UnreadableDataFiles::takeUntold(const QStringList& folders)
{
    const auto isBelow = [&folders](const QString& path) {
        return std::any_of(folders.cbegin(), folders.cend(), [&path](const QString& folder) {
            return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
        });
    };
    const std::lock_guard lock(m_mutex);
    QList<Entry> untold;
    for (Found& found : m_found) {
        if (!found.told && isBelow(found.entry.path)) {
            found.told = true;
            untold.append(found.entry);
        }
    }
    return untold;
}

void UnreadableDataFiles::setListener(std::function<void()> listener)
{
    const std::lock_guard lock(m_listenerMutex);
    m_listener = std::move(listener);
}
