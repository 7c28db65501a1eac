#include "Core/Graphemes.h"

#include <QTextBoundaryFinder>

namespace {

bool isSimple(const QString& text)
{
    // Below U+0300 nothing combines and nothing is a surrogate: one unit is one cluster, except
    // CR LF, which is one cluster too.
    for (const QChar c : text) {
        if (c.unicode() >= 0x0300 || c == QLatin1Char('\r')) {
            return false;
        }
    }
    return true;
}

} // namespace

namespace Graphemes {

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
