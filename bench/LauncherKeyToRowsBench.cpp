// What one key costs as a user sees it: the real program's composition (this machine's desktop
// backends, running applications included) over 5,000 applications, its panel shown on the X
// server of $DISPLAY. Two measures:
//  - KeyThroughTheField: the key event handed to the search field until the model has the new rows
//    and the list has them (no drawing);
//  - KeyToRepaintedRows: a key pressed through XTest until the X server reports the panel's window
//    damaged by the new rows (DAMAGE extension, asked for by a connection of its own), i.e. the
//    end-to-end time from the key to new pixels.
// Both run with no other windows and with 20 windows listed by the window manager. Run it on an
// X server without other clients, e.g.: xvfb-run -a -s "-screen 0 1280x1024x24" <program>

#include "BenchSupport.h"

#include "App/AppComposition.h"
#include "App/LauncherPanel.h"
#include "App/LauncherPanelController.h"
#include "App/LinuxAppEnvironment.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/SearchCoordinator.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Launcher/LauncherView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHostInfo>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/uio.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <memory>

// Xlib's event names would shadow Qt's.
#undef KeyPress
#undef KeyRelease

namespace {

constexpr int applicationCount = 5000;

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

// The DAMAGE extension spoken directly: the headers of its library are not installed here, and
// two requests are all this needs.
class DamageWatch {
public:
    explicit DamageWatch(const QByteArray& display) : m_connection(xcb_connect(display.constData(), nullptr))
    {}
    ~DamageWatch() { xcb_disconnect(m_connection); }

    bool watch(quint32 window)
    {
        xcb_query_extension_reply_t* extension =
            xcb_query_extension_reply(m_connection, xcb_query_extension(m_connection, 6, "DAMAGE"), nullptr);
        if (!extension || !extension->present) {
            std::free(extension);
            return false;
        }
        m_majorOpcode = extension->major_opcode;
        m_firstEvent = extension->first_event;
        std::free(extension);
        // QueryVersion (minor 0), which must come first.
        quint32 version[3] = {0, 1, 1};
        void* reply = xcb_wait_for_reply(m_connection, send(version, sizeof version, 0, false), nullptr);
        std::free(reply);
        // Create (minor 1): a report for every rectangle drawn.
        quint32 create[4] = {0, xcb_generate_id(m_connection), window, 0};
        send(create, sizeof create, 1, true);
        xcb_flush(m_connection);
        return true;
    }

    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            std::free(event);
        }
    }

    bool damaged()
    {
        bool seen = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            seen = seen || (event->response_type & 0x7f) == m_firstEvent;
            std::free(event);
        }
        return seen;
    }

private:
    unsigned int send(void* request, size_t size, quint8 minor, bool isVoid)
    {
        auto* bytes = static_cast<quint8*>(request);
        bytes[1] = minor;
        struct iovec parts[4] = {};
        parts[2].iov_base = request;
        parts[2].iov_len = size;
        xcb_protocol_request_t protocol{2, nullptr, m_majorOpcode, quint8(isVoid ? 1 : 0)};
        return xcb_send_request(m_connection, isVoid ? 0 : XCB_REQUEST_CHECKED, parts + 2, &protocol);
    }

    xcb_connection_t* m_connection;
    quint8 m_majorOpcode = 0;
    quint8 m_firstEvent = 0;
};

// Windows of other programs, listed on the root window as a window manager lists its clients.
class OtherWindows {
public:
    explicit OtherWindows(const QByteArray& display) : m_connection(xcb_connect(display.constData(), nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~OtherWindows()
    {
        list({});
        for (const xcb_window_t window : m_windows) {
            xcb_destroy_window(m_connection, window);
        }
        xcb_flush(m_connection);
        xcb_disconnect(m_connection);
    }

    void open(int count)
    {
        const quint32 pid = quint32(getpid());
        const QByteArray host = QHostInfo::localHostName().toUtf8();
        for (int i = 0; i < count; ++i) {
            const xcb_window_t window = xcb_generate_id(m_connection);
            xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 10 + i * 5, 10 + i * 5, 200,
                              150, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            const QByteArray wmClass =
                QByteArray("bench-window-") + QByteArray::number(i) + '\0' + "BenchWindow" + '\0';
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                                XCB_ATOM_STRING, 8, quint32(wmClass.size()), wmClass.constData());
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"),
                                XCB_ATOM_CARDINAL, 32, 1, &pid);
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE,
                                XCB_ATOM_STRING, 8, quint32(host.size()), host.constData());
            xcb_map_window(m_connection, window);
            m_windows.append(window);
        }
        list(m_windows);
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
    void list(const QList<xcb_window_t>& windows)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_CLIENT_LIST"),
                            XCB_ATOM_WINDOW, 32, quint32(windows.size()), windows.constData());
        xcb_flush(m_connection);
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    QList<xcb_window_t> m_windows;
};

struct Program {
    QTemporaryDir home;
    AppEnvironment environment;
    std::unique_ptr<AppComposition> composition;

    Program()
    {
        // Nothing of the user's own data is read or written.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        environment = LinuxAppEnvironment::make();
        composition = std::make_unique<AppComposition>(environment);
        composition->searchCoordinator().setApplications(syntheticApplications());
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
    others.open(int(state.range(0)));
    bool add = true;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, add ? Qt::Key_S : Qt::Key_Backspace, Qt::NoModifier,
                      add ? QStringLiteral("s") : QString());
        QApplication::sendEvent(&p.field(), &key);
        add = !add;
    }
}
BENCHMARK(BM_KeyThroughTheField)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

// A key in a text that asks for the quit rows ("quit t" / "quit te"): the running applications
// are listed for the rows and the launcher's snapshot.
void BM_QuitKeyThroughTheField(benchmark::State& state)
{
    Program& p = program();
    OtherWindows others(qgetenv("DISPLAY"));
    others.open(int(state.range(0)));
    p.composition->launcherModel().setQuery(QStringLiteral("quit t"));
    bool add = true;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, add ? Qt::Key_E : Qt::Key_Backspace, Qt::NoModifier,
                      add ? QStringLiteral("e") : QString());
        QApplication::sendEvent(&p.field(), &key);
        add = !add;
    }
    p.composition->launcherModel().setQuery(QStringLiteral("te"));
}
BENCHMARK(BM_QuitKeyThroughTheField)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_KeyToRepaintedRows(benchmark::State& state)
{
    Program& p = program();
    OtherWindows others(qgetenv("DISPLAY"));
    others.open(int(state.range(0)));
    DamageWatch damage(qgetenv("DISPLAY"));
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        fprintf(stderr, "LauncherKeyToRowsBench needs an X server (DISPLAY); try xvfb-run -a.\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const int status = BenchSupport::runBenchmarks(argc, argv);
    running.reset();
    return status;
}
