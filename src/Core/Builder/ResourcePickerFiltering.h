#pragma once

#include "Core/IndexedApplication.h"
#include "Models/RegisteredWebsite.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QtGlobal>

// What the website and application pickers list for a search.
namespace ResourcePickerFiltering {

// Websites whose name, address and aliases (joined with spaces) contain the trimmed search,
// case ignored; sorted by name as a file manager sorts, equal names in the store's order.
QList<RegisteredWebsite> websites(const QList<RegisteredWebsite>& all, const QString& search);
// The positions in `all` of its sites sorted by name, equal names in the given order.
QList<qsizetype> nameOrder(const QList<RegisteredWebsite>& all);

// The sites of one list in name order with the text a search looks in, made once per list: a
// keystroke then scans one case-folded text instead of joining and folding each site's text anew.
// Holds the list shared, not copied.
class WebsiteSearch {
public:
    WebsiteSearch() = default;
    // `order`: nameOrder(all), or an order kept from it while the names stayed the same.
    WebsiteSearch(const QList<RegisteredWebsite>& all, QList<qsizetype> order);

    qsizetype size() const { return m_order.size(); }
    // The site at `place` in name order.
    const RegisteredWebsite& at(qsizetype place) const { return m_all[m_order[place]]; }
    // The places in name order of the sites that `websites` would give for `search`.
    QList<qsizetype> matching(const QString& search) const;

private:
    QList<RegisteredWebsite> m_all;
    QList<qsizetype> m_order;
    // Each site's text, case-folded, one after another in name order; site i's from m_starts[i]
    // up to m_starts[i + 1] less the separator.
    QString m_folded;
    QList<qsizetype> m_starts;
};

// The registered applications (by exact path) first, then the others, each group in given order.
QList<IndexedApplication> ordered(const QList<IndexedApplication>& applications,
                                  const QSet<QString>& registeredPaths);
// Applications whose name contains the trimmed search, case ignored, in `ordered` order.
QList<IndexedApplication> applications(const QList<IndexedApplication>& all, const QString& search,
                                       const QSet<QString>& registeredPaths);

} // namespace ResourcePickerFiltering
