#pragma once

// The whole program, started for an end-to-end test. Header only: QUORLIN_BINARY is defined for the
// end-to-end test program alone.

#include "Support/TemporaryHome.h"
#include "Support/WindowManagerSession.h"
#include "Support/X11Desktop.h"
#include "Support/X11TestClient.h"
#include "Support/XvfbSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include <functional>
#include <optional>

namespace e2e {

// The real program on a private X server, with a home of its own and no desktop around it: the
// installed applications are only the test's desktop entries, and no desktop settings bind Space.
class RunningQuorlin {
public:
    // `systemDesktop`: the machine's own applications and desktop settings are seen too.
    // `firstRun`: a fresh home shows the first-run tutorial; otherwise the program is told to leave
    // it out, so that the tests of other things meet no settings window they did not open.
    RunningQuorlin(const XvfbSession& x, const TemporaryHome& home, const QStringList& arguments = {},
                   bool systemDesktop = false, bool firstRun = false)
        : m_display(x.display())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", x.display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        if (!systemDesktop) {
            env.insert("XDG_DATA_DIRS", home.home() + "/system-data");
        }
        env.insert("XDG_RUNTIME_DIR", home.home() + "/runtime");
        env.insert("QUORLIN_LAUNCHER_TRACE", "1");
        env.insert("QUORLIN_LAUNCHER_PICTURES", home.home());
        QDir().mkpath(home.home() + "/system-data");
        QDir().mkpath(home.home() + "/runtime");
        QFile::setPermissions(home.home() + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(QUORLIN_BINARY),
                        firstRun ? arguments : arguments + QStringList{"--ui-testing-skip-first-run"});
    }
    ~RunningQuorlin()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
    }

    QProcess& process() { return m_process; }
    const QString& output()
    {
        m_output += QString::fromUtf8(m_process.readAll());
        return m_output;
    }

    // Waits until a line of the output satisfies `accept`; the lines already seen count too.
    bool waitForLine(const std::function<bool(const QString&)>& accept, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (true) {
            const QStringList lines = output().split(QLatin1Char('\n'));
            for (const QString& line : lines) {
                if (accept(line)) {
                    return true;
                }
            }
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
                return false;
            }
            m_process.waitForReadyRead(100);
        }
    }
    bool waitForText(const QString& text, int timeoutMs = 10000)
    {
        return waitForLine([&text](const QString& line) { return line.contains(text); }, timeoutMs);
    }
    // Where the first whole line from character `from` of the output on that holds `text` starts,
    // once there is one; nothing when none came in time.
    std::optional<qsizetype> waitForTextAt(const QString& text, qsizetype from, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (true) {
            const qsizetype at = output().indexOf(text, from);
            if (at >= 0 && output().indexOf(QLatin1Char('\n'), at) >= 0) {
                return output().lastIndexOf(QLatin1Char('\n'), at) + 1;
            }
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
                return std::nullopt;
            }
            m_process.waitForReadyRead(100);
        }
    }
    // The launcher's first row once the rows for `query` are shown.
    QString firstRowFor(const QString& query, int timeoutMs = 10000)
    {
        const QString prefix = QStringLiteral("Quorlin: launcher rows for \"%1\": ").arg(query);
        QString first;
        waitForLine(
            [&](const QString& line) {
                if (!line.startsWith(prefix)) {
                    return false;
                }
                first = line.mid(prefix.size()).section(QStringLiteral(" | "), 0, 0);
                return true;
            },
            timeoutMs);
        return first;
    }

    // Where the program last said the settings control `name` is on screen, in what it logged from
    // character `from` of its output on (see `output().size()`); nothing if it has not said so.
    std::optional<QPoint> lastControlPosition(const QString& name, qsizetype from = 0)
    {
        const QRegularExpression line(
            QStringLiteral("settings control %1 at (\\d+),(\\d+)").arg(QRegularExpression::escape(name)));
        std::optional<QPoint> found;
        auto matches = line.globalMatch(output().mid(from));
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            found = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
        }
        return found;
    }
    // The same, waiting for the program to say so.
    std::optional<QPoint> controlPosition(const QString& name, qsizetype from = 0, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (true) {
            if (const std::optional<QPoint> found = lastControlPosition(name, from)) {
                return found;
            }
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
                return std::nullopt;
            }
            m_process.waitForReadyRead(100);
        }
    }
    // Clicks that control `count` times once the program has said where it is, then waits until the
    // program says it has taken each click in: a window manager lets a click through to the program
    // only after it has handled it itself, and a key sent meanwhile would overtake it. What the click
    // brings later (a page shown, a sheet opened) is the caller's to wait for.
    bool clickControl(const QString& name, qsizetype from = 0, int count = 1)
    {
        const std::optional<QPoint> point = controlPosition(name, from);
        if (!point) {
            return false;
        }
        const qsizetype before = output().size();
        return runXdotool(m_display, {"mousemove", QString::number(point->x()), QString::number(point->y()),
                                      "click", "--repeat", QString::number(count), "--delay", "80", "1"}) &&
               waitForClicksTaken(before, count);
    }
    // True once the program has said `count` clicks were taken in, from character `from` of its
    // output on.
    bool waitForClicksTaken(qsizetype from, int count = 1, int timeoutMs = 10000)
    {
        qsizetype at = from;
        for (int taken = 0; taken < count; ++taken) {
            const std::optional<qsizetype> line =
                waitForTextAt(QStringLiteral("Quorlin: click taken"), at, timeoutMs);
            if (!line) {
                return false;
            }
            at = *line + 1;
        }
        return true;
    }
    // With no window manager the keys go to the window under the pointer: waits for a shown window
    // titled `title` (a dialog, a sheet) and gives it the keyboard.
    bool focusWindow(const QString& title, int timeoutMs = 10000) const
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!runXdotool(m_display, {"search", "--onlyvisible", "--name", title})) {
            if (deadline.hasExpired()) {
                return false;
            }
            QThread::msleep(100);
        }
        // Nothing the program logs says when a window just shown is ready for keys: it is given
        // a moment.
        QThread::msleep(600);
        return runXdotool(m_display, {"search", "--onlyvisible", "--name", title, "windowfocus"});
    }

    // True once the shown panel has the keyboard focus (until then a hot-key press is not taken
    // as a second press).
    bool waitForPanelFocus(int timeoutMs = 5000) const
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            const QByteArray panel =
                xdotoolOutput({"search", "--onlyvisible", "--class", "Quorlin"}).trimmed();
            if (!panel.isEmpty() && panel == xdotoolOutput({"getwindowfocus"}).trimmed()) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    bool panelVisible() const
    {
        return runXdotool(m_display, {"search", "--onlyvisible", "--class", "Quorlin"});
    }
    bool waitForPanel(bool visible, int timeoutMs = 5000) const
    {
        QDeadlineTimer deadline(timeoutMs);
        while (panelVisible() != visible) {
            if (deadline.hasExpired()) {
                return false;
            }
            QThread::msleep(50);
        }
        return true;
    }

    // Where the shown panel is on the screen; empty while it is hidden.
    QRect panelFrame() const
    {
        return frameFrom(
            xdotoolOutput({"search", "--onlyvisible", "--class", "Quorlin", "getwindowgeometry", "--shell"}));
    }

    // Where one window of the program is on the screen; empty when the window is gone or the
    // question went unanswered. Other windows of the program (a tip, the settings window) may be
    // shown at the same time, so a test that has the window's id asks for that one.
    QRect windowFrame(unsigned long window) const
    {
        return frameFrom(xdotoolOutput({"getwindowgeometry", "--shell", QString::number(window)}));
    }

