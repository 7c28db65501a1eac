// From start to a working hot key, as a user meets it: the real program (this build's, or the one
// named by $QUORLIN_STARTUP_BINARY) started with a home of its own on an X server of its own, the
// launcher hot key pressed through XTest every 4 ms from the moment of the start until the
// launcher's panel is mapped on the X server. What is timed is that moment, less the start. Each
// repetition starts the program afresh; the figures are medians over the repetitions.
//   BM_StartToHotKey/entries/commands/backup/sites/first
//     entries   generated desktop entries in the home's system data folder (XDG_DATA_DIRS)
//     commands  generated commands in the data folder
//     backup    1: the preferences name an older version, so this start backs the data folder up
//     sites     registered websites in the data folder (GeneratedStores::websites), none at 0; with
//               sites the repetitions share one data folder, settled by a start before them
//     first     1: the first start of a version on that data: no preferences yet and none of the
//               files a first start writes (the call words), so the start backs the data up and
//               works the call words out afresh
// Counters (milliseconds from the start): started_ms, the program's "started" line; indexed_ms, its
// "applications indexed" line; backup_ms, the whole backup folder in place (with backup 1).
// The program gets a session bus of its own, as on a desktop.
// Xvfb and the program run on the cores this process may use (e.g. taskset -c 2,3 <program>).

#include "BenchSupport.h"
#include "GeneratedStores.h"

#include "Models/AppSettings.h"
#include "Models/BundleInfo.h"
#include "Services/UpdateDataBackupService.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

QString programPath()
{
    const QString chosen = qEnvironmentVariable("QUORLIN_STARTUP_BINARY");
    return chosen.isEmpty() ? QStringLiteral(QUORLIN_BINARY) : chosen;
}

// An X server for this program alone; Xvfb names its display through -displayfd.
class PrivateXServer {
public:
    PrivateXServer()
    {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        const int writeEnd = fds[1];
        m_xvfb.setChildProcessModifier([writeEnd] { ::fcntl(writeEnd, F_SETFD, 0); });
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QString::number(writeEnd), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("1440x900x24"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp")});
        ::close(writeEnd);
        QByteArray number;
        char c = 0;
        while (m_xvfb.waitForStarted(5000) && ::read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        if (!number.isEmpty()) {
            m_display = QStringLiteral(":") + QString::fromLatin1(number);
        }
    }
    ~PrivateXServer()
    {
        m_xvfb.terminate();
        m_xvfb.waitForFinished(3000);
    }
    QString display() const { return m_display; }

private:
    QProcess m_xvfb;
    QString m_display;
};

PrivateXServer& xServer()
{
    static PrivateXServer server;
    return server;
}

// A desktop session has a session bus; without one, the program's first keychain request would
// start a bus of its own (a child process waited for on the main thread), which no user meets.
class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        m_daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000)) {
            m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
        }
    }
    ~PrivateSessionBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

PrivateSessionBus& sessionBus()
{
    static PrivateSessionBus bus;
    return bus;
}

// A desktop entry of the usual size: a name and a comment in a few dozen languages.
QByteArray desktopEntry(int n)
{
    static const char* const languages[] = {"ar", "bg", "ca", "cs", "da", "de", "el", "es",    "et",   "fi",
                                            "fr", "he", "hu", "it", "ja", "ko", "lt", "nl",    "pl",   "pt",
                                            "ro", "ru", "sk", "sv", "tr", "uk", "vi", "zh_CN", "zh_TW"};
    QByteArray text =
        "[Desktop Entry]\nType=Application\nName=" + GeneratedStores::itemName("app", n).toUtf8() +
        "\nComment=Generated application " + QByteArray::number(n) + "\nExec=/bin/true %U\nIcon=app-" +
        QByteArray::number(n) + "\nCategories=Utility;Development;\nKeywords=tool;generated;\n";
    for (const char* language : languages) {
        text += "Name[" + QByteArray(language) + "]=" + GeneratedStores::itemName("app", n).toUtf8() + " (" +
                language + ")\nComment[" + language + "]=Generated application " + QByteArray::number(n) +
                "\n";
    }
    return text;
}

