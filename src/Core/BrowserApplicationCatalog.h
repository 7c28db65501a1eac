#pragma once

#include "Core/IndexedApplication.h"

#include <QList>
#include <QString>

// The web browsers offered for searches: of the installed applications that open https addresses
// (the caller finds those), the ones known as browsers by their identifier or name, without backups
// and copies, each location once, sorted by name.
namespace BrowserApplicationCatalog {
// False when the name, the identifier or the location marks a backup or a copy; otherwise true when
// the identifier begins with a known browser's or the name contains a browser's name.
bool shouldInclude(const QString& name, const QString& bundleIdentifier, const QString& path);
// The first of each location (after cleaning the path) that `shouldInclude`, sorted by name
// (numbers by value, case ignored); equal names keep their order.
QList<IndexedApplication> catalog(const QList<IndexedApplication>& httpsHandlers);
// The catalog of the applications of an index scan that open https addresses.
QList<IndexedApplication> browsersOf(const QList<IndexedApplication>& applications);
} // namespace BrowserApplicationCatalog
