/*
 * Supplies a collator to pass into each comparison, so the locale is read once per collator.
 */
#include "Core/NameOrder.h"

#include <QLocale>

namespace NameOrder {

QCollator collator()
{
    QLocale locale;
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

bool lessThan(const QCollator& collator, const QString& a, const QString& b)
{
    // With case ignored "a" and "A" tie, so neither sorts first.
    return collator.compare(a, b) < 0;
}

} // namespace NameOrder
