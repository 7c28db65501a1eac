#pragma once

#include <QCollator>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// The order of names the way a file manager sorts them: case ignored, numbers by value
// ("Item 2" before "Item 10"), in the current locale.
namespace LocalizedStandardOrder {
int compare(const QString& a, const QString& b);
// A collator that orders exactly as `compare`, for callers that sort many names at once and
// should not pay the locale check per comparison. Not to be shared between threads.
QCollator collator();
// The same in a given collation locale (one a collator above was made in), for a worker thread
// that must not read the current locale while the main thread may change it.
QCollator collator(const QLocale& locale);
// This thread's collator of `compare`, set up once per thread and locale: for callers that sort
// many times (every keystroke) and compare a few names each time.
const QCollator& threadCollator();
// The positions of `names` in the order of `collator`, equal names in their given order. Each
// name's key is made once and two keys compare as bytes: a sort of tens of thousands of names by
// `compare` would look the locale up and compare the texts afresh at each of a million steps.
QList<qsizetype> places(const QStringList& names, const QCollator& collator);
inline bool lessThan(const QString& a, const QString& b)
{
    return compare(a, b) < 0;
}
} // namespace LocalizedStandardOrder
