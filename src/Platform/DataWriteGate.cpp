/*
 * One mutex protects a three-state gate that writers pass through in admit. A hold closes it with
 * a new list of paths, and refuse or release ends the wait through the condition variable. The
 * list outlives refuse, so writes over guarded files keep failing until release clears it.
 */
#include "Platform/DataWriteGate.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

DataWriteGate& DataWriteGate::shared()
{
    static DataWriteGate gate;
    return gate;
}

void DataWriteGate::hold(const QStringList& guarded)
{
    QStringList clean;
    // Cleaned by the same function as the path in admit, since guards compares plain text.
    for (const QString& path : guarded) {
        clean.append(cleanAbsolute(path));
    }
    const std::lock_guard lock(m_mutex);
    m_guarded = std::move(clean);
    m_created.clear();
    m_reason.clear();
    m_state = State::held;
}

void DataWriteGate::refuse(const QString& reason)
{
    {
        const std::lock_guard lock(m_mutex);
        m_reason = reason;
        m_state = State::refused;
    }
    m_changed.notify_all();
}

void DataWriteGate::release()
{
    {
        const std::lock_guard lock(m_mutex);
        m_state = State::open;
        m_guarded.clear();
        m_created.clear();
        m_reason.clear();
    }
    m_changed.notify_all();
}

bool DataWriteGate::guards(const QString& cleanPath) const
{
    for (const QString& guarded : m_guarded) {
        // Equality is tested first, so a path that passes startsWith is longer and at() stays in
        // range. The slash keeps "/d/ab" out of a guarded "/d/a".
        if (cleanPath == guarded ||
            (cleanPath.startsWith(guarded) && cleanPath.at(guarded.size()) == QLatin1Char('/'))) {
            return true;
        }
    }
    return false;
}

bool DataWriteGate::admit(const QString& path, QString* error)
{
    std::unique_lock lock(m_mutex);
    if (m_state == State::open) {
        return true;
    }
    const QString clean = cleanAbsolute(path);
    if (!guards(clean) || m_created.contains(clean)) {
        return true;
    }
    // A file that does not exist yet overwrites nothing, and neither do later writes of a file made
    // since the gate closed: new files (a first order file, starter commands) are written at once,
    // so that start-up does not wait for the copy.
    const QFileInfo target(clean);
    // A dangling link makes exists() false, yet it is an entry already there, so it is treated
    // like an existing file.
    if (!target.exists() && !target.isSymLink()) {
        m_created.insert(clean);
        return true;
    }
    ++m_waiting;
    // Waiting gives up the mutex, so refuse or release can take it; if writes are already refused
    // this returns at once.
    m_changed.wait(lock, [this] { return m_state != State::held; });
    --m_waiting;
    // Asked again because another hold may have replaced the list during the wait.
    if (m_state == State::refused && guards(clean)) {
        if (error) {
            *error = m_reason;
        }
        return false;
    }
    return true;
}

bool DataWriteGate::isHeld() const
{
    const std::lock_guard lock(m_mutex);
    return m_state == State::held;
}

bool DataWriteGate::isRefusing() const
{
    const std::lock_guard lock(m_mutex);
    return m_state == State::refused;
}

int DataWriteGate::waitingWriters() const
{
    const std::lock_guard lock(m_mutex);
    return m_waiting;
}
