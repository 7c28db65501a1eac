#pragma once

#include <QTimer>

#include <functional>

// The waits of a command run. One wait at a time; cancelling it means its callback never runs.
class WorkflowSleeper {
public:
    virtual ~WorkflowSleeper() = default;
    virtual void start(qint64 milliseconds, std::function<void()> done) = 0;
    virtual void cancel() = 0;
};

// Waits on the event loop with a monotonic precise timer, so the main thread stays free.
class TimerWorkflowSleeper : public WorkflowSleeper {
public:
    TimerWorkflowSleeper()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto done = std::move(m_done);
            m_done = nullptr;
            if (done) {
                done();
            }
        });
    }
    void start(qint64 milliseconds, std::function<void()> done) override
    {
        m_done = std::move(done);
        m_timer.start(std::chrono::milliseconds(milliseconds));
    }
    void cancel() override
    {
        m_timer.stop();
        m_done = nullptr;
    }

private:
    QTimer m_timer;
    std::function<void()> m_done;
};
