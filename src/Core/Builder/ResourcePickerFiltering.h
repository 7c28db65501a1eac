#pragma once

#include "Core/FoldedTextSearch.h"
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

// The sites of one list in one order (by name, by address, as stored) with the text a search looks
// in, made once per list: a keystroke then scans one case-folded text instead of joining and
// folding each site's text anew. Holds the list shared, not copied.
class WebsiteSearch {
public:
    WebsiteSearch() = default;
    // `order`: the positions in `all` in the order to list, e.g. nameOrder(all).
    WebsiteSearch(const QList<RegisteredWebsite>& all, QList<qsizetype> order);

    qsizetype size() const { return m_order.size(); }
    // The list the search was made from, in its own order, and its positions in the search's.
    const QList<RegisteredWebsite>& all() const { return m_all; }
    const QList<qsizetype>& order() const { return m_order; }
    // The site at `place` in the search's order.
    const RegisteredWebsite& at(qsizetype place) const { return m_all[m_order[place]]; }
    // The places in the search's order of the sites whose name, address or aliases (joined with
    // spaces) contain the trimmed `search`, case ignored, as `websites` gives them.
    QList<qsizetype> matching(const QString& search) const;

private:
    QList<RegisteredWebsite> m_all;
    QList<qsizetype> m_order;
    // Each site's text in the search's order.
    FoldedTextSearch m_texts;
};

// The registered applications (by exact path) first, then the others, each group in given order.
QList<IndexedApplication> ordered(const QList<IndexedApplication>& applications,
                                  const QSet<QString>& registeredPaths);
// Applications whose name contains the trimmed search, case ignored, in `ordered` order.
QList<IndexedApplication> applications(const QList<IndexedApplication>& all, const QString& search,
                                       const QSet<QString>& registeredPaths);

} // namespace ResourcePickerFiltering
