#include "Platform/Linux/LinuxDesktopServices.h"

#include "Platform/ChildProcessDescriptors.h"
#include "Platform/Linux/DesktopEntry.h"
#include "Platform/Linux/DetachedProcess.h"
#include "Platform/Linux/SessionBus.h"
#include "Platform/RegularFile.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

// An address opened as Qt's desktop services open it outside a sandbox, "xdg-open <address>",
// but started without copying this program's memory (see DetachedProcess). In a sandbox, where
// Qt asks the desktop through a portal, or without xdg-open, Qt's own way.
bool openThroughXdgOpen(const QUrl& url)
{
    static const bool sandboxed =
        QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
    const QString xdgOpen =
        sandboxed ? QString() : QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        return QDesktopServices::openUrl(url);
    }
    if (!DetachedProcess::start(xdgOpen, {url.toString(QUrl::FullyEncoded)})) {
        qInfo().noquote()
            << QStringLiteral("Quorlin: xdg-open could not be started for %1").arg(url.toDisplayString());
        return false;
    }
    return true;
}
// The same, waiting for xdg-open's verdict.
void openThroughXdgOpenAndReport(const QUrl& url, std::function<void(bool)> finished)
{
    static const bool sandboxed =
        QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
    const QString xdgOpen =
        sandboxed ? QString() : QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        finished(QDesktopServices::openUrl(url));
        return;
    }
    LinuxDesktopServices::openWithProgram(xdgOpen, url, std::move(finished));
}
QUrl parentFolderOf(const QUrl& url)
{
    return QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absolutePath());
}
// Whether the service runs now or the bus can start it.
bool canReach(const QDBusConnection& bus, const QString& service)
{
    const QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon) {
        return true;
    }
    if (daemon->isServiceRegistered(service).value()) {
        return true;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
    const QDBusMessage reply = QDBusConnection(bus).call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return true; // unknown: ask, and fall back when the call fails
    }
    return reply.arguments().constFirst().toStringList().contains(service);
}

// Whether some program says it opens folders: a desktop entry in the applications folders that
// takes "inode/directory", or a choice for it in a mimeapps.list. Without one xdg-open has nothing
// to run, and says so only after trying every web browser it knows by name.
bool folderHandlerInstalled()
{
    const QString folderType = QStringLiteral("inode/directory");
    QStringList roots = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    roots += QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& root : std::as_const(roots)) {
        for (const QString& list : {root + QStringLiteral("/mimeapps.list"),
                                    root + QStringLiteral("/applications/mimeapps.list")}) {
            const RegularFile::Result read = RegularFile::read(list, 1024 * 1024);
            if (!read.ok()) {
                continue;
            }
            bool removed = false;
            for (const QByteArray& raw : read.bytes.split('\n')) {
                const QString line = QString::fromUtf8(raw).trimmed();
                if (line.startsWith(QLatin1Char('['))) {
                    removed = line == QStringLiteral("[Removed Associations]");
                } else if (!removed && line.startsWith(folderType + QLatin1Char('=')) &&
                           line.size() > folderType.size() + 1) {
                    return true;
                }
            }
        }
    }
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const std::optional<DesktopEntry> entry = DesktopEntry::read(entries.next());
            if (entry && !entry->boolean(QStringLiteral("Hidden")) &&
                entry->list(QStringLiteral("MimeType")).contains(folderType)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

LinuxDesktopServices::LinuxDesktopServices() : LinuxDesktopServices(Options()) {}

LinuxDesktopServices::LinuxDesktopServices(Options options) : m_options(std::move(options))
{
    if (!m_options.openWithDesktopAndReport) {
        if (m_options.openWithDesktop) {
            m_options.openWithDesktopAndReport =
                [open = m_options.openWithDesktop](const QUrl& url, std::function<void(bool)> finished) {
                    finished(open(url));
                };
        } else {
            m_options.openWithDesktopAndReport = openThroughXdgOpenAndReport;
        }
    }
    if (!m_options.openWithDesktop) {
        m_options.openWithDesktop = openThroughXdgOpen;
    }
    if (!m_options.openFolder) {
        m_options.openFolder = [](const QUrl& folder, std::function<void(bool)> finished) {
            if (!folderHandlerInstalled()) {
                qInfo().noquote() << QStringLiteral(
                                         "Quorlin: no program here opens folders; %1 stays unshown")
                                         .arg(folder.toLocalFile());
                if (finished) {
                    finished(false);
                }
                return;
            }
            openFolderWithProgram(QStringLiteral("xdg-open"), folder, std::move(finished));
        };
    }
}

namespace {
bool linuxDesktopServicesCanOpen(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty()) {
        return false;
    }
    // The privacy panes these addresses name (calendars, reminders, automation) have no
    // counterpart on this desktop: there is nothing to grant, so nothing is opened.
    if (url.scheme() == QStringLiteral("x-apple.systempreferences")) {
        qInfo("Quorlin: no desktop settings page matches %s", qUtf8Printable(url.toString()));
        return false;
    }
    return true;
}
} // namespace

