#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The launcher's text read as a file-name query: the words that must occur in a file name, the
// folder names typed in front of them, and an explicit path when one was typed. It gives the
// predicate text the file search backend evaluates, and judges and orders the paths it finds.
// An immutable value; it reads only the locale (for folding) and the home folder (for "~/").
struct FileSearchQuery {
    QStringList nameTerms;        // never empty in a parsed query
    QStringList parentComponents; // folders typed before the last path segment
    bool ignoresSeparators = false;
    std::optional<QString> absolutePath; // typed beginning with "/" or "~/"; always starts with "/"
    std::optional<QString> relativePath; // typed with a "/" but not absolute

    // Absent for text that names nothing to look for (fewer than two characters of name).
    static std::optional<FileSearchQuery> parse(const QString& typed);

    // A copy that ignores separators inside names, for a second pass; absent when this already is
    // one or when nothing of two characters or more is left to look for.
    std::optional<FileSearchQuery> separatorInsensitive() const;
    // Every piece must occur in the file name (case- and diacritic-insensitive); a hiragana piece
    // also finds its katakana spelling.
    QString metadataPredicate() const;
    // The paths the typed path names outright in the given folders (existence not asked).
    QStringList directPaths(const QStringList& folders) const;
    // Absent when the path does not match; higher is better.
    std::optional<double> score(const QString& path) const;
    // Each path once, scored, best first (then shallower, then by code point), cut to `limit`.
    QStringList bestPaths(const QStringList& paths, int limit) const;

    // The units of the predicate.
    QStringList queryPieces() const;
    // Split at every character that is neither a letter, a number nor "_".
    static QStringList pieces(const QString& term);
    // Runs of letters, numbers and "ー" of one script class (digits, Latin, kana, other).
    static QStringList scriptRuns(const QString& term);
    static QString namePredicate(const QString& piece);
    // Without whitespace and the underscore and hyphen forms people put between words.
    static QString removingSeparators(const QString& text);
    // The tie order of paths: by Unicode code point, so a character beyond U+FFFF (stored as two
    // surrogates) sorts after U+E000–U+FFFF, not before as plain UTF-16 comparison has it.
    static bool codePointLess(QStringView a, QStringView b);

    bool operator==(const FileSearchQuery&) const = default;

private:
    std::optional<double> nameScore(const QString& fileName) const;
    std::optional<double> separatorInsensitiveNameScore(const QString& fileName) const;
};
