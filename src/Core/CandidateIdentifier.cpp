#include "Core/CandidateIdentifier.h"

#include "Core/Identifiers.h"

namespace CandidateIdentifier {

QString application(const QString& bundleIdentifier)
{
    return QStringLiteral("app:") + bundleIdentifier;
}

QString website(const QUuid& id)
{
    return QStringLiteral("website:") + Identifiers::lowerUuid(id);
}

QString file(const QString& absolutePath)
{
    return QStringLiteral("file:") + absolutePath;
}

QString workflow(const QString& commandIdentifier)
{
    return QStringLiteral("workflow:") + commandIdentifier;
}

QString quickCommand(const QUuid& ruleId)
{
    return QStringLiteral("quick:") + Identifiers::upperUuid(ruleId);
}

QString intent(const QString& name)
{
    return QStringLiteral("intent:") + name;
}

QString quit(const QString& bundleIdentifier, qint32 processID)
{
    return QStringLiteral("quit:") +
           (bundleIdentifier.isEmpty() ? QString::number(processID) : bundleIdentifier);
}

} // namespace CandidateIdentifier
