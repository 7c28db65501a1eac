#pragma once

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

// The longest gap between two turns of the main thread's event loop since the last reset: a timer
// due every millisecond measures the gaps between turns, so work handed to the loop and work done
// inside one event both count. Between turns the loop sleeps, leaving the cores to the program's
// workers as a user's idle loop does.
class MainThreadPauses {
public:
    MainThreadPauses()
    {
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.start(kPeriodMs);
    }
    // The longest pause so far (the timer's own period not counted), and a fresh start.
    double take()
    {
        tick();
        return std::max(0.0, std::exchange(m_longest, 0.0) - kPeriodMs);
    }

private:
    static constexpr int kPeriodMs = 1;

    void tick()
    {
        m_longest = std::max(m_longest, BenchSupport::msSince(m_last));
        m_last = std::chrono::steady_clock::now();
    }

    QTimer m_ticker;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
    double m_longest = 0;
};

// Runs the event loop, sleeping while no event comes, until `done` holds (looked at after every
// few milliseconds' events); false after `timeoutMs`.
inline bool eventLoopWaitFor(const std::function<bool()>& done, int timeoutMs = 60000)
{
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    look.start(2);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// Runs the event loop, sleeping while no event comes, for `milliseconds`, so that what a step left
// queued runs and is measured.
inline void eventLoopTurnFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
