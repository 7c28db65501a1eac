#pragma once

#include <QSemaphore>

// Work that holds a worker thread until the test lets it go, so that the test can look at where
// blocking work runs while it runs. Let go when it goes, so that no owner waits for it forever.
class HeldWork {
public:
    HeldWork() = default;
    HeldWork(const HeldWork&) = delete;
    HeldWork& operator=(const HeldWork&) = delete;
    ~HeldWork() { letGo(); }

    // On the worker: says it started, then waits to be let go.
    void hold()
    {
        m_started.release();
        m_gate.acquire();
    }
    bool waitUntilStarted(int milliseconds = 5000) { return m_started.tryAcquire(1, milliseconds); }
    // Lets every holder go, those to come included.
    void letGo() { m_gate.release(1 << 20); }

private:
    QSemaphore m_started;
    QSemaphore m_gate;
};
