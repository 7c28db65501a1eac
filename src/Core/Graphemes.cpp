#include "Core/Graphemes.h"

#include <QTextBoundaryFinder>

namespace {

// Code units that are a whole cluster on their own and never join the one before or after:
// Latin below the combining marks, and the kana, kanji, Hangul syllable and width-form blocks
// (without their combining sound marks), so that Japanese names take the fast paths too.
bool standsAlone(char16_t u)
{
    if (u < 0x0300) {
        return u != u'\r';
    }
    return (u >= 0x3000 && u <= 0x3029) || (u >= 0x3030 && u <= 0x3098) || (u >= 0x309B && u <= 0x30FF) ||
           (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7A3) ||
           (u >= 0xFF01 && u <= 0xFF9D);
}

bool isSimple(const QString& text)
{
    for (const QChar c : text) {
        if (!standsAlone(c.unicode())) {
            return false;
        }
    }
    return true;
}

} // namespace

namespace Graphemes {

bool isCertainBoundary(QStringView text, qsizetype at)
{
    if (at <= 0 || at >= text.size()) {
        return true;
    }
    const char16_t before = text.at(at - 1).unicode();
    const char16_t after = text.at(at).unicode();
    if (before == u'\r' && after == u'\n') {
        return false;
    }
    // Nothing joins a control character, on either side.
    const auto isControl = [](char16_t u) { return u < 0x20 || (u >= 0x7F && u <= 0x9F); };
    return isControl(before) || isControl(after) || (standsAlone(before) && standsAlone(after));
}

bool isOneUnitPerCluster(const QString& text)
{
    return isSimple(text);
}

qsizetype count(const QString& text)
{
    if (isSimple(text)) {
        return text.size();
    }
    return boundaries(text).size() - 1;
}

QList<qsizetype> boundaries(const QString& text)
{
    QList<qsizetype> result;
    result.append(0);
    if (text.isEmpty()) {
        return result;
    }
    if (isSimple(text)) {
        result.reserve(text.size() + 1);
        for (qsizetype i = 1; i <= text.size(); ++i) {
            result.append(i);
        }
        return result;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() != -1) {
        result.append(finder.position());
    }
    return result;
}

QString prefix(const QString& text, qsizetype n)
{
    const auto bounds = boundaries(text);
    if (n + 1 >= bounds.size()) {
        return text;
    }
    return text.left(bounds[n]);
}

} // namespace Graphemes
