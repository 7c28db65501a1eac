#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A desktop where no program opens web addresses: the `xdg-open` first on the PATH says so and ends
// with status 3, as xdg-open does when it finds no browser ("no method available"). The addresses
// it was given are kept; the PATH is put back afterwards.
class RefusingXdgOpen {
public:
    RefusingXdgOpen() : m_savedPath(qgetenv("PATH"))
    {
        QFile script(QDir(m_dir.path()).filePath("xdg-open"));
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\n"
                         "printf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/asked\"\n"
                         "echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                         "exit 3\n");
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_savedPath);
    }
    ~RefusingXdgOpen() { qputenv("PATH", m_savedPath); }
    RefusingXdgOpen(const RefusingXdgOpen&) = delete;
    RefusingXdgOpen& operator=(const RefusingXdgOpen&) = delete;

    // The addresses xdg-open was asked to open, in order.
    QStringList asked() const
    {
        QFile log(QDir(m_dir.path()).filePath("asked"));
        if (!log.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_savedPath;
};
