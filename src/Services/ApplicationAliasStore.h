#pragma once

#include "Core/Clock.h"
#include "Core/IndexedApplication.h"
#include "Models/RegisteredApplicationAlias.h"
#include "Models/StoreErrors.h"
#include "Platform/DataFile.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <optional>

// What the user attached to installed applications (aliases, a global shortcut, tags), one
// registration per application, in "application-aliases.json". A failed write puts the previous
// list back and reports the error.
class ApplicationAliasStore : public QObject {
    Q_OBJECT

public:
    explicit ApplicationAliasStore(const QString& baseDirectory, Clock clock = systemClock(),
                                   QObject* parent = nullptr);

    const QList<RegisteredApplicationAlias>& registrations() const { return m_registrations; }

    // The first registration with the application's identifier or its (standardized) path. Looked
    // up by key: a search prepares every installed application through it.
    std::optional<RegisteredApplicationAlias> registration(const IndexedApplication& application) const;

    // Replaces what is stored for the application; absent tags keep the stored ones. With no
    // alias, shortcut or tag left the application has no registration.
    std::optional<ApplicationAliasStoreFailure> save(const IndexedApplication& application,
                                                     const QStringList& aliases,
                                                     const std::optional<QString>& globalShortcut,
                                                     const std::optional<QStringList>& tags);
    // Takes the shortcut away from the application at that path.
    std::optional<FileWriteError> clearGlobalShortcut(const QString& applicationPath);

    // "~" expanded, ".", empty components and a trailing "/" removed, ".." resolved.
    static QString standardizedPath(const QString& path);

signals:
    void registrationsChanged();

private:
    bool belongs(const RegisteredApplicationAlias& registration, const IndexedApplication& application) const;
    std::optional<FileWriteError> commit(QList<RegisteredApplicationAlias> updated);
    // Keeps `m_registrations` and the keys that find them in step.
    void setRegistrations(QList<RegisteredApplicationAlias> registrations);

    DataFile m_file;
    QList<RegisteredApplicationAlias> m_registrations;
    // The first registration (its place in the list) for each identifier and standardized path.
    QHash<QString, qsizetype> m_firstByIdentifier;
    QHash<QString, qsizetype> m_firstByPath;
};
