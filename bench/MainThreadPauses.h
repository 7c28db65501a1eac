#pragma once

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

// The longest gap between two turns of the main thread's event loop since the last reset: a timer
// due on every turn measures the gaps between turns, so work handed to the loop and work done
// inside one event both count.
class MainThreadPauses {
public:
    // `intervalMs` above 0: a timer due that often (sleeping between) instead of on every turn.
    explicit MainThreadPauses(int intervalMs = 0)
    {
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.start(intervalMs);
    }
    // The longest pause so far, and a fresh start.
    double take()
    {
        tick();
        return std::exchange(m_longest, 0.0);
    }

private:
    void tick()
    {
        m_longest = std::max(m_longest, BenchSupport::msSince(m_last));
        m_last = std::chrono::steady_clock::now();
    }

    QTimer m_ticker;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
    double m_longest = 0;
};

// Turns the event loop until `done` holds; false after a minute.
inline bool eventLoopWaitFor(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(60000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Turns the event loop for `milliseconds`, so that what a step left queued runs and is measured.
inline void eventLoopTurnFor(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
}
