#pragma once

#include <QFont>
#include <QSize>
#include <QString>

// Sizes of the launcher that follow the typed text: the search text's font size and the field's
// height from its line count, and the panel's size. Lengths are device-independent pixels.
namespace LauncherLayout {

struct InputMetrics {
    int inputHeight = 40;
    int fontSize = 22;

    bool operator==(const InputMetrics&) const = default;
};

inline constexpr int panelWidth = 780;
inline constexpr int minimumInputHeight = 40;
inline constexpr int maximumInputHeight = 340;
inline constexpr int estimatedRowHeight = 47;
inline constexpr int dockBarHeight = 54;
// From this length on a text is one the user pasted rather than typed: laying it out after every
// key takes the editor tens of milliseconds, so the field draws it without the font's optional
// shaping (kerning and ligatures; scripts that need shaping keep it) and hands its edits on at the
// next turn of the event loop.
inline constexpr qsizetype longTextLength = 8192;

// The interface font at a pixel size and weight.
QFont systemFont(qreal pixelSize, QFont::Weight weight = QFont::Normal);
// ceil(ascent + descent + leading) of the medium-weight interface font, at least 1.
int lineHeight(int fontSize);

// Lines the text takes at the font size, wrapped into 540 pixels; at least 1 and at most 12, the
// most the field shows. Only the first 2000 characters are measured; a longer text counts as 12.
int measuredLineCount(const QString& text, int fontSize);
InputMetrics inputMetrics(const QString& text);
// The search field's font at the size inputMetrics gives, for a text of `textLength` UTF-16 units.
QFont inputFont(int fontSize, qsizetype textLength);

// The card: 780 wide; its height follows the typed text, the number of rows the empty list is
// sized for and the dock bar, never the number of results (the list scrolls).
QSize panelSize(const QString& query, int emptyStateVisibleRows, bool hasDockItems);

} // namespace LauncherLayout
