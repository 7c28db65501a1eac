#include "Core/TextShape.h"

#include "Core/Graphemes.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Qt's text document marks the start and end of a frame with these; its plain text turns them
// into line breaks.
constexpr char16_t kFrameStart = 0xFDD0;
constexpr char16_t kFrameEnd = 0xFDD1;

bool isControl(char16_t u)
{
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

bool isLineBreak(char16_t u)
{
    return u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Replaces what `keep` refuses: line breaks by `lineBreak`, anything else by a space.
template <typename Keep> QString reshaped(const QString& text, QChar lineBreak, Keep keep)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (keep(u)) {
            result.append(QChar(u));
        } else if (isLineBreak(u)) {
            result.append(lineBreak);
            if (u == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i;
            }
        } else {
            result.append(QLatin1Char(' '));
        }
    }
    return result;
}

bool needsNoChange(const QString& text, bool keepsLines)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == kFrameStart || u == kFrameEnd || u == 0x2028 || u == 0x2029) {
            return false;
        }
        if (isControl(u) && !(keepsLines && (u == u'\n' || u == u'\t'))) {
            return false;
        }
    }
    return true;
}

// The nearest place at or before `at` (and not before `floor`, itself a boundary) where a boundary
// lies whatever comes before it: the clusters after it read the same in the part as in the whole
// text. Most texts have one a unit or two away; a run of flags or of marks has it only where the
// run starts, which a cut inside the run must read from.
qsizetype certainBoundaryAtOrBefore(const QString& text, qsizetype at, qsizetype floor)
{
    qsizetype place = at;
    while (place > floor && !Graphemes::isCertainBoundary(text, place)) {
        --place;
    }
    return place;
}

qsizetype certainBoundaryAtOrAfter(const QString& text, qsizetype at)
{
    qsizetype place = at;
    while (!Graphemes::isCertainBoundary(text, place)) {
        ++place;
    }
    return place;
}

// The boundaries of the part of the text from `from` (a boundary) to just past `at`: whether one
// lies at a place depends only on what comes before it and the character that starts there.
QTextBoundaryFinder finderAround(const QString& text, qsizetype from, qsizetype at)
{
    const qsizetype to = std::min(text.size(), at + 2);
    return QTextBoundaryFinder(QTextBoundaryFinder::Grapheme, text.constData() + from, to - from);
}

// The greatest character boundary at or before `at`; `floor` is a boundary known to lie at or
// before it (the start of the text when none is known).
qsizetype boundaryAtOrBefore(const QString& text, qsizetype at, qsizetype floor = 0)
{
    const qsizetype place = std::clamp<qsizetype>(at, 0, text.size());
    if (Graphemes::isCertainBoundary(text, place)) {
        return place;
    }
    const qsizetype from = certainBoundaryAtOrBefore(text, place, std::clamp<qsizetype>(floor, 0, place));
    QTextBoundaryFinder finder = finderAround(text, from, place);
    finder.setPosition(place - from);
    if (finder.isAtBoundary()) {
        return place;
    }
    return from + std::max<qsizetype>(0, finder.toPreviousBoundary());
}

// The least character boundary at or after `at`; `floor` as above.
qsizetype boundaryAtOrAfter(const QString& text, qsizetype at, qsizetype floor = 0)
{
    const qsizetype place = std::clamp<qsizetype>(at, 0, text.size());
    if (Graphemes::isCertainBoundary(text, place)) {
        return place;
    }
    const qsizetype from = certainBoundaryAtOrBefore(text, place, std::clamp<qsizetype>(floor, 0, place));
    const qsizetype to = certainBoundaryAtOrAfter(text, place);
    QTextBoundaryFinder finder = finderAround(text, from, to);
    finder.setPosition(place - from);
    if (finder.isAtBoundary()) {
        return place;
    }
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? to : from + next;
}

} // namespace

namespace TextShape {

QString oneLine(const QString& text)
{
    if (needsNoChange(text, false)) {
        return text;
    }
    return reshaped(text, QLatin1Char(' '), [](char16_t u) {
        return !isControl(u) && !isLineBreak(u) && u != kFrameStart && u != kFrameEnd;
    });
}

QString lines(const QString& text)
{
    if (needsNoChange(text, true)) {
        return text;
    }
    return reshaped(text, QLatin1Char('\n'), [](char16_t u) {
        return u == u'\n' || u == u'\t' ||
               (!isControl(u) && !isLineBreak(u) && u != kFrameStart && u != kFrameEnd);
    });
}

QString cutToUnits(const QString& text, qsizetype units)
{
    if (text.size() <= units) {
        return text;
    }
    return text.left(boundaryAtOrBefore(text, std::max<qsizetype>(0, units)));
}

QString cutToCharacters(const QString& text, qsizetype characters)
{
    if (text.size() <= characters) {
        return text;
    }
    // A character is rarely more than a few units: the boundaries are searched in a stretch of the
    // text long enough for that, and in the whole text only when the stretch falls short.
    const qsizetype wanted = std::max<qsizetype>(0, characters);
    const QString stretch = text.left(boundaryAtOrBefore(text, wanted * 8 + 64));
    if (stretch.size() < text.size() && Graphemes::count(stretch) <= wanted) {
        return Graphemes::prefix(text, wanted);
    }
    return Graphemes::prefix(stretch, wanted);
}

namespace {

// No glyph that shows is narrower than a pixel, so a line `width` pixels wide shows fewer
// characters than this; the margin keeps zero-width marks and joiners from changing the cut.
qsizetype shownRoom(int width)
{
    return qsizetype(std::max(0, width)) + 64;
}

} // namespace

QString shownPart(const QString& text, int width)
{
    const qsizetype room = shownRoom(width);
    if (text.size() <= 2 * room) {
        return text;
    }
    const QString start = text.left(boundaryAtOrBefore(text, room));
    const QString end = text.mid(boundaryAtOrAfter(text, text.size() - room));
    return start + QChar(0x2026) + end;
}

QString shownStart(const QString& text, int width)
{
    const qsizetype room = shownRoom(width);
    if (text.size() <= room) {
        return text;
    }
    return text.left(boundaryAtOrBefore(text, room)) + QChar(0x2026);
}

QString brokenLines(const QString& text, qsizetype length)
{
    if (length <= 0 || text.size() <= length) {
        return text;
    }
    QString result;
    result.reserve(text.size() + text.size() / length + 1);
    qsizetype lineStart = 0;
    while (lineStart <= text.size()) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0) {
            lineEnd = text.size();
        }
        qsizetype at = lineStart;
        while (lineEnd - at > length) {
            qsizetype cut = boundaryAtOrBefore(text, at + length, at);
            if (cut <= at) {
                cut = boundaryAtOrAfter(text, at + 1, at);
            }
            result.append(QStringView(text).mid(at, cut - at));
            result.append(QLatin1Char('\n'));
            at = cut;
        }
        result.append(QStringView(text).mid(at, lineEnd - at));
        if (lineEnd < text.size()) {
            result.append(QLatin1Char('\n'));
        }
        lineStart = lineEnd + 1;
    }
    return result;
}

QString abridged(const QString& text, qsizetype characters)
{
    const QString cut = cutToCharacters(text, characters);
    return cut.size() == text.size() ? text : cut + QChar(0x2026);
}

} // namespace TextShape