// The home of one benchmark: its desktop entries and data are made once, the preferences before
// every start.
class StartupHome {
public:
    StartupHome(int entries, int commands, int sites)
    {
        const QDir home(m_dir.path());
        for (const char* folder :
             {".local/share", ".config/Quorlin", "system-data/applications", "runtime"}) {
            home.mkpath(QString::fromLatin1(folder));
        }
        QFile::setPermissions(home.filePath("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (int n = 0; n < entries; ++n) {
            GeneratedStores::writeFile(
                home.filePath(QStringLiteral("system-data/applications/generated-%1.desktop").arg(n)),
                desktopEntry(n));
        }
        if (commands > 0) {
            GeneratedStores::writeCommands(dataFolder(), commands);
        }
        if (sites > 0) {
            GeneratedStores::writeWebsites(QDir(dataFolder()).filePath(QStringLiteral("websites.json")),
                                           GeneratedStores::websites(sites));
        }
    }

    QString path() const { return m_dir.path(); }
    QString dataFolder() const { return m_dir.filePath(QStringLiteral(".local/share/Quorlin Public")); }
    QString backupRoot() const
    {
        return m_dir.filePath(QStringLiteral(".local/share/Quorlin Update Backups"));
    }

    // `olderVersion`: the data was last used by another version, so the start backs it up (the
    // backups of earlier repetitions go first); otherwise by this one. `first`: no preferences and
    // no call words yet, as at the first start of a version.
    void prepareStart(bool olderVersion, bool first = false) const
    {
        QDir(backupRoot()).removeRecursively();
        if (first) {
            QFile::remove(m_dir.filePath(QStringLiteral(".config/Quorlin/preferences.json")));
            QFile::remove(QDir(dataFolder()).filePath(QStringLiteral("call-words.json")));
            return;
        }
        const QString version = olderVersion
                                    ? QStringLiteral("0.1-1")
                                    : UpdateDataBackupService::versionIdentity(BundleInfo::dictionary());
        // The key is the program's own, so the bench cannot drift from what the program reads.
        const QByteArray values = '"' + AppSettings::initialSetupCompletedKey.toUtf8() +
                                  R"(": {"bool": true}, )"
                                  R"("updateDataBackup.lastPreparedVersion": {"string": ")" +
                                  version.toUtf8() + R"("})";
        GeneratedStores::writeFile(m_dir.filePath(QStringLiteral(".config/Quorlin/preferences.json")),
                                   R"({"schemaVersion": 1, "values": {)" + values + "}}");
    }

private:
    QTemporaryDir m_dir;
};

// The moments of one start, in milliseconds from it; negative when not seen.
struct StartMoments {
    double hotKey = -1;
    double started = -1;
    double indexed = -1;
    double backup = -1;
};

bool isProgramWindow(Display* x, Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(x, window, &hint)) {
        return false;
    }
    const bool ours = hint.res_class && QByteArray(hint.res_class).contains("Quorlin");
    XFree(hint.res_name);
    XFree(hint.res_class);
    return ours;
}

