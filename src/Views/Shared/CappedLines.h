#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// A text shown in at most a few lines of a given width: where it needs more, the last line ends in
// "…" (or, for paths, the middle of the text gives way to "…"), and the whole text becomes the
// tooltip. Labels (`ElidedLabel`) and painted rows share it, so every capped text is cut alike.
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

// The tooltip of a text: the whole text while it is cut (a very long text itself shortened, with
// "…"), nothing while it shows whole.
QString toolTip(const QString& text, bool isCut);

} // namespace CappedLines
