#include "Support/XcbInnerTestRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

bool XcbInnerTestRun::passedOne() const
{
    return finished && exitCode == 0 && output.contains(QStringLiteral("[  PASSED  ] 1 test"));
}

XcbInnerTestRun runInnerTestOnXcb(const QString& display, const QString& filter, int timeoutMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("XDG_SESSION_TYPE", "x11");
    // The outer test may run in one of several shards (the sanitizer pass): the inner run is asked
    // for its test by name, wherever the shards would put it.
    environment.remove("GTEST_TOTAL_SHARDS");
    environment.remove("GTEST_SHARD_INDEX");
    // On the xcb platform Qt looks for the session bus, and libdbus keeps a buffer from a failed
    // connection until exit; under the leak checker that one allocation is the library's, not ours.
    QTemporaryDir suppressionsFolder;
    if (suppressionsFolder.isValid()) {
        const QString suppressions = suppressionsFolder.filePath("lsan.supp");
        QFile file(suppressions);
        if (file.open(QIODevice::WriteOnly) && file.write("leak:libdbus-1.so\n") > 0) {
            file.close();
            environment.insert("LSAN_OPTIONS", "suppressions=" + suppressions);
        }
    }
    QProcess inner;
    inner.setProcessEnvironment(environment);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=" + filter});
    XcbInnerTestRun run;
    run.finished = inner.waitForFinished(timeoutMs);
    if (!run.finished) {
        inner.kill();
        inner.waitForFinished(5000);
    }
    run.exitCode = inner.exitCode();
    run.output = QString::fromUtf8(inner.readAll());
    return run;
}
