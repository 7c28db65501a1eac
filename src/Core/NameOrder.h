#pragma once

#include <QCollator>
#include <QString>

// The order names are listed in, as a file manager lists them: case ignored, digits compared by
// value ("Item 9" before "Item 10"), in the current locale.
namespace NameOrder {
// The collator for that order. Under the bare C locale the platform collator compares code
// units and ignores numeric mode, so English collation rules stand in for it.
QCollator collator();
// True when `a` sorts strictly before `b`.
bool lessThan(const QCollator& collator, const QString& a, const QString& b);
} // namespace NameOrder
