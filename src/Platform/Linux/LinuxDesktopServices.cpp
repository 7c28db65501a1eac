#include "Platform/Linux/LinuxDesktopServices.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>

namespace {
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

} // namespace

LinuxDesktopServices::LinuxDesktopServices() : LinuxDesktopServices(Options()) {}

LinuxDesktopServices::LinuxDesktopServices(Options options) : m_options(std::move(options))
{
    if (!m_options.openWithDesktop) {
        m_options.openWithDesktop = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
}

bool LinuxDesktopServices::openUrl(const QUrl& url)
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
    return m_options.openWithDesktop(url);
}

bool LinuxDesktopServices::revealInFileManager(const QUrl& url)
{
    if (!url.isLocalFile()) {
        return false;
    }
    QDBusConnection bus = m_options.busConnectionName.isEmpty()
                              ? QDBusConnection::sessionBus()
                              : QDBusConnection(m_options.busConnectionName);
    if (!bus.isConnected() || !canReach(bus, m_options.busService)) {
        // Nobody to ask: the answer of the desktop's handler is known at once, so a refusal can
        // be shown while the launcher is still in front.
        return m_options.openWithDesktop(parentFolderOf(url));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_options.busService, QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{url.toString(QUrl::FullyEncoded)} << QString();
    // The file manager may have to be started by the bus first; waiting for it here would freeze
    // the launcher, so the fallback runs when the answer comes back as an error.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    const auto openWithDesktop = m_options.openWithDesktop;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [url, openWithDesktop](QDBusPendingCallWatcher* self) {
                         if (self->isError()) {
                             qInfo().noquote()
                                 << QStringLiteral(
                                        "Quorlin: no file manager showed %1 (%2); opening its folder")
                                        .arg(url.toLocalFile(), self->error().message());
                             openWithDesktop(parentFolderOf(url));
                         }
                         self->deleteLater();
                     });
    return true;
}
