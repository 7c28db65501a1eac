/*
 * Hooks into QProcess's child to mark inherited descriptors close-on-exec, by one close_range call
 * or, where that fails, a loop of fcntl calls.
 */
#include "Platform/ChildProcessDescriptors.h"

#include <QProcess>

#include <algorithm>
#include <climits>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ChildProcessDescriptors {

void markInheritedCloseOnExec()
{
    if (::syscall(SYS_close_range, 3U, UINT_MAX, CLOSE_RANGE_CLOEXEC) == 0) {
        return;
    }
    // Kernels before 5.11: each possible descriptor in turn.
    rlimit limit{};
    // A larger limit is cut to 1048576, and an unknown or unlimited one becomes 65536, so the loop
    // stays bounded.
    const rlim_t last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? std::min<rlim_t>(limit.rlim_cur, 1 << 20)
                            : 1 << 16;
    for (int descriptor = 3; rlim_t(descriptor) < last; ++descriptor) {
        const int flags = ::fcntl(descriptor, F_GETFD);
        // A number that is not open gives -1 and is skipped.
        if (flags >= 0 && !(flags & FD_CLOEXEC)) {
            ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
        }
    }
}

void keepStandardOnly(QProcess& process)
{
    process.setChildProcessModifier(&markInheritedCloseOnExec);
}

} // namespace ChildProcessDescriptors
