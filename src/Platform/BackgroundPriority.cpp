#include "Platform/BackgroundPriority.h"

#include <cerrno>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace BackgroundPriority {

void lowerCurrentThread()
{
    constexpr int backgroundNice = 10;
    thread_local bool lowered = false;
    if (lowered) {
        return;
    }
    lowered = true;
    // Linux keeps a nice value for each thread: the one asked about and changed is this thread's.
    const auto thread = id_t(::syscall(SYS_gettid));
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && current < backgroundNice) {
        ::setpriority(PRIO_PROCESS, thread, backgroundNice);
    }
}

} // namespace BackgroundPriority
