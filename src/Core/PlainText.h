#pragma once

#include <QStringView>

// Exact UTF-16 comparisons for keys that are already folded. Qt's own startsWith goes through
// its general comparison (with case options) and costs several times more per call; the scorer
// makes millions of these per second.
namespace PlainText {
inline bool startsWith(QStringView text, QStringView prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    // Prefixes are a few units long: a plain loop beats a library call.
    const char16_t* a = text.utf16();
    const char16_t* b = prefix.utf16();
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}
// Whether `part` occurs in `text` at UTF-16 offset `at`.
inline bool occursAt(QStringView text, qsizetype at, QStringView part)
{
    return at >= 0 && at <= text.size() && startsWith(text.mid(at), part);
}
// Whether every unit is ASCII: such a text needs no folding beyond lower case.
inline bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}
} // namespace PlainText
