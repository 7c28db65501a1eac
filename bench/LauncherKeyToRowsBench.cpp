// What one key costs as a user sees it: the real program's composition (this machine's desktop
// backends, running applications included) over 5,000 applications, its panel shown on the X
// server of $DISPLAY. Two measures:
//  - KeyThroughTheField: the key event handed to the search field until the model has the new rows
//    and the list has them (no drawing);
//  - KeyToRepaintedRows: a key pressed through XTest until the X server reports the panel's window
//    damaged by the new rows (DAMAGE extension, asked for by a connection of its own), i.e. the
//    end-to-end time from the key to new pixels.
// Both run with no other windows and with the windows of 20 other programs, and so does a key of
// the quit query ("終了"), which lists every running application. The program runs on an X server
// of its own (Xvfb) with a window manager (openbox) that lists the other programs' windows.
// BM_LaunchThenHotKey/records/website: with 4,000 and 40,000 usage records (a year of file and
// website use), Return on an application's row (website 0: the use recorded, the application
// started, the panel hidden) or a website's (website 1: opened through xdg-open, a stand-in that
// ends at once first on the PATH) and then the hot key until the panel has the empty query's rows
// again (returnMs and hotKeyMs split it; focusedMs goes on until the panel has the keyboard, a wait
// for the window manager; fileMs from Return until usage.json on disk holds the launch).

#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "PrivateDesktop.h"

#include "App/AppComposition.h"
#include "App/LauncherPanel.h"
#include "App/LauncherPanelController.h"
#include "App/LinuxAppEnvironment.h"
#include "Core/QuorlinPaths.h"
#include "Core/UsageJson.h"
#include "Models/AppSettings.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/SearchCoordinator.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Launcher/LauncherView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// Xlib's event names would shadow Qt's.
#undef KeyPress
#undef KeyRelease

