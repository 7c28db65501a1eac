#include "Core/LocalizedStandardOrder.h"

#include <QCollator>
#include <QLocale>

namespace LocalizedStandardOrder {

int compare(const QString& a, const QString& b)
{
    // A collator is costly to set up and not to be shared between threads: one per thread,
    // renewed when the locale changes.
    thread_local QLocale locale;
    thread_local QCollator collator = [] {
        QCollator c(locale);
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    if (QLocale() != locale) {
        locale = QLocale();
        collator.setLocale(locale);
    }
    return collator.compare(a, b);
}

} // namespace LocalizedStandardOrder
