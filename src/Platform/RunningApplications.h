#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One running application as the desktop shows it: a local process that owns at least one
// top-level window.
struct RunningApplication {
    qint32 processId = 0;         // 0 only for a frontmost window whose process is unknown
    quint64 processStartTime = 0; // when the process started (clock ticks since boot), read when listed
    QString executablePath;       // the process's executable; empty when it cannot be read (other users)
    QString windowClass;          // class part of WM_CLASS ("Firefox"); may be empty
    QString windowInstance;       // instance part of WM_CLASS ("Navigator"); may be empty
    QString desktopFileIdHint;    // the desktop-file id the program announced itself, if it did
    QString title;                // title of `window`
    quint32 window = 0;           // the active window when the application is in front, else its first
    QList<quint32> windows;       // its top-level windows, in the desktop's order
    bool isActive = false;        // owns the active window

    // Filled by the caller's desktop-entry resolver when one matched (see DesktopEntryResolver).
    std::optional<QString> desktopFileId; // "org.gnome.Terminal.desktop"
    std::optional<QString> desktopFilePath;
    QString name; // the entry's name, else the window class, else the executable's name, else "?"

    // Same process: same id and, where both sides know it, same start time.
    bool isSameProcess(const RunningApplication& other) const
    {
        return processId == other.processId && processStartTime == other.processStartTime;
    }
};

// What a desktop entry matched to a running application gives it.
struct ResolvedDesktopEntry {
    QString desktopFileId;
    QString path;
    QString name;
};

// Supplied by the application index: looks `desktopFileIdGuesses(app)` (or anything else of the
// application) up among the installed desktop entries.
using DesktopEntryResolver = std::function<std::optional<ResolvedDesktopEntry>(const RunningApplication&)>;

// Desktop-file ids an application probably has, most likely first, without duplicates: the id it
// announced, then WM_CLASS class and instance as given and lower-cased, then the executable's name.
inline QStringList desktopFileIdGuesses(const RunningApplication& app)
{
    QStringList guesses;
    const auto add = [&guesses](QString id) {
        id = id.trimmed();
        if (id.isEmpty() || id.contains(QLatin1Char('/'))) {
            return;
        }
        if (!id.endsWith(QLatin1String(".desktop"))) {
            id += QLatin1String(".desktop");
        }
        if (!guesses.contains(id)) {
            guesses.append(id);
        }
    };
    add(app.desktopFileIdHint);
    for (const QString& name : {app.windowClass, app.windowInstance}) {
        add(name);
        add(name.toLower());
    }
    if (!app.executablePath.isEmpty()) {
        add(QFileInfo(app.executablePath).fileName());
    }
    return guesses;
}

enum class QuitRequestResult {
    requested,  // its windows were asked to close; it may still refuse later (unsaved documents)
    notRunning, // no such process owns a window any more
    refused     // none of its windows can be asked to close politely
};

enum class TerminateResult {
    signalled,
    notRunning,       // the process has ended
    differentProgram, // the process id now belongs to another program: nothing was sent
    notPermitted      // the process belongs to someone else
};

// The desktop's running applications. Lives on the main thread; every call asks the display
// server afresh (no caching). Listing needs a window manager that keeps the EWMH client list;
// without one the list is empty and quit requests find nothing.
class RunningApplications {
public:
    virtual ~RunningApplications() = default;

    // Applications with ordinary windows (no docks, panels, menus or windows kept off the
    // task bar), one per process, in the order the desktop lists their windows.
    virtual QList<RunningApplication> runningApplications() = 0;
    // The application owning the active window; its processId is 0 when the window's process
    // is unknown. No value when nothing is active.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // Politely asks every window of the process to close, as its close button would.
    virtual QuitRequestResult requestQuit(qint32 processId) = 0;
    // Brings the window forward and gives it the keyboard focus. False when it no longer exists.
    // A window manager does this a moment later, and may decline: before sending keys, check
    // that `frontmostApplication()` shows the window in front.
    virtual bool activate(quint32 window) = 0;
    // True while the process listed as `app` still runs (the same process, not a reused id).
    virtual bool isRunning(const RunningApplication& app) = 0;
    // Sends `signal` to the process, but only after checking that its id still belongs to the
    // same program that was listed (same start time and executable).
    virtual TerminateResult terminate(const RunningApplication& app, int signal) = 0;
};
