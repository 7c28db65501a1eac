#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The event loop's turns, seen by a timer that ticks every 10 ms from start(): the longest time
// between two ticks is how long the window stood.
class EventLoopStops {
public:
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
