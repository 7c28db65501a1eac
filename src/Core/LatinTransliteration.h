#pragma once

#include <QString>

class QThreadPool;

#include <optional>

// The system's transform of any script to Latin (ICU "Any-Latin"): Hepburn-style kana with
// macrons on long vowels, "~" beside small kana and "'" between syllables. The transform is
// costly to create, so one is made per thread on first use and reused.
namespace LatinTransliteration {
std::optional<QString> toLatin(const QString& text);
// Makes the shared transform on one of `pool`'s threads, so that the first call (at start, for the
// names of the websites and applications) finds it ready. The pool's owner waits for it before the
// program ends, so that a quick exit never leaves the transform half made.
void prepareInBackground(QThreadPool& pool);
} // namespace LatinTransliteration
