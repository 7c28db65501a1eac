#include "Views/Launcher/LauncherLayout.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr qsizetype measuredCharacterLimit = 2000;
constexpr qreal measuringWidth = 540;
// The field never shows more lines than this; the rest of a text scrolls.
constexpr int countedLines = 12;

// Lines of one paragraph laid out as the search field wraps: at word boundaries, or anywhere
// when a word is wider than the line. Counting stops at `most`: the layout shapes a text as it
// breaks it into lines, so the lines after those are never shaped.
int paragraphLines(const QString& paragraph, const QFont& font, int most)
{
    if (paragraph.isEmpty()) {
        return 1;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid() && lines < most; line = layout.createLine()) {
        line.setLineWidth(measuringWidth);
        ++lines;
    }
    layout.endLayout();
    return std::max(lines, 1);
}

} // namespace

namespace LauncherLayout {

QFont systemFont(qreal pixelSize, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(weight);
    return font;
}

int lineHeight(int fontSize)
{
    const QFontMetricsF metrics(systemFont(fontSize, QFont::Medium));
    return std::max(1, static_cast<int>(std::ceil(metrics.ascent() + metrics.descent() + metrics.leading())));
}

int measuredLineCount(const QString& text, int fontSize)
{
    if (text.isEmpty()) {
        return 1;
    }
    const QString measured = text.left(measuredCharacterLimit);
    const QFont font = systemFont(fontSize, QFont::Medium);
    int lines = 0;
    for (const QString& paragraph : measured.split(QLatin1Char('\n'))) {
        lines += paragraphLines(paragraph, font, countedLines - lines);
        if (lines >= countedLines) {
            return countedLines;
        }
    }
    if (text.size() > measuredCharacterLimit) {
        return countedLines;
    }
    return std::max(1, lines);
}

InputMetrics inputMetrics(const QString& text)
{
    // The panel asks several times for one text (the field's font, the panel's size, the window's),
    // and a long text's lines take milliseconds to lay out: the last answer is kept. Only the
    // measured start, whether more follows it, and the font the lines are laid out in count.
    struct Measured {
        QString start;
        bool longer = false;
        QFont font;
        InputMetrics metrics;
    };
    thread_local std::optional<Measured> last;
    const QStringView start = QStringView(text).left(measuredCharacterLimit);
    const bool longer = text.size() > measuredCharacterLimit;
    const QFont font = QApplication::font();
    if (last && last->longer == longer && last->start == start && last->font == font) {
        return last->metrics;
    }
    const int atLargest = measuredLineCount(text, 22);
    const int fontSize = atLargest <= 5 ? 22 : (atLargest <= 8 ? 19 : 17);
    const int lines = fontSize == 22 ? atLargest : measuredLineCount(text, fontSize);
    const int height = lineHeight(fontSize) * std::min(lines, 12) + 12;
    const InputMetrics metrics{std::clamp(height, minimumInputHeight, maximumInputHeight), fontSize};
    last = Measured{start.toString(), longer, font, metrics};
    return metrics;
}

QFont inputFont(int fontSize, qsizetype textLength)
{
    QFont font = systemFont(fontSize, QFont::Medium);
    if (textLength >= longTextLength) {
        font.setStyleStrategy(QFont::PreferNoShaping);
    }
    return font;
}

QSize panelSize(const QString& query, int emptyStateVisibleRows, bool hasDockItems)
{
    const int inputHeight = inputMetrics(query).inputHeight;
    const int height = 68 + 162 + std::max(0, inputHeight - minimumInputHeight) +
                       std::max(1, emptyStateVisibleRows) * estimatedRowHeight +
                       (hasDockItems ? dockBarHeight : 0);
    return {panelWidth, height};
}

} // namespace LauncherLayout
