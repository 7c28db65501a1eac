#include "Core/Builder/ResourcePickerFiltering.h"

#include "Core/LocalizedStandardOrder.h"

#include <algorithm>
#include <numeric>

namespace ResourcePickerFiltering {

namespace {

// Folds `text` onto `into` as a search ignoring case compares it: each character (a surrogate pair
// as one) by its simple case folding, so that a case-sensitive search of folded texts finds what a
// case-ignoring search of the texts finds.
void appendFolded(QString& into, QStringView text)
{
    const qsizetype at = into.size();
    into.resize(at + text.size());
    char16_t* out = reinterpret_cast<char16_t*>(into.data()) + at;
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            // Tens of thousands of addresses are ASCII: their letters fold to the small ones.
            out[i] = unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < length && text[i + 1].isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            out[i] = QChar::highSurrogate(folded);
            out[i + 1] = QChar::lowSurrogate(folded);
            ++i;
        } else {
            out[i] = char16_t(QChar::toCaseFolded(char32_t(unit)));
        }
    }
}

// What is put between two sites' texts. A match that runs over it is not taken (matching checks
// each match's end), so it need not be a character a search cannot hold.
constexpr char16_t kWebsiteSearchSeparator = u'\n';

} // namespace

QList<RegisteredWebsite> websites(const QList<RegisteredWebsite>& all, const QString& search)
{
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
    return LocalizedStandardOrder::places(names, LocalizedStandardOrder::collator());
}

WebsiteSearch::WebsiteSearch(const QList<RegisteredWebsite>& all, QList<qsizetype> order)
    : m_all(all), m_order(std::move(order))
{
    qsizetype length = 0;
    for (const RegisteredWebsite& website : all) {
        length += website.name.size() + 1 + website.urlString.size() + 1;
        for (const QString& alias : website.aliases) {
            length += 1 + alias.size();
        }
    }
    m_folded.reserve(length);
    m_starts.reserve(m_order.size() + 1);
    for (const qsizetype position : std::as_const(m_order)) {
        const RegisteredWebsite& website = m_all[position];
        m_starts.append(m_folded.size());
        // The name, the address and the aliases joined with spaces, as the search reads them.
        appendFolded(m_folded, website.name);
        m_folded += QLatin1Char(' ');
        appendFolded(m_folded, website.urlString);
        for (const QString& alias : website.aliases) {
            m_folded += QLatin1Char(' ');
            appendFolded(m_folded, alias);
        }
        m_folded += QChar(kWebsiteSearchSeparator);
    }
    m_starts.append(m_folded.size());
}

QList<qsizetype> WebsiteSearch::matching(const QString& search) const
{
    const QString trimmed = search.trimmed();
    QList<qsizetype> places;
    if (trimmed.isEmpty()) {
        places.resize(m_order.size());
        std::iota(places.begin(), places.end(), 0);
        return places;
    }
    QString query;
    query.reserve(trimmed.size());
    appendFolded(query, trimmed);
    const QStringView text(m_folded);
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype found = text.indexOf(query, from);
        if (found < 0) {
            break;
        }
        // The site whose text holds the match's start.
        const qsizetype site =
            qsizetype(std::upper_bound(m_starts.cbegin(), m_starts.cend(), found) - m_starts.cbegin()) - 1;
        if (found + query.size() <= m_starts[site + 1] - 1) {
            places.append(site);
            from = m_starts[site + 1]; // one match is enough: on to the next site
        } else {
            from = found + 1; // ran into the next site's text: not a match of this one
        }
    }
    return places;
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
