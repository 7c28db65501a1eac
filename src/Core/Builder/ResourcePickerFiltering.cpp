#include "Core/Builder/ResourcePickerFiltering.h"

#include "Core/LocalizedStandardOrder.h"

#include <algorithm>

namespace ResourcePickerFiltering {

QList<RegisteredWebsite> websites(const QList<RegisteredWebsite>& all, const QString& search)
{
    const QString query = search.trimmed();
    QList<RegisteredWebsite> result;
    for (const RegisteredWebsite& website : all) {
        const QString text =
            QStringList{website.name, website.urlString}.join(QLatin1Char(' ')) +
            (website.aliases.isEmpty() ? QString()
                                       : QLatin1Char(' ') + website.aliases.join(QLatin1Char(' ')));
        if (query.isEmpty() || text.contains(query, Qt::CaseInsensitive)) {
            result.append(website);
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const RegisteredWebsite& a, const RegisteredWebsite& b) {
                         return LocalizedStandardOrder::compare(a.name, b.name) < 0;
                     });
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
