#pragma once

#include <QList>
#include <QString>

// Lengths and positions in user-perceived characters (grapheme clusters), as the program counts
// text: "が" written with a combining mark, a flag or an emoji with modifiers each count once.
namespace Graphemes {
qsizetype count(const QString& text);
// True when every UTF-16 unit of the text is a cluster of its own (so offsets are positions);
// callers use it to skip the boundary search for most names.
bool isOneUnitPerCluster(const QString& text);
// The UTF-16 offset where each cluster starts, plus text.size() at the end.
QList<qsizetype> boundaries(const QString& text);
// The first `n` clusters.
QString prefix(const QString& text, qsizetype n);
// True when a cluster boundary lies at `at` whatever the text holds before it: at either end, next
// to a control character (but inside CR LF), or between two units that each stand alone. Decided
// from the two units around the place, so that a search for boundaries in a long text can start
// there.
bool isCertainBoundary(QStringView text, qsizetype at);
} // namespace Graphemes
