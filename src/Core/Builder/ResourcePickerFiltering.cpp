#include "Core/Builder/ResourcePickerFiltering.h"

#include "Core/LocalizedStandardOrder.h"

#include <algorithm>

namespace ResourcePickerFiltering {

QList<RegisteredWebsite> websites(const QList<RegisteredWebsite>& all, const QString& search)
{
    return matchingWebsites(websitesByName(all), search);
}

QList<RegisteredWebsite> websitesByName(const QList<RegisteredWebsite>& all)
{
    QStringList names;
    names.reserve(all.size());
    for (const RegisteredWebsite& website : all) {
        names.append(website.name);
    }
    QList<RegisteredWebsite> sorted;
    sorted.reserve(all.size());
    for (const qsizetype place : LocalizedStandardOrder::places(names, LocalizedStandardOrder::collator())) {
        sorted.append(all[place]);
    }
    return sorted;
}

QList<RegisteredWebsite> matchingWebsites(const QList<RegisteredWebsite>& sorted, const QString& search)
{
    const QString query = search.trimmed();
    if (query.isEmpty()) {
        return sorted;
    }
    QList<RegisteredWebsite> result;
    for (const RegisteredWebsite& website : sorted) {
        const QString text =
            QStringList{website.name, website.urlString}.join(QLatin1Char(' ')) +
            (website.aliases.isEmpty() ? QString()
                                       : QLatin1Char(' ') + website.aliases.join(QLatin1Char(' ')));
        if (text.contains(query, Qt::CaseInsensitive)) {
            result.append(website);
        }
    }
    return result;
}

QList<IndexedApplication> ordered(const QList<IndexedApplication>& applications,
                                  const QSet<QString>& registeredPaths)
{
    QList<IndexedApplication> result = applications;
    std::stable_partition(result.begin(), result.end(), [&](const IndexedApplication& application) {
        return registeredPaths.contains(application.url.toLocalFile());
    });
    return result;
}

QList<IndexedApplication> applications(const QList<IndexedApplication>& all, const QString& search,
                                       const QSet<QString>& registeredPaths)
{
    const QString query = search.trimmed();
    QList<IndexedApplication> result;
    for (const IndexedApplication& application : all) {
        if (query.isEmpty() || application.name.contains(query, Qt::CaseInsensitive)) {
            result.append(application);
        }
    }
    return ordered(result, registeredPaths);
}

} // namespace ResourcePickerFiltering
