/*
 * Builds a list of running applications from the window manager's client list, and asks them to
 * close, brings them forward or signals them. Window properties are fetched in one batch by
 * `factsOf()`, turned into an application by `describe()`, merged by process, and named last by
 * `finish()`. Requests go to the window manager when it announces support for them, and otherwise
 * straight to the window. Because process ids are reused, a process is recognised by its id
 * together with its start time.
 */
#include "Platform/Linux/X11RunningApplications.h"

#include "Platform/Linux/ProcessIdentity.h"
#include "Platform/Linux/X11Connection.h"

#include <QFileInfo>
#include <QSysInfo>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr quint32 kSourcePager = 2; // EWMH: the request comes from a pager or task bar, on the user's behalf

// Compares only the part before the first dot, ignoring case, since one side may carry a domain
// and the other not: "desk.lan" and "DESK" match.
bool sameMachine(const QByteArray& clientMachine)
{
    const QString theirs = QString::fromLatin1(clientMachine).section(QLatin1Char('.'), 0, 0);
    const QString ours = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
    return theirs.compare(ours, Qt::CaseInsensitive) == 0;
}

// The start time has to match. The path is a second check that counts only when both sides know
// it, so an unknown path does not turn a match into a mismatch.
bool sameIdentity(const RunningApplication& app, const ProcessIdentity& now)
{
    if (now.startTime != app.processStartTime) {
        return false;
    }
    return app.executablePath.isEmpty() || now.executablePath.isEmpty() ||
           now.executablePath == app.executablePath;
}

} // namespace

X11RunningApplications::X11RunningApplications(std::shared_ptr<X11Connection> connection,
                                               DesktopEntryResolver resolver)
    : m_connection(std::move(connection)), m_resolver(std::move(resolver))
{}

QList<quint32> X11RunningApplications::clientWindows()
{
    if (!m_connection) {
        return {};
    }
    return m_connection
        ->cardinals(m_connection->root(), m_connection->atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)
        .value_or(QList<quint32>{});
}

