#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// A text shown in at most a few lines of a given width: where it needs more, the last line ends in
// "…" (or, for paths, the middle of the text gives way to "…"), and the whole text becomes the
// tooltip. Labels (`ElidedLabel`) and painted rows share it, so every capped text is cut alike.
class QPainter;

namespace CappedLines {

struct Shown {
    QStringList lines;  // as drawn, one entry a line
    bool isCut = false; // part of the text is not shown
};

// The text broken into lines at most `width` pixels wide in `font`, at most `maximumLines` of
// them. With more than one line, line breaks in the text start new lines and the last line shown
// carries the rest of the text, cut at its end; with one line they read as spaces. `mode`
// ElideMiddle keeps the start and the end of the text around "…" instead, ElideLeft keeps the end
// (one line only). A text of megabytes is measured only as far as the lines can show it.
Shown lines(const QString& text, const QFont& font, int width, int maximumLines,
            Qt::TextElideMode mode = Qt::ElideRight);

// The one line of `lines` with a single line: what a row or a button draws of its text.
QString line(const QString& text, const QFont& font, int width, Qt::TextElideMode mode = Qt::ElideRight);

// The height of `lines` lines as they are drawn in `font`. A line holding Japanese is drawn partly
// in the Japanese family the font falls back to, which rises higher and reaches lower than the
// Latin one: a box as tall as the Latin font's height cuts descenders off and a second line
// through its middle. Painted rows size their text boxes with this, and draw with
// Qt::TextDontClip so that a glyph taller still spills into their padding rather than being cut.
int drawnHeight(const QFont& font, int lines = 1);

// A line of painted text: its box, font and the text shown (cut to the box's width).
struct DrawnLine {
    QRect box;
    QFont font;
    QString text;
};

// A title in DemiBold over its caption at 85 % of `font`'s size, 2 pixels apart, the pair centred
// on `middle`: the name and detail of a list row or of a choice card. Each is cut to one line.
QList<DrawnLine> titleOverCaption(const QFont& font, const QString& title, const QString& caption, int left,
                                  int middle, int width);

// Draws `line` in its box, vertically centred and never cut at the box.
void draw(QPainter& painter, const DrawnLine& line, const QColor& color);

// The tooltip of a text: the whole text while it is cut (a very long text itself shortened, with
// "…"), nothing while it shows whole.
QString toolTip(const QString& text, bool isCut);

} // namespace CappedLines
