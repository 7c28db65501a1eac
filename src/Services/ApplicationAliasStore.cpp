/*
 * Keeps the registrations in a list with two hashes that give positions in it, one by identifier
 * and one by standardized path. Lookups go through the hashes. Edits work on a copy of the list
 * and end in `commit`, which installs the copy, announces it and writes the file, or puts the old
 * list back. Both the load and each edit pass through `setRegistrations`, because positions in the
 * hashes are valid only for the list they were built from.
 */
#include "Services/ApplicationAliasStore.h"

#include "Core/AliasPolicy.h"
#include "Core/ApplicationAliasJson.h"
#include "Core/LauncherTagPolicy.h"
#include "Platform/ApplicationLocation.h"

#include <QDir>

namespace {

QString locationPath(const IndexedApplication& application)
{
    return application.url.isLocalFile() ? application.url.toLocalFile() : application.url.path();
}

} // namespace

ApplicationAliasStore::ApplicationAliasStore(const QString& baseDirectory, Clock clock, QObject* parent)
    : QObject(parent),
      m_file(QDir(baseDirectory).filePath(QStringLiteral("application-aliases.json")), std::move(clock))
{
    // With no decoded document the list and both hashes stay empty, and lookups find nothing.
    if (const auto document = m_file.readJson<ApplicationAliasDocument>(ApplicationAliasJson::decode)) {
        setRegistrations(document->applications);
    }
}

void ApplicationAliasStore::setRegistrations(QList<RegisteredApplicationAlias> registrations)
{
    m_registrations = std::move(registrations);
    m_firstByIdentifier.clear();
    m_firstByPath.clear();
    for (qsizetype i = 0; i < m_registrations.size(); ++i) {
        // The first of several with one key stays.
        const QString path = standardizedPath(m_registrations[i].applicationPath);
        // For the identifiers a, b, a the hash holds a at 0 and b at 1; the entry at 2 is not
        // found by identifier, though its path may still lead to it.
        if (!m_firstByIdentifier.contains(m_registrations[i].bundleIdentifier)) {
            m_firstByIdentifier.insert(m_registrations[i].bundleIdentifier, i);
        }
        if (!m_firstByPath.contains(path)) {
            m_firstByPath.insert(path, i);
        }
    }
}

QString ApplicationAliasStore::standardizedPath(const QString& path)
{
    QString expanded = path;
    // Only the user's own home is expanded: "~/Apps" becomes the home path plus "/Apps", while
    // "~name/Apps" stays as it is. Dropping just the tilde keeps the slash.
    if (expanded == QLatin1String("~") || expanded.startsWith(QLatin1String("~/"))) {
        expanded = QDir::homePath() + expanded.mid(1);
    }
    // `cleanPath` works on the text alone: it follows no symbolic links and leaves a relative path
    // relative.
    return expanded.isEmpty() ? expanded : QDir::cleanPath(expanded);
}

bool ApplicationAliasStore::belongs(const RegisteredApplicationAlias& registration,
                                    const IndexedApplication& application) const
{
    // One match is enough, so an application that moved is still found by its identifier, and one
    // whose identifier changed by its path.
    return registration.bundleIdentifier == application.bundleIdentifier ||
           standardizedPath(registration.applicationPath) == standardizedPath(locationPath(application));
}

std::optional<RegisteredApplicationAlias>
ApplicationAliasStore::registration(const IndexedApplication& application) const
{
    // The earlier of the first by identifier and the first by path, as a walk of `belongs` finds it.
    const auto byIdentifier = m_firstByIdentifier.constFind(application.bundleIdentifier);
    const auto byPath = m_firstByPath.constFind(standardizedPath(locationPath(application)));
    // The list size stands for "not found", as no position reaches it. If the identifier leads to
    // 3 and the path to 1, the minimum picks 1.
    qsizetype first = m_registrations.size();
    if (byIdentifier != m_firstByIdentifier.cend()) {
        first = *byIdentifier;
    }
    if (byPath != m_firstByPath.cend()) {
        first = std::min(first, *byPath);
    }
    if (first == m_registrations.size()) {
        return std::nullopt;
    }
    return m_registrations[first];
}

std::optional<ApplicationAliasStoreFailure>
ApplicationAliasStore::save(const IndexedApplication& application, const QStringList& aliases,
                            const std::optional<QString>& globalShortcut,
                            const std::optional<QStringList>& tags)
{
    const QStringList cleanedAliases = AliasPolicy::normalized(aliases);
    std::optional<QString> shortcut;
    // A blank shortcut counts as none, so it cannot keep an otherwise empty registration alive.
    if (globalShortcut && !globalShortcut->trimmed().isEmpty()) {
        shortcut = globalShortcut->trimmed();
    }
    const QString path = locationPath(application);
    if (application.bundleIdentifier.isEmpty() || !ApplicationLocation::isApplication(path)) {
        return ApplicationAliasStoreError::invalidApplication;
    }
    QStringList newTags;
    // An empty list given here clears the tags; only an absent one takes over the stored tags.
    // They must be read before the old entry is removed below.
    if (tags) {
        newTags = *tags;
    } else if (const auto stored = registration(application)) {
        newTags = stored->tags;
    }
    newTags = LauncherTagPolicy::normalized(newTags);

    QList<RegisteredApplicationAlias> updated = m_registrations;
    // Can remove more than one entry, for example one that shares the identifier and another that
    // shares the path. The replacement goes to the end of the list, so saving changes the order.
    updated.removeIf([&](const RegisteredApplicationAlias& entry) { return belongs(entry, application); });
    if (shortcut || !cleanedAliases.isEmpty() || !newTags.isEmpty()) {
        updated.append(
            {application.bundleIdentifier, application.name, path, cleanedAliases, shortcut, newTags});
    }
    if (auto error = commit(std::move(updated))) {
        return *error;
    }
    return std::nullopt;
}

std::optional<FileWriteError> ApplicationAliasStore::clearGlobalShortcut(const QString& applicationPath)
{
    const QString wanted = standardizedPath(applicationPath);
    QList<RegisteredApplicationAlias> updated = m_registrations;
    const auto entry = std::find_if(updated.begin(), updated.end(), [&](const RegisteredApplicationAlias& r) {
        return standardizedPath(r.applicationPath) == wanted;
    });
    // A path without a registration is no error, and nothing is written or announced.
    if (entry == updated.end()) {
        return std::nullopt;
    }
    // The shortcut was all this entry held, so the entry goes too, keeping the rule of `save` that
    // no empty registration is stored.
    if (entry->aliases.isEmpty() && entry->tags.isEmpty()) {
        updated.erase(entry);
    } else {
        entry->globalShortcut.reset();
    }
    return commit(std::move(updated));
}

std::optional<FileWriteError> ApplicationAliasStore::commit(QList<RegisteredApplicationAlias> updated)
{
    QList<RegisteredApplicationAlias> previous = m_registrations;
    setRegistrations(std::move(updated));
    // Announced before the write, so listeners already read the new list. If the write fails, a
    // second signal follows once the old list is back, and listeners must cope with both.
    emit registrationsChanged();
    QString error;
    if (!m_file.writeJson(ApplicationAliasJson::encode(m_registrations), &error)) {
        setRegistrations(std::move(previous));
        emit registrationsChanged();
        return FileWriteError{error, m_file.writeProblem()};
    }
    return std::nullopt;
}
