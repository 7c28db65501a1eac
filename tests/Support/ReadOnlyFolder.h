#pragma once

// A folder that a program started by a test finds read-only, as on a read-only mount. Permissions
// do that for a user; root passes over them, so for root the program runs in a mount namespace of
// its own (util-linux's unshare) where the folder is a read-only bind mount: the test itself, and
// everything else on the machine, still see it writable. Header only.

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <utility>

#include <unistd.h>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString folder) : m_folder(std::move(folder)), m_root(::geteuid() == 0)
    {
        if (m_root) {
            return;
        }
        // The files in it too: a file's own permission, not its folder's, lets it be written.
        const QDir dir(m_folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
            const QString path = dir.filePath(name);
            m_permissions.append({path, QFile::permissions(path)});
            QFile::setPermissions(path, QFileDevice::ReadOwner);
        }
        m_permissions.append({m_folder, QFile::permissions(m_folder)});
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~ReadOnlyFolder()
    {
        for (const auto& [path, permissions] : m_permissions) {
            QFile::setPermissions(path, permissions);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Empty when the folder can be made read-only here; else why not (root without the right to
    // make a mount namespace).
    static QString unavailable()
    {
        if (::geteuid() != 0) {
            return {};
        }
        QProcess probe;
        probe.start("unshare", {"--mount", "--propagation", "private", "true"});
        const bool ran = probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
                         probe.exitCode() == 0;
        return ran ? QString()
                   : QStringLiteral("unshare --mount is not allowed here: ") +
                         QString::fromLocal8Bit(probe.readAllStandardError());
    }

    // Starts `program` with `arguments` so that it finds the folder read-only.
    void start(QProcess& process, const QString& program, const QStringList& arguments) const
    {
        if (!m_root) {
            process.start(program, arguments);
            return;
        }
        process.start("unshare", QStringList{"--mount", "--propagation", "private", "sh", "-c",
                                             "mount --bind -o ro \"$1\" \"$1\" && shift && exec \"$@\"", "sh",
                                             m_folder, program} +
                                     arguments);
    }

private:
    QString m_folder;
    bool m_root;
    QList<std::pair<QString, QFileDevice::Permissions>> m_permissions;
};
