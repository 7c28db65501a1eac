#include "Platform/DataFile.h"

#include "Core/QuorlinJson.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

DataFile::DataFile(QString path, Clock clock) : m_path(std::move(path)), m_clock(std::move(clock)) {}

bool DataFile::exists() const
{
    return QFileInfo::exists(m_path);
}

std::optional<QByteArray> DataFile::readBytes()
{
    QFile file(m_path);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        markUnreadable(file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

void DataFile::markUnreadable(const QString& reason)
{
    m_unreadable = true;
    qWarning().noquote() << QStringLiteral("Quorlin: %1 is unreadable (%2); using defaults and keeping the file aside before the next save")
                                .arg(QFileInfo(m_path).fileName(), reason);
}

QString DataFile::asidePath(const QString& path, const QDateTime& when)
{
    return path + QStringLiteral(".unreadable-") + when.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

bool DataFile::moveAside(QString* error)
{
    if (!QFileInfo::exists(m_path)) {
        m_unreadable = false; // someone removed it meanwhile: nothing left to protect
        return true;
    }
    const QString base = asidePath(m_path, m_clock());
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = base + QStringLiteral("-%1").arg(n);
    }
    if (!QFile::rename(m_path, target)) {
        const QString message = QStringLiteral("could not keep the unreadable %1 aside").arg(m_path);
        qWarning().noquote() << QStringLiteral("Quorlin: %1; not writing over it").arg(message);
        if (error) {
            *error = message;
        }
        return false;
    }
    qWarning().noquote() << QStringLiteral("Quorlin: kept unreadable %1 as %2")
                                .arg(QFileInfo(m_path).fileName(), QFileInfo(target).fileName());
    m_keptAside = target;
    m_unreadable = false;
    return true;
}

bool DataFile::write(const QByteArray& bytes, QString* error)
{
    if (m_unreadable && !moveAside(error)) {
        return false;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error) {
            *error = QStringLiteral("could not create %1").arg(folder);
        }
        return false;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error) {
            *error = file.errorString();
        }
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

bool DataFile::writeJson(const QJsonValue& value, QString* error)
{
    return write(QuorlinJson::encode(value), error);
}
