#pragma once

#include "Core/IndexedApplication.h"
#include "Models/RegisteredWebsite.h"

#include <QList>
#include <QSet>
#include <QString>

// What the website and application pickers list for a search. Stateless.
namespace ResourcePickerFiltering {

// Websites whose name, address and aliases (joined with spaces) contain the trimmed search,
// case ignored; sorted by name as a file manager sorts, equal names in the store's order.
QList<RegisteredWebsite> websites(const QList<RegisteredWebsite>& all, const QString& search);
// The same in two steps, for a picker that sorts once and filters at every keystroke: the sites
// sorted by name, then those of a sorted list that match the search.
QList<RegisteredWebsite> websitesByName(const QList<RegisteredWebsite>& all);
QList<RegisteredWebsite> matchingWebsites(const QList<RegisteredWebsite>& sorted, const QString& search);

// The registered applications (by exact path) first, then the others, each group in given order.
QList<IndexedApplication> ordered(const QList<IndexedApplication>& applications,
                                  const QSet<QString>& registeredPaths);
// Applications whose name contains the trimmed search, case ignored, in `ordered` order.
QList<IndexedApplication> applications(const QList<IndexedApplication>& all, const QString& search,
                                       const QSet<QString>& registeredPaths);

} // namespace ResourcePickerFiltering
