#include "Core/LocalizedStandardOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The C locale has no collation of its own (Qt then compares code points, numbers included);
// names still sort as people expect, with the root order of English.
QLocale collationLocale()
{
    const QLocale current;
    return current.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : current;
}

} // namespace

namespace LocalizedStandardOrder {

const QCollator& threadCollator()
{
    // A collator is costly to set up and not to be shared between threads: one per thread,
    // renewed when the locale changes.
    thread_local QLocale locale = collationLocale();
    thread_local QCollator collator = [] {
        QCollator c(locale);
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    if (const QLocale wanted = collationLocale(); wanted != locale) {
        locale = wanted;
        collator.setLocale(locale);
    }
    return collator;
}

int compare(const QString& a, const QString& b)
{
    return threadCollator().compare(a, b);
}

QCollator collator()
{
    return collator(collationLocale());
}

QCollator collator(const QLocale& locale)
{
    QCollator c(locale);
    c.setNumericMode(true);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

QList<qsizetype> places(const QStringList& names, const QCollator& collator)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(names.size()));
    for (const QString& name : names) {
        keys.push_back(collator.sortKey(name));
    }
    QList<qsizetype> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0;
    });
    return order;
}

} // namespace LocalizedStandardOrder
