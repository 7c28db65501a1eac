#pragma once

#include "Core/Clock.h"

#include <QDateTime>
#include <QTimeZone>

#include <memory>

// A clock that says what the test tells it. Copies share the same time, so a test can move the
// clock it handed to the code under test.
class FixedClock {
public:
    explicit FixedClock(QDateTime now = QDateTime(QDate(2026, 6, 11), QTime(10, 20), QTimeZone("Asia/Tokyo")))
        : m_now(std::make_shared<QDateTime>(std::move(now)))
    {}

    QDateTime now() const { return *m_now; }
    void set(const QDateTime& now) { *m_now = now; }
    void advance(qint64 seconds) { *m_now = m_now->addSecs(seconds); }

    Clock clock() const
    {
        auto shared = m_now;
        return [shared] { return *shared; };
    }

private:
    std::shared_ptr<QDateTime> m_now;
};
