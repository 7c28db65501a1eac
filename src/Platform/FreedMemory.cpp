#include "Platform/FreedMemory.h"

#include "Platform/BackgroundPriority.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include <malloc.h>

namespace {

// How long the requests must pause before the heaps are walked: the walk holds each heap's lock
// (tens of milliseconds for a large one), and the pages it gives back are faulted in afresh by the
// next work, so it waits until the user has paused, not between one edit and the next look.
constexpr std::chrono::milliseconds kFreedMemoryQuiet{2000};

class GivingBack {
public:
    ~GivingBack()
    {
        {
            const std::lock_guard lock(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    void request()
    {
        {
            const std::lock_guard lock(m_lock);
            ++m_requested;
            if (!m_thread.joinable()) {
                m_thread = std::thread([this] { run(); });
            }
        }
        m_wake.notify_all();
    }

    void setAfter(void (*after)()) { m_after.store(after); }

    void setQuiet(std::chrono::milliseconds quiet)
    {
        const std::lock_guard lock(m_lock);
        m_quiet = quiet;
    }

    void waitUntilServed()
    {
        std::unique_lock lock(m_lock);
        const std::uint64_t wanted = m_requested;
        m_servedChanged.wait(lock, [&] { return m_served >= wanted || m_stopping; });
    }

private:
    void run()
    {
        BackgroundPriority::lowerCurrentThread();
        std::unique_lock lock(m_lock);
        while (true) {
            // Sleeps without waking until asked: an idle program has no thread ticking here.
            m_wake.wait(lock, [&] { return m_requested > m_served || m_stopping; });
            if (m_stopping) {
                return;
            }
            std::uint64_t seen = m_requested;
            // A quiet moment first: the rest of the run of changes frees its memory too.
            while (m_wake.wait_for(lock, m_quiet, [&] { return m_requested != seen || m_stopping; })) {
                if (m_stopping) {
                    return;
                }
                seen = m_requested;
            }
            lock.unlock();
            malloc_trim(0);
            if (void (*after)() = m_after.load()) {
                after();
            }
            lock.lock();
            m_served = seen;
            m_servedChanged.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_servedChanged;
    std::uint64_t m_requested = 0;
    std::uint64_t m_served = 0;
    bool m_stopping = false;
    std::chrono::milliseconds m_quiet = kFreedMemoryQuiet;
    std::thread m_thread;
    std::atomic<void (*)()> m_after{nullptr};
};

GivingBack& givingBack()
{
    static GivingBack instance;
    return instance;
}

} // namespace

namespace FreedMemory {

void giveBackSoon()
{
    givingBack().request();
}

void setAfterGivingBack(void (*after)())
{
    givingBack().setAfter(after);
}

void waitUntilGivenBack()
{
    givingBack().waitUntilServed();
}

void setQuietTime(std::chrono::milliseconds quiet)
{
    givingBack().setQuiet(quiet);
}

} // namespace FreedMemory