StartMoments startOnce(const StartupHome& home, bool backup, const QString& display)
{
    StartMoments moments;
    Display* x = XOpenDisplay(display.toLocal8Bit().constData());
    if (!x) {
        return moments;
    }
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    XSync(x, True);
    const KeyCode super = XKeysymToKeycode(x, XK_Super_L);
    const KeyCode space = XKeysymToKeycode(x, XK_space);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_DATA_DIRS", home.path() + "/system-data");
    env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
    if (!sessionBus().address().isEmpty()) {
        env.insert("DBUS_SESSION_BUS_ADDRESS", sessionBus().address());
    }
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);

    QByteArray output;
    const auto readLines = [&](double now) {
        output += program.readAll();
        if (moments.started < 0 && output.contains("Quorlin: started")) {
            moments.started = now;
        }
        if (moments.indexed < 0 && output.contains("applications indexed")) {
            moments.indexed = now;
        }
        if (moments.backup < 0 &&
            !QDir(home.backupRoot()).entryList({QStringLiteral("backup-*")}, QDir::Dirs).isEmpty()) {
            moments.backup = now;
        }
    };

    QElapsedTimer clock;
    clock.start();
    program.start(programPath(), {QStringLiteral("--ui-testing-skip-first-run")});
    pollfd connection{ConnectionNumber(x), POLLIN, 0};
    while (moments.hotKey < 0 && clock.elapsed() < 60000 && program.state() != QProcess::NotRunning) {
        XTestFakeKeyEvent(x, super, True, CurrentTime);
        XTestFakeKeyEvent(x, space, True, CurrentTime);
        XTestFakeKeyEvent(x, space, False, CurrentTime);
        XTestFakeKeyEvent(x, super, False, CurrentTime);
        XFlush(x);
        ::poll(&connection, 1, 4);
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == MapNotify && moments.hotKey < 0 && isProgramWindow(x, event.xmap.window)) {
                moments.hotKey = double(clock.nsecsElapsed()) / 1e6;
            }
        }
        program.waitForReadyRead(0);
        readLines(double(clock.nsecsElapsed()) / 1e6);
    }
    // The index and the backup may end later.
    for (QDeadlineTimer deadline(60000); (moments.indexed < 0 || (backup && moments.backup < 0)) &&
                                         !deadline.hasExpired() && program.state() != QProcess::NotRunning;) {
        program.waitForReadyRead(5);
        readLines(double(clock.nsecsElapsed()) / 1e6);
    }
    XCloseDisplay(x);
    program.terminate();
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    output += program.readAll();
    if (moments.hotKey < 0) {
        fprintf(stderr, "the panel never appeared:\n%s\n", output.constData());
    }
    return moments;
}

void BM_StartToHotKey(benchmark::State& state)
{
    if (xServer().display().isEmpty()) {
        state.SkipWithError("no X server (Xvfb)");
        return;
    }
    const bool first = state.range(4) != 0;
    const bool backup = state.range(2) != 0 || first;
    const int sites = int(state.range(3));
    // With sites, every repetition starts on one data folder that a start has settled (its
    // first-start files written), as a user who has registered them starts: made once, started
    // once before the first timed start.
    static std::map<std::vector<int64_t>, std::unique_ptr<StartupHome>> settledHomes;
    std::unique_ptr<StartupHome> ownHome;
    const StartupHome* chosen = nullptr;
    if (sites > 0) {
        std::unique_ptr<StartupHome>& settled =
            settledHomes[{state.range(0), state.range(1), state.range(3)}];
        if (!settled) {
            settled = std::make_unique<StartupHome>(int(state.range(0)), int(state.range(1)), sites);
            settled->prepareStart(false);
            startOnce(*settled, false, xServer().display());
        }
        chosen = settled.get();
    } else {
        ownHome = std::make_unique<StartupHome>(int(state.range(0)), int(state.range(1)), 0);
        chosen = ownHome.get();
    }
    const StartupHome& home = *chosen;
    StartMoments moments;
    for (auto _ : state) {
        home.prepareStart(backup, first);
        moments = startOnce(home, backup, xServer().display());
        if (moments.hotKey < 0) {
            state.SkipWithError("the hot key never opened the panel");
            return;
        }
        state.SetIterationTime(moments.hotKey / 1000.0);
    }
    state.counters["started_ms"] = moments.started;
    state.counters["indexed_ms"] = moments.indexed;
    state.counters["backup_ms"] = moments.backup;
}
BENCHMARK(BM_StartToHotKey)
    ->Args({500, 0, 0, 0, 0})
    ->Args({5000, 0, 0, 0, 0})
    ->Args({20000, 0, 0, 0, 0})
    ->Args({500, 5000, 0, 0, 0})
    ->Args({500, 5000, 1, 0, 0})
    ->Args({500, 0, 0, 500, 0})
    ->Args({500, 0, 0, 50000, 0})
    ->Args({500, 0, 1, 500, 1})
    ->Args({500, 0, 1, 50000, 1})
    ->Iterations(1)
    ->Repetitions(7)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