private:
    static QRect frameFrom(const QByteArray& shell)
    {
        QHash<QString, int> values;
        for (const QString& line : QString::fromUtf8(shell).split(QLatin1Char('\n'))) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals > 0) {
                values.insert(line.left(equals), line.mid(equals + 1).toInt());
            }
        }
        return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
    }

    QByteArray xdotoolOutput(const QStringList& arguments) const;

    QString m_display;
    QProcess m_process;
    QString m_output;
};

// Runs `program` (xdotool, xclip) on `display`; its output, nothing when it did not finish.
inline QByteArray programOutput(const QString& display, const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    return process.waitForFinished(5000) ? process.readAllStandardOutput() : QByteArray();
}

inline QByteArray xdotoolOutput(const QString& display, const QStringList& arguments)
{
    return programOutput(display, QStringLiteral("xdotool"), arguments);
}

inline QStringList xdotoolLines(const QString& display, const QStringList& arguments)
{
    return QString::fromUtf8(xdotoolOutput(display, arguments)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline QByteArray RunningQuorlin::xdotoolOutput(const QStringList& arguments) const
{
    return e2e::xdotoolOutput(m_display, arguments);
}

// Presses `keys` with the keyboard on a window of the test's own; true once that window has the
// press with `modifiers` held: nothing took the keys on their way (a key combination a program has
// grabbed goes to it instead). The window goes with the client afterwards.
inline bool keysReachAWindowOfTheTest(const QString& display, const QString& keys, uint16_t modifiers)
{
    X11TestClient client(display);
    if (!client.isConnected()) {
        return false;
    }
    client.focus(client.createWindow());
    return runXdotool(display, {"key", keys}) &&
           client.waitForEvent(
               [modifiers](const xcb_generic_event_t* event) {
                   return (event->response_type & 0x7f) == XCB_KEY_PRESS &&
                          (reinterpret_cast<const xcb_key_press_event_t*>(event)->state & modifiers) ==
                              modifiers;
               },
               5000);
}

// Looks at `condition` every `pollMs` until it holds; false when `timeoutMs` passed first.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000, int pollMs = 50)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(pollMs);
    }
    return true;
}

