#include "Core/LocalizedStandardOrder.h"

#include <QCollator>
#include <QLocale>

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

} // namespace LocalizedStandardOrder
