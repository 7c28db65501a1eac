/*
 * Breaks a text into the lines a width can hold, marks what is left out with "…", and measures and
 * paints such lines. `lines` picks one of three ways: a single elided line, wrapped lines whose
 * last one takes the rest, or wrapped lines around a cut middle. Each first bounds the text by the
 * room there is, so that layout never works through a huge text. Both wrapping ways share
 * `cappedLinesWrapped`, then copy the texts out of the spans it found. No state is kept between
 * calls.
 */
#include "Views/Shared/CappedLines.h"

#include "Core/TextShape.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

// A tooltip is wrapped text: it shows this much of a longer text.
constexpr qsizetype kCappedLinesLongestToolTip = 2000;

// The text as lines lay it out: its line breaks (CR LF counting once) become line separators.
QString cappedLinesLaidOut(const QString& text)
{
    QString laidOut = TextShape::lines(text);
    // QTextLayout lays out a single paragraph and breaks it at a line separator, not at a plain
    // newline.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return laidOut;
}

// A line's place in the string that was wrapped, in UTF-16 units; it fits no other string.
struct CappedLinesSpan {
    int start;
    int length;
};

struct CappedLinesWrapping {
    std::vector<CappedLinesSpan> spans; // at most the limit
    bool isLonger = false;              // text follows the last of them
};

// The first `limit` lines the text wraps to in the width, and whether more would follow.
CappedLinesWrapping cappedLinesWrapped(const QString& laidOut, const QFont& font, int width, int limit)
{
    QTextLayout layout(laidOut, font);
    QTextOption option;
    // A word wider than the line, such as a long path, breaks inside rather than running past the
    // width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    CappedLinesWrapping wrapping;
    layout.beginLayout();
    while (int(wrapping.spans.size()) < limit) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        wrapping.spans.push_back({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    if (!wrapping.spans.empty()) {
        const CappedLinesSpan& last = wrapping.spans.back();
        // With 120 units laid out, a last span of 30 starting at 60 ends at 90, so more follows.
        wrapping.isLonger = last.start + last.length < laidOut.size();
    }
    return wrapping;
}

QStringList cappedLinesTexts(const QString& laidOut, const std::vector<CappedLinesSpan>& spans)
{
    QStringList lines;
    for (const CappedLinesSpan& span : spans) {
        QString line = laidOut.mid(span.start, span.length);
        // A span can take in the separator that ended its line, which would break the line again
        // when drawn.
        line.remove(QChar::LineSeparator);
        lines << line;
    }
    return lines;
}

CappedLines::Shown cappedLinesOne(const QString& text, const QFont& font, int width, Qt::TextElideMode mode)
{
    const QString bounded =
        mode == Qt::ElideRight ? TextShape::shownStart(text, width) : TextShape::shownPart(text, width);
    const QString line = TextShape::oneLine(bounded);
    const QString shown = QFontMetrics(font).elidedText(line, mode, std::max(0, width));
    // Compared with `line`, not `text`, so that line breaks turned into spaces do not count as a
    // cut; the second test catches what bounding dropped.
    return {{shown}, shown != line || bounded != text};
}

// The last line allowed carries everything after it, on one line, cut at its end.
CappedLines::Shown cappedLinesRight(const QString& text, const QFont& font, int width, int maximumLines)
{
    const QString bounded = TextShape::shownStart(text, width * maximumLines);
    const QString laidOut = cappedLinesLaidOut(bounded);
    const CappedLinesWrapping wrapping = cappedLinesWrapped(laidOut, font, width, maximumLines);
    QStringList lines = cappedLinesTexts(laidOut, wrapping.spans);
    if (!wrapping.isLonger) {
        return {lines, bounded != text};
    }
    // Taken from the start of the last line, not its end, so that eliding can fill that line
    // again. `isLonger` is set only when there are spans, so `back()` has one.
    QString rest = laidOut.mid(wrapping.spans.back().start);
    rest.replace(QChar::LineSeparator, QLatin1Char(' '));
    rest = rest.simplified();
    // Only the start of the rest fits the line: eliding lays out all it is given.
    const QString restStart = TextShape::shownStart(rest, width);
    lines.back() = QFontMetrics(font).elidedText(restStart, Qt::ElideRight, width);
    // Blank lines at the end vanish in `simplified()`, so they alone do not count as a cut.
    return {lines, lines.back() != rest || bounded != text};
}

// The most of the text's start and end, around "…", that the lines hold.
CappedLines::Shown cappedLinesMiddle(const QString& text, const QFont& font, int width, int maximumLines)
{
    const QString laidOut = cappedLinesLaidOut(TextShape::shownPart(text, width * maximumLines));
    const CappedLinesWrapping wrapping = cappedLinesWrapped(laidOut, font, width, maximumLines);
    if (!wrapping.isLonger) {
        return {cappedLinesTexts(laidOut, wrapping.spans), laidOut != text};
    }
    std::vector<int> boundaries; // of the user-perceived characters, so that none is split
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, laidOut);
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary()) {
        boundaries.push_back(int(at));
    }
    // The boundaries include both 0 and the end of the text, one more than there are characters.
    const int characters = int(boundaries.size()) - 1;
    // An odd character goes to the start: 5 of 20 keeps the first 3 and the last 2.
    const auto kept = [&](int count) {
        return laidOut.left(boundaries[(count + 1) / 2]) + QChar(0x2026) +
               laidOut.mid(boundaries[characters - count / 2]);
    };
    // Binary search: `fits` is the most known to fit, `tooMany` a count known not to, at first the
    // whole text. Of 100 characters it tries 50, then 75 or 25, until the two are neighbours. At 0
    // only "…" is left.
    int fits = 0;
    int tooMany = characters;
    while (tooMany - fits > 1) {
        const int count = fits + (tooMany - fits) / 2;
        if (!cappedLinesWrapped(kept(count), font, width, maximumLines).isLonger) {
            fits = count;
        } else {
            tooMany = count;
        }
    }
    const QString shown = kept(fits);
    // The earlier spans belong to `laidOut`, so the shortened text is wrapped anew.
    return {cappedLinesTexts(shown, cappedLinesWrapped(shown, font, width, maximumLines).spans), true};
}

} // namespace

