#pragma once

#include <QString>

// The one folding every text key builds on (search keys, tag keys, usage query keys, trigger
// normalisation): full-width ASCII becomes ASCII, half-width katakana becomes full-width, then
// canonical decomposition, combining marks removed (so "ガ" folds like "カ" and "é" like "e"),
// lower-cased in the current locale, recomposed (NFC) and trimmed.
//
// Keys of names are computed once per name and kept; only the query is folded per keystroke.
namespace TextFold {
QString fold(const QString& text);
// Width folding alone (the first step above), for callers that must keep marks and case.
QString foldWidth(const QString& text);
// Every step but the width folding: for user words (aliases, icon-rule texts) where a full-width
// spelling is a different word.
QString foldKeepingWidth(const QString& text);
} // namespace TextFold
