#pragma once

#include <QDebug>
#include <QString>

// The one spelling of a store's failed write in the log.
namespace StoreLog {
inline void persistFailed(const QString& what, const QString& error)
{
    qWarning().noquote() << QStringLiteral("Quorlin: unable to persist %1: %2").arg(what, error);
}
} // namespace StoreLog
