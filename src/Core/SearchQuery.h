#pragma once

#include "Core/LauncherTagPolicy.h"
#include "Core/SearchKey.h"
#include "Core/SearchQueryReading.h"
#include "Core/SearchScorer.h"
#include "Models/CallWordSettings.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One keystroke's query, keyed once for every source that answers it: the text as typed, its
// folded forms, its reading, the call word it starts with, the instant it was typed, and a
// generation number that grows with every query, so that an answer that comes back late (a file
// search, an icon, the network) can be told apart from the answer to the text now in the field.
struct SearchQuery {
    QString text;   // as typed
    QString folded; // case-, diacritic- and width-folded, lower-cased and trimmed; empty: nothing typed
    SearchKey key;
    QList<SearchKey> variantKeys;              // `key`, then the Latin transcription of a kana query
    LauncherTagPolicy::TagQuery tag;           // the text as the tag rules read it
    std::optional<SearchQueryReading> reading; // absent with reading matching off or when it has none
    std::optional<CallWordMatch> callWord;     // absent without call words or when none starts it
    QString usageKey;                          // the text as usage records key it
    QDateTime now;                             // UTC
    quint64 generation = 0;

    bool isEmpty() const { return folded.isEmpty(); }

    // Everything but the call word, which needs the user's words (`callWord` is left empty).
    static SearchQuery make(const QString& text, bool readingMatching, const QDateTime& now,
                            quint64 generation = 0);
};
