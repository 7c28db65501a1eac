/*
 * Puts a shell script in the temporary home that stands in for a real program and writes down the
 * arguments it is started with, so a test can wait for that record and read it.
 */
#include "Support/ArgumentRecorder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

ArgumentRecorder::ArgumentRecorder(const TemporaryHome& home, const QString& name)
    : m_record(home.home() + QStringLiteral("/") + name + QStringLiteral(".arguments"))
{
    // The script writes to a .tmp file and renames it when done, so a record that exists is
    // complete; a start without arguments leaves an empty one.
    m_program = home.writeFile(
        QStringLiteral("bin/") + name,
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\n"
                       "mv '%1.tmp' '%1'\n")
            .arg(m_record)
            .toUtf8());
    QFile(m_program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Polls until the record exists or the time is up; a record from an earlier start is returned at
// once.
QString ArgumentRecorder::recorded(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!QFileInfo::exists(m_record) && !deadline.hasExpired()) {
        QThread::msleep(20);
    }
    return QString::fromUtf8(readWholeFile(m_record));
}

// Ties https links to the script: the list names the desktop entry by file name, and %u becomes
// the address opened.
void ArgumentRecorder::installAsDefaultBrowser(const TemporaryHome& home) const
{
    const QString entry = QFileInfo(m_program).fileName() + QStringLiteral(".desktop");
    home.writeFile(QStringLiteral(".local/share/applications/") + entry,
                   QStringLiteral("[Desktop Entry]\nType=Application\nName=Fake Browser\nNoDisplay=true\n"
                                  "MimeType=x-scheme-handler/https;\nExec=%1 %u\n")
                       .arg(m_program)
                       .toUtf8());
    home.writeFile(QStringLiteral(".config/mimeapps.list"),
                   QStringLiteral("[Default Applications]\nx-scheme-handler/https=%1\n").arg(entry).toUtf8());
}
