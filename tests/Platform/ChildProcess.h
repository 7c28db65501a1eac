#pragma once

#include <QByteArray>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `body` in a forked copy of the test process and gives its exit code (-1 when it died of a
// signal). For conditions a test must not put on itself, such as a file-size limit; the child
// leaves through _exit so none of the parent's clean-up runs twice. A child stuck for
// `timeoutSeconds` is killed by its alarm.
inline int runInChild(const std::function<int()>& body, unsigned timeoutSeconds = 30)
{
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        ::alarm(timeoutSeconds);
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In the child: files may grow to `bytes` and no further; a write beyond fails with EFBIG
// instead of killing the process.
inline void limitFileSize(rlim_t bytes)
{
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Content beyond the limits the tests set (4 KiB, a 16 KiB file system holding one small file),
// yet small enough for Qt to keep in its write buffer: the refusal then only shows when the
// buffer is flushed, the case a plain check of write() misses.
inline QByteArray largeContent()
{
    return QByteArray(14 * 1024, 'x');
}