namespace CappedLines {

Shown lines(const QString& text, const QFont& font, int width, int maximumLines, Qt::TextElideMode mode)
{
    if (text.isEmpty()) {
        return {};
    }
    // These cases have no wrapped form: cutting at the left works on one line only, and ElideNone
    // is cut at the right.
    if (maximumLines <= 1 || mode == Qt::ElideLeft || mode == Qt::ElideNone) {
        return cappedLinesOne(text, font, width, mode == Qt::ElideNone ? Qt::ElideRight : mode);
    }
    if (width <= 0) {
        return {{QStringLiteral("…")}, true};
    }
    return mode == Qt::ElideMiddle ? cappedLinesMiddle(text, font, width, maximumLines)
                                   : cappedLinesRight(text, font, width, maximumLines);
}

int drawnHeight(const QFont& font, int lines)
{
    const QString line = QStringLiteral("Xgjpqy ・ 日本語の文章…");
    QStringList text;
    for (int i = 0; i < std::max(1, lines); ++i) {
        text.append(line);
    }
    // The rectangle is far larger than the sample, so only the newlines break it and the height is
    // that of the lines alone.
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, 8192, 8192), Qt::AlignLeft, text.join(QLatin1Char('\n')))
        .height();
}

QList<DrawnLine> titleOverCaption(const QFont& font, const QString& title, const QString& caption, int left,
                                  int middle, int width)
{
    QFont bold = font;
    bold.setWeight(QFont::DemiBold);
    QFont small = font;
    small.setPointSizeF(small.pointSizeF() * 0.85);
    const int boldHeight = drawnHeight(bold);
    const int smallHeight = drawnHeight(small);
    // With heights 20 and 16 around 50, the title starts at 31 and the caption at 53, ending at
    // 69.
    const int top = middle - (boldHeight + 2 + smallHeight) / 2;
    return {{QRect(left, top, width, boldHeight), bold, line(title, bold, width)},
            {QRect(left, top + boldHeight + 2, width, smallHeight), small, line(caption, small, width)}};
}

void draw(QPainter& painter, const DrawnLine& line, const QColor& color)
{
    // The painter keeps this font and pen afterwards.
    painter.setFont(line.font);
    painter.setPen(color);
    painter.drawText(line.box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, line.text);
}

QString line(const QString& text, const QFont& font, int width, Qt::TextElideMode mode)
{
    // An empty text gives no lines, and `value(0)` then yields an empty string.
    return lines(text, font, width, 1, mode).lines.value(0);
}

QString toolTip(const QString& text, bool isCut)
{
    if (!isCut) {
        return {};
    }
    // A text of exactly 2000 units stays whole; one of 2001 is shortened and gets "…".
    return text.size() <= kCappedLinesLongestToolTip
               ? text
               : TextShape::cutToUnits(text, kCappedLinesLongestToolTip) + QChar(0x2026);
}

} // namespace CappedLines
