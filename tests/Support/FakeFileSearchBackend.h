/*
 * Runs the test's function under a mutex, so searches from several threads are recorded and
 * answered one at a time.
 */
#pragma once

#include "Platform/FileSearchBackend.h"

#include <QList>
#include <QMutex>

#include <functional>

// Answers file searches from a function of the request and remembers every request.
class FakeFileSearchBackend : public FileSearchBackend {
public:
    using Answer = std::function<std::optional<QStringList>(const FileSearchRequest&, int call)>;

    explicit FakeFileSearchBackend(Answer answer = {}) : m_answer(std::move(answer)) {}

    std::optional<QStringList> paths(const FileSearchRequest& request) override
    {
        // Held while `m_answer` runs, so that function must not call `requests()`: the mutex is
        // not recursive.
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        // The request is already appended, so the first call gets number 1. Without a function the
        // answer is an empty list, not nullopt.
        return m_answer ? m_answer(request, int(m_requests.size())) : QStringList();
    }

    QList<FileSearchRequest> requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

private:
    Answer m_answer;
    mutable QMutex m_mutex;
    QList<FileSearchRequest> m_requests;
};
