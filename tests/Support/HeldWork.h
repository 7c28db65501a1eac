#pragma once

#include <QSemaphore>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <sys/types.h>
#include <unistd.h>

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

    // Lets the work go once the thread that made this object sleeps, as it does while it waits for
    // the work (an owner going joins its threads), and not before: work that an owner does not wait
    // for is still held when the owner is gone.
    class LetGoWhenWaitedFor {
    public:
        explicit LetGoWhenWaitedFor(HeldWork& work)
            : m_waiter(gettid()), m_watch([this, &work] {
                  while (!m_done.load()) {
                      if (sleeping(m_waiter)) {
                          work.letGo();
                          return;
                      }
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  }
              })
        {}
        LetGoWhenWaitedFor(const LetGoWhenWaitedFor&) = delete;
        LetGoWhenWaitedFor& operator=(const LetGoWhenWaitedFor&) = delete;
        ~LetGoWhenWaitedFor()
        {
            m_done.store(true);
            m_watch.join();
        }

    private:
        // The state the kernel gives the thread ("S": asleep, waiting for something).
        static bool sleeping(pid_t thread)
        {
            std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
            std::string line;
            std::getline(stat, line);
            const std::string::size_type name = line.rfind(')');
            return name != std::string::npos && line.compare(name, 3, ") S") == 0;
        }

        const pid_t m_waiter;
        std::atomic_bool m_done = false;
        std::thread m_watch;
    };

private:
    QSemaphore m_started;
    QSemaphore m_gate;
};