bool LinuxDesktopServices::openUrl(const QUrl& url)
{
    return linuxDesktopServicesCanOpen(url) && m_options.openWithDesktop(url);
}

void LinuxDesktopServices::openUrlAndReport(const QUrl& url, std::function<void(bool opened)> finished)
{
    if (!linuxDesktopServicesCanOpen(url)) {
        finished(false);
        return;
    }
    m_options.openWithDesktopAndReport(url, std::move(finished));
}

void LinuxDesktopServices::openWithProgram(const QString& program, const QUrl& address,
                                           std::function<void(bool)> finished, int settleMs)
{
    // Answered once: by the program's end, by its failure to start, or by its still running.
    auto settled = std::make_shared<bool>(false);
    auto settle = [settled, finished](bool opened) {
        if (!*settled) {
            *settled = true;
            if (finished) {
                finished(opened);
            }
        }
    };
    const QString shown = address.toDisplayString();
    const bool started =
        DetachedProcess::start(program, {address.toString(QUrl::FullyEncoded)}, QString(),
                               [settle, program, shown](int code) {
                                   if (code != 0) {
                                       qInfo().noquote()
                                           << QStringLiteral("Quorlin: %1 did not open %2 (status %3)")
                                                  .arg(program, shown)
                                                  .arg(code);
                                   }
                                   settle(code == 0);
                               })
            .has_value();
    if (!started) {
        qInfo().noquote() << QStringLiteral("Quorlin: %1 could not be started for %2").arg(program, shown);
        settle(false);
        return;
    }
    // Still running after a while: the address's handler runs in xdg-open's place (a browser it started).
    QTimer::singleShot(settleMs, qApp, [settle] { settle(true); });
}

void LinuxDesktopServices::revealInFileManager(const QUrl& url, std::function<void(bool)> finished)
{
    auto answer = [finished](bool shown) {
        if (finished) {
            finished(shown);
        }
    };
    if (!url.isLocalFile()) {
        answer(false);
        return;
    }
    const FolderOpener openFolder = m_options.openFolder;
    // Without a session bus to find, asking for one would fork the whole program to run
    // dbus-launch: the folder opens as it does when no file manager answers.
    if (m_options.busConnectionName.isEmpty() && !SessionBus::isKnown()) {
        openFolder(parentFolderOf(url), answer);
        return;
    }
    QDBusConnection bus = m_options.busConnectionName.isEmpty()
                              ? QDBusConnection::sessionBus()
                              : QDBusConnection(m_options.busConnectionName);
    if (!bus.isConnected() || !canReach(bus, m_options.busService)) {
        openFolder(parentFolderOf(url), answer);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_options.busService, QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{url.toString(QUrl::FullyEncoded)} << QString();
    // The file manager may have to be started by the bus first; waiting for it here would freeze
    // the launcher, so the answer (or the fallback when the call fails) comes back later.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [url, openFolder, answer](QDBusPendingCallWatcher* self) {
                         self->deleteLater();
                         if (!self->isError()) {
                             answer(true);
                             return;
                         }
                         qInfo().noquote()
                             << QStringLiteral("Quorlin: no file manager showed %1 (%2); opening its folder")
                                    .arg(url.toLocalFile(), self->error().message());
                         openFolder(parentFolderOf(url), answer);
                     });
}

void LinuxDesktopServices::openFolderWithProgram(const QString& program, const QUrl& folder,
                                                 std::function<void(bool)> finished, int settleMs)
{
    // Answered once: by the program's end, by its failure to start, or by its still running.
    auto settled = std::make_shared<bool>(false);
    auto settle = [settled, finished](bool shown) {
        if (!*settled) {
            *settled = true;
            if (finished) {
                finished(shown);
            }
        }
    };
    auto* process = new QProcess;
    ChildProcessDescriptors::keepStandardOnly(*process);
    process->setProgram(program);
    process->setArguments({folder.toLocalFile()});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // What the program says about a failure belongs in the log, as it did when it ran detached.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(
        process, &QProcess::errorOccurred, process, [process, program, settle](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                qInfo().noquote() << QStringLiteral("Quorlin: %1 could not be started").arg(program);
                settle(false);
                process->deleteLater();
            }
        });
    QObject::connect(process, &QProcess::finished, process,
                     [process, program, folder, settle](int code, QProcess::ExitStatus status) {
                         const bool opened = status == QProcess::NormalExit && code == 0;
                         if (!opened) {
                             qInfo().noquote() << QStringLiteral("Quorlin: %1 did not open %2 (status %3)")
                                                      .arg(program, folder.toLocalFile())
                                                      .arg(code);
                         }
                         settle(opened);
                         process->deleteLater();
                     });
    // Still running after a while: the folder's handler runs in xdg-open's place (its window is open).
    QTimer::singleShot(settleMs, process, [settle] { settle(true); });
    process->start();
}
