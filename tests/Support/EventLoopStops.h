#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The event loop's turns, seen by a timer that ticks every 10 ms from start(): the longest time
// between two ticks is how long the window stood.
class EventLoopStops {
public:
    // A stop at least this long means the window waited for another program: the tests' owners stay
    // silent for over a second, or send their pieces a tenth of a second apart, six or more of them.
    // Well above what a busy or sanitized build takes for the work itself, so that no test here
    // measures speed.
    static constexpr qint64 kWaitedForAnotherProgramMs = 400;

    EventLoopStops()
    {
        m_ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticks, &QTimer::timeout,
                         [this] { m_longestMs = std::max(m_longestMs, m_sinceTick.restart()); });
    }
    void start()
    {
        m_longestMs = 0;
        m_sinceTick.start();
        m_ticks.start(10);
    }
    void stop() { m_ticks.stop(); }
    qint64 longestMs() const { return m_longestMs; }

private:
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    qint64 m_longestMs = 0;
};
