/*
 * Builds the text identifiers of launcher rows and takes them apart again. parse and kindOf share
 * one prefix table through prefixOf, while the builders spell their prefixes out themselves, so a
 * changed prefix must be changed in both places or its rows read as `other`.
 */
#include "Core/CandidateIdentifier.h"

#include "Core/Identifiers.h"

namespace CandidateIdentifier {

namespace {

struct Prefix {
    Kind kind;
    QLatin1StringView text;
};

// Every prefix a row's identifier may start with; none is the start of another.
constexpr Prefix kPrefixes[] = {
    {Kind::application, QLatin1StringView("app:")},    {Kind::website, QLatin1StringView("website:")},
    {Kind::file, QLatin1StringView("file:")},          {Kind::workflow, QLatin1StringView("workflow:")},
    {Kind::quickCommand, QLatin1StringView("quick:")}, {Kind::intent, QLatin1StringView("intent:")},
    {Kind::quit, QLatin1StringView("quit:")},          {Kind::callWord, QLatin1StringView("callword:")},
    {Kind::command, QLatin1StringView("command:")},
};

// The pointer leads into the constant table and stays valid; null means no known prefix. Letter
// case counts, so "App:x" has none.
const Prefix* prefixOf(const QString& identifier)
{
    for (const Prefix& prefix : kPrefixes) {
        if (identifier.startsWith(prefix.text)) {
            return &prefix;
        }
    }
    return nullptr;
}

} // namespace

// Only the leading prefix is cut off: "file:/tmp/app:x" gives {file, "/tmp/app:x"}, and a bare
// "app:" gives an empty value.
Parsed parse(const QString& identifier)
{
    const Prefix* prefix = prefixOf(identifier);
    if (!prefix) {
        return {Kind::other, identifier};
    }
    return {prefix->kind, identifier.mid(prefix->text.size())};
}

Kind kindOf(const QString& identifier)
{
    const Prefix* prefix = prefixOf(identifier);
    return prefix ? prefix->kind : Kind::other;
}

bool isPinnable(const QString& identifier)
{
    switch (kindOf(identifier)) {
    case Kind::application:
    case Kind::website:
    case Kind::file:
        return true;
    default:
        return false;
    }
}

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

// With no bundle identifier and process 4321 this gives "quit:4321"; parse then returns "4321"
// without telling which of the two forms it was.
QString quit(const QString& bundleIdentifier, qint32 processID)
{
    return QStringLiteral("quit:") +
           (bundleIdentifier.isEmpty() ? QString::number(processID) : bundleIdentifier);
}

} // namespace CandidateIdentifier