namespace {

constexpr int applicationCount = 5000;
// The WM_CLASS class of the other programs' windows.
constexpr char kClientClass[] = "BenchClient";

QList<IndexedApplication> syntheticApplications()
{
    static const char* const words[] = {
        "text",  "editor", "terminal", "mail", "photo", "music", "video", "notes",   "calendar", "browser",
        "files", "office", "sheet",    "draw", "chat",  "maps",  "clock", "weather", "tasks",    "studio"};
    QList<IndexedApplication> applications;
    for (int i = 0; i < applicationCount; ++i) {
        const QString name =
            QStringLiteral("%1 %2 %3")
                .arg(QString::fromLatin1(words[i % 20]), QString::fromLatin1(words[(i / 20) % 20]))
                .arg(i);
        const QString id = QStringLiteral("org.example.App%1.desktop").arg(i);
        applications.append(IndexedApplication(
            name, id, QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/") + id)));
    }
    return applications;
}

// Windows of other programs: each one a process of its own (this program started again with
// --client-window), so that the window manager lists them as it lists a desktop's programs, each
// window with its own _NET_WM_PID, WM_CLASS and title.
class OtherWindows {
public:
    explicit OtherWindows(const QByteArray& display) : m_connection(xcb_connect(display.constData(), nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~OtherWindows()
    {
        for (QProcess* client : m_clients) {
            client->closeWriteChannel(); // the client ends when its input ends
        }
        for (QProcess* client : m_clients) {
            if (!client->waitForFinished(3000)) {
                client->kill();
                client->waitForFinished(1000);
            }
            delete client;
        }
        waitUntilListed(0);
        xcb_disconnect(m_connection);
    }

    // Starts `count` client programs and waits until the window manager lists all their windows.
    bool open(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* client = new QProcess;
            client->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            client->start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--client-window"), QString::number(i)});
            m_clients.append(client);
        }
        return waitUntilListed(count);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, quint16(strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return value;
    }

    // The number of windows of client programs in the window manager's client list.
    int listedClients()
    {
        xcb_get_property_reply_t* list = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096),
            nullptr);
        if (!list) {
            return 0;
        }
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
        const int n = xcb_get_property_value_length(list) / 4;
        int clients = 0;
        for (int i = 0; i < n; ++i) {
            xcb_get_property_reply_t* wmClass = xcb_get_property_reply(
                m_connection,
                xcb_get_property(m_connection, 0, windows[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
                nullptr);
            if (wmClass && QByteArray(static_cast<const char*>(xcb_get_property_value(wmClass)),
                                      xcb_get_property_value_length(wmClass))
                               .contains(kClientClass)) {
                ++clients;
            }
            std::free(wmClass);
        }
        std::free(list);
        return clients;
    }

    bool waitUntilListed(int count)
    {
        QElapsedTimer clock;
        clock.start();
        while (listedClients() != count) {
            if (clock.elapsed() > 10000) {
                return false;
            }
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        return true;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    QList<QProcess*> m_clients;
};

// The usage file of a year of use: `count` records of files and websites, their last uses spread
// over the year, and a few applications since removed.
QByteArray usageFileOfAYear(int count)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QHash<QString, UsageRecord> records;
    records.reserve(count);
    for (int n = 0; n < count; ++n) {
        const QString id = n % 20 == 0 ? QStringLiteral("app:org.example.Removed%1.desktop").arg(n)
                           : n % 3 == 0
                               ? QStringLiteral("website:%1").arg(n)
                               : QStringLiteral("file:///home/user/Documents/year/file-%1.txt").arg(n);
        records.insert(id, UsageRecord{n % 40 + 1,
                                       now.addSecs(-qint64(n) * 787),
                                       {{QStringLiteral("q%1").arg(n % 9), n % 5 + 1}}});
    }
    return UsageJson::encodedFile(records);
}

struct Program {
    QTemporaryDir home;
    AppEnvironment environment;
    std::unique_ptr<AppComposition> composition;

    // `usageRecords`: the size of the usage file the program starts with; application 0 is then an
    // entry that starts a program that ends at once, named "Launch Target", and a website is named
    // "Launch Target Site", opened by an xdg-open that ends at once.
    explicit Program(int usageRecords = 0)
    {
        // Nothing of the user's own data is read or written.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        QList<IndexedApplication> applications = syntheticApplications();
        if (usageRecords > 0) {
            QDir().mkpath(QuorlinPaths::applicationSupportDirectory());
            QFile usage(
                QDir(QuorlinPaths::applicationSupportDirectory()).filePath(QStringLiteral("usage.json")));
            if (usage.open(QIODevice::WriteOnly)) {
                usage.write(usageFileOfAYear(usageRecords));
            }
            QDir().mkpath(home.path() + QStringLiteral("/data/applications"));
            const QString entry = home.path() + QStringLiteral("/data/applications/launch-target.desktop");
            QFile desktop(entry);
            if (desktop.open(QIODevice::WriteOnly)) {
                desktop.write("[Desktop Entry]\nType=Application\nName=Launch Target\nExec=/bin/true\n");
            }
            applications[0] =
                IndexedApplication(QStringLiteral("Launch Target"), QStringLiteral("launch-target.desktop"),
                                   QUrl::fromLocalFile(entry));
            RegisteredWebsite site;
            site.id = QUuid::createUuid();
            site.name = QStringLiteral("Launch Target Site");
            site.urlString = QStringLiteral("https://launch-target.example.com/");
            GeneratedStores::writeWebsites(
                QDir(QuorlinPaths::applicationSupportDirectory()).filePath(QStringLiteral("websites.json")),
                {site});
            const QString bin = home.path() + QStringLiteral("/bin");
            QDir().mkpath(bin);
            QFile opener(bin + QStringLiteral("/xdg-open"));
            if (opener.open(QIODevice::WriteOnly)) {
                opener.write("#!/bin/sh\nexit 0\n");
                opener.close();
                opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
            qputenv("PATH", bin.toUtf8() + ':' + qgetenv("PATH"));
        }
        environment = LinuxAppEnvironment::make();
        composition = std::make_unique<AppComposition>(environment);
        composition->searchCoordinator().setApplications(applications);
        composition->launcherPanel().show();
        composition->launcherModel().setQuery(QStringLiteral("te"));
        QCoreApplication::processEvents();
    }
    LauncherSearchField& field() const { return *composition->launcherPanel().view()->searchField(); }
    quint32 window() const { return quint32(composition->launcherPanel().panel()->winId()); }
};

// Made at the first benchmark, gone before the application object.
std::unique_ptr<Program> running;

Program& program()
{
    if (!running) {
        running = std::make_unique<Program>();
    }
    return *running;
}

void BM_KeyThroughTheField(benchmark::State& state)
{
    Program& p = program();
    OtherWindows others(qgetenv("DISPLAY"));
    if (!others.open(int(state.range(0)))) {
        state.SkipWithError("the window manager did not list the other programs' windows");
        return;
    }
    bool add = true;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, add ? Qt::Key_S : Qt::Key_Backspace, Qt::NoModifier,
                      add ? QStringLiteral("s") : QString());
        QApplication::sendEvent(&p.field(), &key);
        add = !add;
    }
}
BENCHMARK(BM_KeyThroughTheField)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

// A key in the quit query ("終了" / "終了 "): every running application is listed for the quit
// rows and the launcher's snapshot.
void BM_QuitKeyThroughTheField(benchmark::State& state)
{
    Program& p = program();
    OtherWindows others(qgetenv("DISPLAY"));
    if (!others.open(int(state.range(0)))) {
        state.SkipWithError("the window manager did not list the other programs' windows");
        return;
    }
    p.composition->launcherModel().setQuery(QStringLiteral("終了"));
    bool add = true;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, add ? Qt::Key_Space : Qt::Key_Backspace, Qt::NoModifier,
                      add ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(&p.field(), &key);
        add = !add;
    }
    state.counters["rows"] = double(p.composition->launcherModel().results().size());
    p.composition->launcherModel().setQuery(QStringLiteral("te"));
}
BENCHMARK(BM_QuitKeyThroughTheField)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_KeyToRepaintedRows(benchmark::State& state)
{
    Program& p = program();
    OtherWindows others(qgetenv("DISPLAY"));
    if (!others.open(int(state.range(0)))) {
        state.SkipWithError("the window manager did not list the other programs' windows");
        return;
    }
    BenchDesktop::DamageWatch damage(qgetenv("DISPLAY"));
    if (!damage.watch(p.window())) {
        state.SkipWithError("the X server has no DAMAGE extension");
        return;
    }
    Display* keys = XOpenDisplay(nullptr);
    const KeyCode letter = XKeysymToKeycode(keys, XK_s);
    const KeyCode erase = XKeysymToKeycode(keys, XK_BackSpace);
    bool add = true;
    int missed = 0;
    for (auto _ : state) {
        // Let earlier drawing settle, so that only this key's pixels are counted.
        QCoreApplication::processEvents();
        damage.drain();
        QElapsedTimer clock;
        clock.start();
        const KeyCode code = add ? letter : erase;
        XTestFakeKeyEvent(keys, code, True, CurrentTime);
        XTestFakeKeyEvent(keys, code, False, CurrentTime);
        XFlush(keys);
        bool seen = false;
        while (!seen && clock.elapsed() < 1000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            seen = damage.damaged();
        }
        missed += seen ? 0 : 1;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        add = !add;
    }
    XCloseDisplay(keys);
    state.counters["missed"] = missed;
}
BENCHMARK(BM_KeyToRepaintedRows)->Arg(0)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LaunchThenHotKey(benchmark::State& state)
{
    // One program at a time: the key benchmarks' program goes, this one has a usage file of its own.
    running.reset();
    Program p(int(state.range(0)));
    const QString target =
        state.range(1) != 0 ? QStringLiteral("Launch Target Site") : QStringLiteral("Launch Target");
    // A website opens without the question asked before each one (the user's choice to make).
    p.composition->settings().setWebExecutionPolicy(AppSettings::ExternalActionPolicy::executeDirectly);
    LauncherPanelController& panel = p.composition->launcherPanel();
    LauncherModel& model = p.composition->launcherModel();
    const qsizetype records = p.composition->stores().usage->records().size();
    if (records < state.range(0)) {
        state.SkipWithError("the generated usage file was not read");
        return;
    }
    int missed = 0;
    double returnMs = 0;
    double hotKeyMs = 0;
    double focusedMs = 0;
    double fileMs = 0;
    // Every write of the usage file replaces it with a new one (a rename), which changes its inode.
    const QByteArray usagePath = QFile::encodeName(
        QDir(QuorlinPaths::applicationSupportDirectory()).filePath(QStringLiteral("usage.json")));
    const auto usageInode = [&usagePath] {
        struct stat status {};
        return ::stat(usagePath.constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    // The panel answers when the model presents the empty query's rows; the panel then waits for the
    // window manager to give it the keyboard, which takes as long whatever the data.
    QElapsedTimer clock;
    bool armed = false;
    qint64 answered = 0;
    QObject::connect(&model, &LauncherModel::presentedResultsChanged, &model, [&] {
        if (armed && model.query().isEmpty() && !model.presentedResults().isEmpty()) {
            answered = clock.nsecsElapsed();
            armed = false;
        }
    });
    for (auto _ : state) {
        // Not timed: the panel shown with the application's row first.
        if (!panel.isVisible()) {
            panel.show();
        }
        model.queryEdited(target.toLower());
        QCoreApplication::processEvents();
        const QList<SearchCandidate>& rows = model.presentedResults();
        if (rows.isEmpty() || rows.first().title != target) {
            state.SkipWithError("the row to open is not first");
            return;
        }
        const ino_t usageBefore = usageInode();
        clock.start();
        answered = 0;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&p.field(), &enter);
        QCoreApplication::processEvents();
        const qint64 returned = clock.nsecsElapsed();
        // The application started and the panel went; the hot key brings it back.
        missed += panel.isVisible() ? 1 : 0;
        armed = true;
        panel.handleHotKey();
        QCoreApplication::processEvents();
        armed = false;
        const qint64 focused = clock.nsecsElapsed();
        if (answered == 0) {
            ++missed;
            answered = focused;
        }
        state.SetIterationTime(double(answered) / 1e9);
        returnMs += double(returned) / 1e6;
        hotKeyMs += double(answered - returned) / 1e6;
        focusedMs += double(focused) / 1e6;
        missed += panel.isVisible() && model.query().isEmpty() && !model.presentedResults().isEmpty() ? 0 : 1;
        while (usageInode() == usageBefore && clock.elapsed() < 20'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(500);
        }
        fileMs += double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["records"] = double(records);
    state.counters["returnMs"] = benchmark::Counter(returnMs, benchmark::Counter::kAvgIterations);
    state.counters["hotKeyMs"] = benchmark::Counter(hotKeyMs, benchmark::Counter::kAvgIterations);
    state.counters["focusedMs"] = benchmark::Counter(focusedMs, benchmark::Counter::kAvgIterations);
    state.counters["fileMs"] = benchmark::Counter(fileMs, benchmark::Counter::kAvgIterations);
    state.counters["missed"] = missed;
    // What a later launch leaves behind (the file written, the started programs reaped) stays out of
    // the next benchmark.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}
BENCHMARK(BM_LaunchThenHotKey)
    ->Args({4000, 0})
    ->Args({40000, 0})
    ->Args({4000, 1})
    ->Args({40000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One of the other programs: a window with what a desktop program sets on it, kept until its
// input ends.
int runClientWindow(const char* number)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return value;
    };
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 20, 20, 240, 160, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const QByteArray instance = QByteArray("bench-client-") + number;
    const QByteArray wmClass = instance + '\0' + kClientClass + '\0';
    const QByteArray title = QByteArray("Bench client ") + number;
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const quint32 pid = quint32(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        quint32(wmClass.size()), wmClass.constData());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        quint32(title.size()), title.constData());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                        &pid);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8,
                        quint32(strlen(host)), host);
    xcb_map_window(c, window);
    xcb_flush(c);
    char byte = 0;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    xcb_disconnect(c);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--client-window") == 0) {
        return runClientWindow(argv[2]);
    }
    BenchDesktop::PrivateDesktop desktop;
    if (!desktop.waitUntilReady()) {
        fprintf(stderr,
                "LauncherKeyToRowsBench needs Xvfb and openbox (bash scripts/setup installs them).\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const int status = BenchSupport::runBenchmarks(argc, argv);
    running.reset();
    return status;
}
