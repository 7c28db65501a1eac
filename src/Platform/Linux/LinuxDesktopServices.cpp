#include "Platform/Linux/LinuxDesktopServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>

namespace {
bool openParentFolder(const QUrl& url)
{
    const QString folder = QFileInfo(url.toLocalFile()).absolutePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
} // namespace

LinuxDesktopServices::LinuxDesktopServices(QString busService) : m_busService(std::move(busService)) {}

bool LinuxDesktopServices::openUrl(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty()) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool LinuxDesktopServices::revealInFileManager(const QUrl& url)
{
    if (!url.isLocalFile()) {
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return openParentFolder(url);
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_busService, QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{url.toString()} << QString();
    // The file manager may have to be started by the bus first; waiting for it here would freeze
    // the launcher, so the fallback runs when the answer comes back as an error.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [url](QDBusPendingCallWatcher* self) {
        if (self->isError()) {
            qInfo().noquote() << QStringLiteral("Quorlin: no file manager showed %1 (%2); opening its folder")
                                     .arg(url.toLocalFile(), self->error().message());
            openParentFolder(url);
        }
        self->deleteLater();
    });
    return true;
}
