/*
 * Filters and orders the websites and applications offered for a search text. Websites go through
 * a WebsiteSearch, which pairs a list with an order of positions and a prepared search text;
 * applications are filtered by name directly and then grouped by ordered. The functions return new
 * lists and leave the ones passed in unchanged.
 */
#include "Core/Builder/ResourcePickerFiltering.h"

#include "Core/LocalizedStandardOrder.h"

#include <algorithm>

namespace ResourcePickerFiltering {

QList<RegisteredWebsite> websites(const QList<RegisteredWebsite>& all, const QString& search)
{
    // The index is built anew on each call; a caller that searches one list repeatedly saves that
    // work by keeping a WebsiteSearch.
    const WebsiteSearch index(all, nameOrder(all));
    QList<RegisteredWebsite> result;
    for (const qsizetype place : index.matching(search)) {
        result.append(index.at(place));
    }
    return result;
}

QList<qsizetype> nameOrder(const QList<RegisteredWebsite>& all)
{
    QStringList names;
    names.reserve(all.size());
    for (const RegisteredWebsite& website : all) {
        names.append(website.name);
    }
    // The result holds positions instead of sorted sites, so the list itself stays in the store's
    // order.
    return LocalizedStandardOrder::places(names, LocalizedStandardOrder::collator());
}

// Each entry of the order must be a valid position in the list, since neither this constructor nor
// at() checks it.
WebsiteSearch::WebsiteSearch(const QList<RegisteredWebsite>& all, QList<qsizetype> order)
    : m_all(all), m_order(std::move(order))
{
    // Adds up the characters of all texts with their separators, to reserve once. Name "Qt",
    // address "qt.io" and alias "q" need 2 + 1 + 5 + 1 + 1 = 10.
    qsizetype length = 0;
    for (const RegisteredWebsite& website : all) {
        length += website.name.size() + 1 + website.urlString.size();
        for (const QString& alias : website.aliases) {
            length += 1 + alias.size();
        }
    }
    m_texts.reserve(length, m_order.size());
    // Texts are added in the listing order, so a place returned by a search is an index into
    // m_order, which at() then turns into a position in m_all.
    for (const qsizetype position : std::as_const(m_order)) {
        const RegisteredWebsite& website = m_all[position];
        // The name, the address and the aliases joined with spaces, as the search reads them.
        m_texts.beginText();
        m_texts.append(website.name);
        m_texts.append(QLatin1Char(' '));
        m_texts.append(website.urlString);
        for (const QString& alias : website.aliases) {
            m_texts.append(QLatin1Char(' '));
            m_texts.append(alias);
        }
    }
    m_texts.finish();
}

QList<qsizetype> WebsiteSearch::matching(const QString& search) const
{
    return m_texts.matching(search);
}

QList<IndexedApplication> ordered(const QList<IndexedApplication>& applications,
                                  const QSet<QString>& registeredPaths)
{
    QList<IndexedApplication> result = applications;
    // The stable form keeps the given order inside both groups; a plain partition could shuffle
    // them.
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
        // A search of blanks only is empty after trimming and keeps every application.
        if (query.isEmpty() || application.name.contains(query, Qt::CaseInsensitive)) {
            result.append(application);
        }
    }
    return ordered(result, registeredPaths);
}

} // namespace ResourcePickerFiltering
