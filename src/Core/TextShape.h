#pragma once

#include <QString>

// What a text may hold where it goes: one line for a one-line field or a calendar's title, lines
// for a multi-line field or a note, and a cut that never splits a character.
namespace TextShape {
// One line: every line break (CR LF counts once), tab and other control character, and the text
// engine's own block and frame marks (U+FDD0, U+FDD1), become a space.
QString oneLine(const QString& text);
// Lines: CR LF, a lone CR and the Unicode line and paragraph separators become LF; LF and tab stay;
// every other control character and the engine's marks become a space.
QString lines(const QString& text);
// The text cut to at most `units` UTF-16 units, at the end of a user-perceived character.
QString cutToUnits(const QString& text, qsizetype units);
// The text cut to at most `characters` user-perceived characters.
QString cutToCharacters(const QString& text, qsizetype characters);
// What of a long text can show in one line `width` pixels wide: a text far longer than that
// keeps its start and its end (for middle or left eliding) around an ellipsis, so that eliding
// never measures megabytes. Texts that could show whole come back unchanged.
QString shownPart(const QString& text, int width);
// The same for right eliding: a text far longer than the line keeps only its start, with an
// ellipsis after it.
QString shownStart(const QString& text, int width);
// The text with every line longer than `length` units broken into lines of at most that, at
// character boundaries: what a viewer shows of a text whose one line is megabytes long, since the
// text engine takes minutes to wrap such a line and moments for many short ones.
QString brokenLines(const QString& text, qsizetype length);
// The line length the program's text viewers break long lines at.
inline constexpr qsizetype kViewerLineLength = 1000;
// A text for a one-line message: at most `characters` characters, with "…" where it was cut.
QString abridged(const QString& text, qsizetype characters);
} // namespace TextShape