inline bool waitForFile(const QString& path, int timeoutMs = 5000, int pollMs = 50)
{
    return waitUntil([&path] { return QFileInfo::exists(path); }, timeoutMs, pollMs);
}

// A desktop entry in the home's applications folder whose program leaves a marker file when it
// runs; returns the marker's path.
inline QString installMarkerApplication(const TemporaryHome& home, const QString& fileName,
                                        const QString& name)
{
    const QString marker = home.home() + "/" + fileName + ".ran";
    home.writeFile(".local/share/applications/" + fileName + ".desktop",
                   QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=/usr/bin/touch %2\n")
                       .arg(name, marker)
                       .toUtf8());
    return marker;
}

// The shown windows of the program (its class is "Quorlin"), as xdotool finds them.
inline QList<unsigned long> programWindows(const QString& display)
{
    QList<unsigned long> found;
    for (const QString& line : xdotoolLines(display, {"search", "--onlyvisible", "--class", "Quorlin"})) {
        found.append(line.trimmed().toULong());
    }
    return found;
}

// The program's window shown since `before` was listed that has the keyboard focus (a panel or a
// dialog just opened, once the keys go to it); 0 when none came in time.
inline unsigned long waitForNewFocusedWindow(const QString& display, const QList<unsigned long>& before,
                                             int timeoutMs = 10000)
{
    for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(50)) {
        for (const unsigned long window : programWindows(display)) {
            if (!before.contains(window) && windowStack(display).focus == window) {
                return window;
            }
        }
    }
    return 0;
}

// After a click on the applications page's sidebar row: the page opened, then the scan done (the
// editor shows the first application and says where its field is). The place in the output after
// the scan's line, or nothing when either did not come.
inline std::optional<qsizetype> waitForApplicationsScanned(RunningQuorlin& quorlin, qsizetype from)
{
    const std::optional<qsizetype> page = quorlin.waitForTextAt("settings page applications focus", from);
    if (!page) {
        return std::nullopt;
    }
    return quorlin.waitForTextAt("settings control alias-field at", *page, 30000);
}

inline QString screenshotsFolder()
{
    // The program is built in <build>/src; pictures go to <build>/screenshots.
    QDir build = QFileInfo(QStringLiteral(QUORLIN_BINARY)).dir();
    build.cdUp();
    build.mkpath(QStringLiteral("screenshots"));
    return build.filePath(QStringLiteral("screenshots"));
}

} // namespace e2e