// Answers 0 when nothing is in front. A missing or zero property is ambiguous, so the list of
// supported hints decides whether it is the window manager's answer or whether the focus has to be
// asked instead.
quint32 X11RunningApplications::activeWindow()
{
    if (!m_connection) {
        return 0;
    }
    const auto active = m_connection->cardinals(m_connection->root(),
                                                m_connection->atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (active && !active->isEmpty() && active->first() != 0) {
        return active->first();
    }
    if (supports("_NET_ACTIVE_WINDOW")) {
        return 0; // the window manager keeps the property and says nothing is active
    }
    // No window manager to ask: the top-level window holding the keyboard focus is in front.
    const QList<quint32> ancestry = m_connection->keyboardWindowAncestry();
    return ancestry.isEmpty() ? 0 : ancestry.last();
}

// The list is read again on each call, so a window manager started or replaced meanwhile is
// noticed. Needs a connection; callers make sure of it first.
bool X11RunningApplications::supports(const char* atomName)
{
    const auto supported =
        m_connection->cardinals(m_connection->root(), m_connection->atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return supported && supported->contains(m_connection->atom(atomName));
}

// What `factsOf()` read from one window, before any judgement. The optionals let the later steps
// tell a property that could not be read from one that was.
struct X11RunningApplications::WindowFacts {
    std::optional<QList<quint32>> types;
    std::optional<QList<quint32>> state;
    QString title;
    std::optional<QByteArray> wmClass;
    QString desktopFileIdHint;
    std::optional<QByteArray> machine;
    std::optional<QList<quint32>> pid;
};

// Gives one entry per window in the order of `windows`, which callers rely on when they index both
// lists together. Without a connection the entries are blank, but their number is still right.
std::vector<X11RunningApplications::WindowFacts>
X11RunningApplications::factsOf(const QList<quint32>& windows)
{
    if (!m_connection || windows.isEmpty()) {
        return std::vector<WindowFacts>(std::size_t(windows.size()));
    }
    X11Connection& x = *m_connection;
    const quint32 utf8 = x.atom("UTF8_STRING");
    // The properties asked of every window, in this order.
    const std::vector<X11Connection::PropertyRequest> perWindow = {
        {0, x.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM},
        {0, x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM},
        {0, x.atom("_NET_WM_NAME"), utf8},
        {0, XCB_ATOM_WM_NAME, XCB_ATOM_STRING},
        {0, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING},
        {0, x.atom("_GTK_APPLICATION_ID"), utf8},
        {0, x.atom("_KDE_NET_WM_DESKTOP_FILE"), utf8},
        {0, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING},
        {0, x.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL},
    };
    std::vector<X11Connection::PropertyRequest> requests;
    requests.reserve(std::size_t(windows.size()) * perWindow.size());
    for (const quint32 window : windows) {
        // A copy of each template, with the window filled in. The requests lie window after
        // window, in template order.
        for (X11Connection::PropertyRequest request : perWindow) {
            request.window = window;
            requests.push_back(request);
        }
    }
    const std::vector<X11Connection::PropertyValue> values = x.properties(requests);
    std::vector<WindowFacts> facts(std::size_t(windows.size()));
    for (std::size_t w = 0; w < facts.size(); ++w) {
        // Start of this window's block. With 9 properties per window, the third window (w = 2)
        // begins at 18, so its `v[4]` is value 22, its WM_CLASS. The indexes below have to follow
        // the order of `perWindow`.
        const X11Connection::PropertyValue* v = values.data() + w * perWindow.size();
        WindowFacts& f = facts[w];
        f.types = v[0].cardinals(XCB_ATOM_ATOM);
        f.state = v[1].cardinals(XCB_ATOM_ATOM);
        // The UTF-8 title is preferred; the older WM_NAME is read as Latin-1 only when there is
        // none.
        if (const auto name = v[2].bytes(utf8)) {
            f.title = QString::fromUtf8(*name);
        } else if (const auto name = v[3].bytes(XCB_ATOM_STRING)) {
            f.title = QString::fromLatin1(*name);
        }
        f.wmClass = v[4].bytes(XCB_ATOM_STRING);
        // The first hint that is not empty wins, with the GTK one looked at before the KDE one.
        for (const X11Connection::PropertyValue* hint : {&v[5], &v[6]}) {
            if (const auto id = hint->bytes(utf8); id && !id->isEmpty()) {
                f.desktopFileIdHint = QString::fromUtf8(*id);
                break;
            }
        }
        f.machine = v[7].bytes(XCB_ATOM_STRING);
        f.pid = v[8].cardinals(XCB_ATOM_CARDINAL);
    }
    return facts;
}

// Works on facts already fetched and asks the X server nothing more. When the process cannot be
// determined, the process fields are left as constructed, and callers recognise that by a
// `processId` of 0.
RunningApplication X11RunningApplications::describe(quint32 window, const WindowFacts& facts)
{
    RunningApplication app;
    app.window = window;
    app.windows = {window};
    app.title = facts.title;
    if (facts.wmClass) {
        // WM_CLASS holds two strings, each ended by a zero byte: "term\0Term\0" gives instance
        // "term" and class "Term". `value()` answers an empty string for a missing part.
        const QList<QByteArray> parts = facts.wmClass->split('\0');
        app.windowInstance = QString::fromLocal8Bit(parts.value(0));
        app.windowClass = QString::fromLocal8Bit(parts.value(1));
    }
    app.desktopFileIdHint = facts.desktopFileIdHint;
    const auto& pid = facts.pid;
    // A process id means something only on its own machine: that of a remote client could belong
    // to an unrelated local process. A window that names no machine counts as local.
    if (pid && !pid->isEmpty() && (!facts.machine || sameMachine(*facts.machine))) {
        if (const auto identity = ProcessIdentity::read(qint32(pid->first()))) {
            app.processId = identity->processId;
            app.processStartTime = identity->startTime;
            app.executablePath = identity->executablePath;
        }
    }
    return app;
}

// A window without a type counts as normal. Only the first type is judged, because a window lists
// its types in order of preference.
bool X11RunningApplications::isOrdinary(const WindowFacts& facts)
{
    X11Connection& x = *m_connection;
    const auto& types = facts.types;
    if (types && !types->isEmpty() && types->first() != x.atom("_NET_WM_WINDOW_TYPE_NORMAL") &&
        types->first() != x.atom("_NET_WM_WINDOW_TYPE_DIALOG")) {
        return false;
    }
    const auto& state = facts.state;
    return !(state && state->contains(x.atom("_NET_WM_STATE_SKIP_TASKBAR")));
}

// Tries names from best to worst: desktop entry, window class, file name of the executable, and at
// last "?", so the name is never empty. The resolver is given the application as described so far,
// so `describe()` has to come first.
void X11RunningApplications::finish(RunningApplication& app)
{
    if (m_resolver) {
        if (const std::optional<ResolvedDesktopEntry> entry = m_resolver(app)) {
            app.desktopFileId = entry->desktopFileId;
            app.desktopFilePath = entry->path;
            app.name = entry->name;
        }
    }
    if (app.name.isEmpty()) {
        app.name = app.windowClass;
    }
    if (app.name.isEmpty() && !app.executablePath.isEmpty()) {
        app.name = QFileInfo(app.executablePath).fileName();
    }
    if (app.name.isEmpty()) {
        app.name = QStringLiteral("?");
    }
}

// Lists each process once, in the order its first window appears in the client list. Windows that
// are not ordinary, or whose process is unknown, are left out.
QList<RunningApplication> X11RunningApplications::runningApplications()
{
    if (!m_connection) {
        return {};
    }
    const quint32 active = activeWindow();
    const QList<quint32> windows = clientWindows();
    const std::vector<WindowFacts> facts = factsOf(windows);
    QList<RunningApplication> apps;
    for (qsizetype w = 0; w < windows.size(); ++w) {
        const quint32 window = windows[w];
        if (!isOrdinary(facts[std::size_t(w)])) {
            continue;
        }
        const RunningApplication described = describe(window, facts[std::size_t(w)]);
        if (described.processId == 0) {
            continue;
        }
        auto same = std::find_if(apps.begin(), apps.end(),
                                 [&](const RunningApplication& app) { return app.isSameProcess(described); });
        if (same == apps.end()) {
            apps.append(described);
            // Appending can move the list's storage, so the iterator is taken anew before it is
            // used below.
            same = apps.end() - 1;
        } else {
            same->windows.append(window);
        }
        // An entry starts with the first window found for its process. The active window, wherever
        // it stands in the list, takes over as the main window and gives the title.
        if (window == active) {
            same->isActive = true;
            same->window = window;
            same->title = described.title;
        }
    }
    // Done after merging, so the resolver runs once per process and not once per window.
    for (RunningApplication& app : apps) {
        finish(app);
    }
    return apps;
}

// Unlike the list, this also answers for a window that is not ordinary or whose process is
// unknown; such an application then has just the one window.
std::optional<RunningApplication> X11RunningApplications::frontmostApplication()
{
    if (!m_connection) {
        return std::nullopt;
    }
    const quint32 active = activeWindow();
    if (active == 0) {
        return std::nullopt;
    }
    RunningApplication app = describe(active, factsOf({active}).front());
    app.isActive = true;
    if (app.processId != 0) {
        const QList<quint32> windows = clientWindows();
        const std::vector<WindowFacts> facts = factsOf(windows);
        for (qsizetype w = 0; w < windows.size(); ++w) {
            // `describe()` has already put the active window into `app.windows`, so it is skipped
            // here to avoid a duplicate.
            if (windows[w] != active && describe(windows[w], facts[std::size_t(w)]).isSameProcess(app)) {
                app.windows.append(windows[w]);
            }
        }
    }
    finish(app);
    return app;
}

// True means that a request was sent, not that the window closed: the program may still ask the
// user or ignore it. The caller flushes.
bool X11RunningApplications::sendClose(quint32 window)
{
    X11Connection& x = *m_connection;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    if (supports("_NET_CLOSE_WINDOW")) {
        message.type = x.atom("_NET_CLOSE_WINDOW");
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = kSourcePager;
        xcb_send_event(x.xcb(), 0, x.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        return true;
    }
    // Without a window manager that closes windows, ask the window itself, if it takes such requests.
    const quint32 deleteWindow = x.atom("WM_DELETE_WINDOW");
    const auto protocols = x.cardinals(window, x.atom("WM_PROTOCOLS"), XCB_ATOM_ATOM);
    if (!protocols || !protocols->contains(deleteWindow)) {
        return false;
    }
    message.type = x.atom("WM_PROTOCOLS");
    message.data.data32[0] = deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(x.xcb(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    return true;
}

// Goes through all client windows of the process, also those the application list leaves out.
// Without a connection the window list is empty, so the answer is `notRunning` and `sendClose()`
// is never reached.
QuitRequestResult X11RunningApplications::requestQuit(qint32 processId)
{
    if (processId <= 0) {
        return QuitRequestResult::notRunning;
    }
    bool found = false;
    bool asked = false;
    const QList<quint32> windows = clientWindows();
    const std::vector<WindowFacts> facts = factsOf(windows);
    for (qsizetype w = 0; w < windows.size(); ++w) {
        if (describe(windows[w], facts[std::size_t(w)]).processId != processId) {
            continue;
        }
        found = true;
        // `sendClose()` stands first so that it runs for every window; the other way round, `||`
        // would skip it after the first success. Answers of false, true, false end as `requested`.
        asked = sendClose(windows[w]) || asked;
    }
    if (asked) {
        m_connection->flush();
    }
    return !found  ? QuitRequestResult::notRunning
           : asked ? QuitRequestResult::requested
                   : QuitRequestResult::refused;
}

// With a window manager, true means that the request was sent, and the manager may still decline.
// Without one, true means that the server accepted the focus change.
bool X11RunningApplications::activate(quint32 window)
{
    if (!m_connection || window == 0) {
        return false;
    }
    X11Connection& x = *m_connection;
    xcb_connection_t* c = x.xcb();
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    // The attributes themselves do not matter: a missing reply shows that the window is gone,
    // which a message to the window manager would not report.
    if (!attributes) {
        return false;
    }
    std::free(attributes);
    if (supports("_NET_ACTIVE_WINDOW")) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = x.atom("_NET_ACTIVE_WINDOW");
        // Here the source comes first and the time second, the reverse of _NET_CLOSE_WINDOW.
        message.data.data32[0] = kSourcePager;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, x.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        x.flush();
        return true;
    }
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // Waits for the server's verdict, which also sends the stacking request queued before it, so
    // no flush follows. A window that is not viewable ends here with an error.
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME));
    const bool focused = error == nullptr;
    std::free(error);
    return focused;
}

// A process that got the same id later has another start time and does not count as `app`.
bool X11RunningApplications::isRunning(const RunningApplication& app)
{
    const std::optional<ProcessIdentity> now = ProcessIdentity::read(app.processId);
    return now && sameIdentity(app, *now);
}

TerminateResult X11RunningApplications::terminate(const RunningApplication& app, int signal)
{
    if (app.processId <= 0) {
        return TerminateResult::notRunning;
    }
    // Hold the process by a pidfd first: if the id is reused after the check below, the signal
    // goes nowhere instead of to the newcomer.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(app.processId), 0));
    // Only ESRCH means that the process is gone; any other failure is reported as `notPermitted`.
    if (pidfd < 0) {
        return errno == ESRCH ? TerminateResult::notRunning : TerminateResult::notPermitted;
    }
    // Read after the pidfd is open: in the other order, the id could pass to a new process between
    // the check and the hold.
    const std::optional<ProcessIdentity> now = ProcessIdentity::read(app.processId);
    // From here on there is no early return, so the descriptor is closed whatever the result.
    TerminateResult result = TerminateResult::signalled;
    if (!now) {
        result = TerminateResult::notRunning;
    } else if (!sameIdentity(app, *now)) {
        result = TerminateResult::differentProgram;
    } else if (::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) != 0) {
        // The process can still exit between the check and the signal, which shows as ESRCH.
        result = errno == ESRCH ? TerminateResult::notRunning : TerminateResult::notPermitted;
    }
    ::close(pidfd);
    return result;
}
