/*
 * Reads typed text into name terms and an optional path, writes the search predicate from them,
 * and ranks the paths that come back. The predicate casts a wide net, asking only that pieces of
 * the terms occur somewhere in the name; scoring then applies the stricter test on the terms.
 * `ignoresSeparators` switches both halves together, changing how terms are cut into pieces and
 * how names are compared. bestPaths is the last step, and drops each path that score rejects.
 */
#include "Core/FileSearchQuery.h"

#include "Core/Graphemes.h"
#include "Core/KanaSearchFolding.h"
#include "Core/SearchScorer.h"
#include "Core/TextFold.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace {

bool isWrapping(QChar c)
{
    static const QString extra = QStringLiteral("`\"'「」『』");
    return c.isSpace() || extra.contains(c);
}

QString trimmedOfWrapping(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isWrapping(text[start])) {
        ++start;
    }
    while (end > start && isWrapping(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

// The form in which names and terms are compared: folded, then with hiragana turned to katakana,
// so either kana spelling finds the other.
QString nameKey(const QString& text)
{
    return KanaSearchFolding::katakana(TextFold::fold(text));
}

// Two UTF-16 units are enough to hold any first code point, including a surrogate pair. Empty text
// gives 0.
char32_t firstScalar(const QString& cluster)
{
    const QList<uint> scalars = cluster.left(2).toUcs4();
    return scalars.isEmpty() ? 0 : char32_t(scalars.first());
}

QString escaped(QString piece)
{
    // Backslashes must be doubled first; done later, this would also double the ones added before
    // quotes and wildcards.
    piece.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    piece.replace(QLatin1String("'"), QLatin1String("\\'"));
    piece.replace(QLatin1String("*"), QLatin1String("\\*"));
    piece.replace(QLatin1String("?"), QLatin1String("\\?"));
    return piece;
}

QStringList clusters(const QString& text)
{
    QStringList out;
    const QList<qsizetype> bounds = Graphemes::boundaries(text);
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        out.append(text.mid(bounds[i], bounds[i + 1] - bounds[i]));
    }
    return out;
}

std::optional<double> mean(const QList<double>& scores)
{
    if (scores.isEmpty()) {
        return std::nullopt;
    }
    double sum = 0;
    for (double s : scores) {
        sum += s;
    }
    return sum / double(scores.size());
}

} // namespace

std::optional<FileSearchQuery> FileSearchQuery::parse(const QString& typed)
{
    QString text = trimmedOfWrapping(typed);
    FileSearchQuery query;
    if (text.contains(QLatin1Char('/'))) {
        // Decided before "~/" is replaced by the home folder. "Docs/./plan" is relative and gives
        // the term "plan", the parent "Docs" and the path "Docs/plan". Spaces inside a segment do
        // not split it, unlike in text without a slash.
        const bool absolute = text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1String("~/"));
        if (text.startsWith(QLatin1String("~/"))) {
            text = QDir::homePath() + text.mid(1);
        }
        QStringList segments;
        for (const QString& segment : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (segment != QLatin1String(".")) {
                segments.append(segment);
            }
        }
        if (segments.isEmpty()) {
            // Text such as "/" or "./" has no segment to search for.
            return std::nullopt;
        }
        query.nameTerms = {segments.last()};
        query.parentComponents = segments.mid(0, segments.size() - 1);
        const QString joined = segments.join(QLatin1Char('/'));
        if (absolute) {
            query.absolutePath = QLatin1Char('/') + joined;
        } else {
            query.relativePath = joined;
        }
    } else {
        QString word;
        for (const QChar c : text) {
            if (!c.isSpace()) {
                word += c;
            } else if (!word.isEmpty()) {
                query.nameTerms.append(word);
                word.clear();
            }
        }
        if (!word.isEmpty()) {
            query.nameTerms.append(word);
        }
    }
    // The characters of all terms are counted together, so "a b" passes and "a" does not. For a
    // path only the last segment counts, so "Docs/a" is refused too.
    if (Graphemes::count(query.nameTerms.join(QString())) < 2) {
        return std::nullopt;
    }
    return query;
}

std::optional<FileSearchQuery> FileSearchQuery::separatorInsensitive() const
{
    if (ignoresSeparators) {
        return std::nullopt;
    }
    FileSearchQuery copy = *this;
    copy.ignoresSeparators = true;
    // Checked on the copy, since queryPieces cuts the terms differently once the flag is set.
    // Without this, metadataPredicate would fall back to the whole terms, separators included.
    if (copy.queryPieces().isEmpty()) {
        return std::nullopt;
    }
    return copy;
}

QStringList FileSearchQuery::pieces(const QString& term)
{
    QStringList out;
    QString current;
    // Goes by code point, so a letter beyond U+FFFF is judged whole, not as two surrogates.
    // "plan-v2_b" gives "plan" and "v2_b".
    for (const uint scalar : term.toUcs4()) {
        const char32_t c = char32_t(scalar);
        if (QChar::isLetterOrNumber(c) || c == U'_') {
            current += QString::fromUcs4(&c, 1);
        } else if (!current.isEmpty()) {
            out.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty()) {
        out.append(current);
    }
    return out;
}

// Cuts at separators, here including "_", and also wherever the script class changes: "plan_v2"
// gives "plan", "v" and "2". This finds names that put a separator where the typed text has none.
QStringList FileSearchQuery::scriptRuns(const QString& term)
{
    enum class Class { none, digit, latin, kana, other };
    QStringList runs;
    QString current;
    Class currentClass = Class::none;
    const auto finish = [&] {
        if (!current.isEmpty()) {
            runs.append(current);
        }
        current.clear();
        currentClass = Class::none;
    };
    for (const QString& character : clusters(term)) {
        // The first code point decides for the whole cluster, so combining marks stay with their
        // base character.
        const char32_t v = firstScalar(character);
        if (!QChar::isLetterOrNumber(v) && v != U'ー') {
            finish();
            continue;
        }
        Class cls = Class::other;
        if (v < 0x80) {
            // The second range is the half-width kana; the first covers hiragana and full-width
            // katakana.
            cls = QChar::isNumber(v) ? Class::digit : Class::latin;
        } else if ((v >= 0x3040 && v <= 0x30FF) || (v >= 0xFF65 && v <= 0xFF9F)) {
            cls = Class::kana;
        }
        if (currentClass != Class::none && currentClass != cls) {
            finish();
        }
        currentClass = cls;
        current += character;
    }
    finish();
    return runs;
}

QStringList FileSearchQuery::queryPieces() const
{
    QStringList out;
    if (!ignoresSeparators) {
        for (const QString& term : nameTerms) {
            out.append(pieces(term));
        }
        return out;
    }
    QSet<QString> seen;
    for (const QString& term : nameTerms) {
        for (const QString& run : scriptRuns(term)) {
            // Runs of one character are dropped, so "plan_v2" searches only for "plan". The name
            // score still checks the full term afterwards, so this widens the search without
            // loosening the result.
            if (Graphemes::count(run) >= 2 && !seen.contains(run)) {
                seen.insert(run);
                out.append(run);
            }
        }
    }
    return out;
}

QString FileSearchQuery::namePredicate(const QString& piece)
{
    const QString clause = QStringLiteral("kMDItemFSName == '*") + escaped(piece) + QStringLiteral("*'cd");
    const QString katakana = KanaSearchFolding::katakana(piece);
    if (katakana == piece) {
        return clause;
    }
    // The parentheses are needed because metadataPredicate joins these clauses with "&&", which
    // binds tighter than "||".
    return QLatin1Char('(') + clause + QStringLiteral(" || kMDItemFSName == '*") + escaped(katakana) +
           QStringLiteral("*'cd)");
}

QString FileSearchQuery::metadataPredicate() const
{
    QStringList units = queryPieces();
    // A term made only of symbols, such as "++", has no pieces. Searching for the whole terms
    // keeps the predicate from being empty.
    if (units.isEmpty()) {
        units = nameTerms;
    }
    QStringList clauses;
    for (const QString& unit : units) {
        clauses.append(namePredicate(unit));
    }
    return clauses.join(QStringLiteral(" && "));
}

QStringList FileSearchQuery::directPaths(const QStringList& folders) const
{
    if (absolutePath) {
        return {*absolutePath};
    }
    QStringList paths;
    if (relativePath) {
        for (QString folder : folders) {
            // Avoids a double slash; the root folder "/" becomes empty here and still gives "/"
            // plus the relative path.
            if (folder.endsWith(QLatin1Char('/'))) {
                folder.chop(1);
            }
            paths.append(folder + QLatin1Char('/') + *relativePath);
        }
    }
    return paths;
}

QString FileSearchQuery::removingSeparators(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace() || c == u'_' || c == u'-' || c == u'＿' || c == u'－' || c == u'‐') {
            continue;
        }
        out += c;
    }
    return out;
}

std::optional<double> FileSearchQuery::nameScore(const QString& fileName) const
{
    const QString key = nameKey(fileName);
    if (nameTerms.size() == 1) {
        const QString& term = nameTerms.first();
        // The predicate accepts the pieces in any order and place, so a term of several pieces
        // must also occur in one stretch: "plan-b" rejects "b plan.txt". A term with fewer pieces
        // is left to the scorer.
        if (pieces(term).size() >= 2 && !key.contains(nameKey(term))) {
            return std::nullopt;
        }
        return SearchScorer::textScore(term, fileName);
    }
    QList<double> scores;
    for (const QString& term : nameTerms) {
        // With several terms, each must occur in the name, in any order, and the result is the
        // mean of their scores.
        if (!key.contains(nameKey(term))) {
            return std::nullopt;
        }
        const auto score = SearchScorer::textScore(term, fileName);
        if (!score) {
            return std::nullopt;
        }
        scores.append(*score);
    }
    return mean(scores);
}

std::optional<double> FileSearchQuery::separatorInsensitiveNameScore(const QString& fileName) const
{
    const QString fileKey = removingSeparators(nameKey(fileName));
    QList<double> scores;
    for (const QString& term : nameTerms) {
        const QString termKey = removingSeparators(nameKey(term));
        // A term of separators only becomes empty and would be contained in every name, so it is
        // refused. Otherwise "plan-b" becomes "planb" and is found in "Plan B.txt", whose key is
        // "planb.txt".
        if (termKey.isEmpty() || !fileKey.contains(termKey)) {
            return std::nullopt;
        }
        const auto score = SearchScorer::textScore(termKey, fileKey);
        if (!score) {
            return std::nullopt;
        }
        scores.append(*score);
    }
    return mean(scores);
}

std::optional<double> FileSearchQuery::score(const QString& path) const
{
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty()) {
        return std::nullopt;
    }
    const QString& fileName = segments.last();
    const auto base = ignoresSeparators ? separatorInsensitiveNameScore(fileName) : nameScore(fileName);
    if (!base) {
        return std::nullopt;
    }
    double score = *base;
    if (!parentComponents.isEmpty()) {
        const qsizetype folders = segments.size() - 1;
        // Compares the folders directly above the file with the typed ones. For "docs/plan" and
        // "/home/me/Docs/plan.txt", n is 1 and "docs" equals "docs". A path with fewer folders
        // than were typed gives a shorter list and so never matches.
        const qsizetype n = std::min<qsizetype>(parentComponents.size(), folders);
        QStringList found;
        for (const QString& segment : segments.mid(folders - n, n)) {
            found.append(TextFold::fold(segment));
        }
        QStringList typed;
        for (const QString& component : parentComponents) {
            typed.append(TextFold::fold(component));
        }
        if (found == typed) {
            // A bonus, not a condition: files in other folders stay in the results but rank lower
            // for the same name score.
            score += 250;
        }
    }
    // A small bonus when every term occurs exactly as typed, case included.
    if (std::all_of(nameTerms.cbegin(), nameTerms.cend(), [&fileName](const QString& term) {
            return fileName.contains(term, Qt::CaseSensitive);
        })) {
        score += 4;
    }
    // Each segment costs half a point, which favours shallower files. A base of 100 with both
    // bonuses and four segments gives 100 + 250 + 4 - 2 = 352.
    return score - 0.5 * double(segments.size());
}

bool FileSearchQuery::codePointLess(QStringView a, QStringView b)
{
    const qsizetype length = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y) {
            continue;
        }
        // Only units from U+D800 up compare differently by code point: surrogates (which make
        // up characters above U+FFFF) must rank above U+E000–U+FFFF. Moving them up past that
        // block, and the block down, fixes the order without decoding.
        if (x >= 0xD800 && y >= 0xD800) {
            // U+1F600 starts with D83D, which becomes F83D, while FF01 becomes F701, so the emoji
            // sorts after U+FF01 as its code point requires.
            x = x >= 0xE000 ? char16_t(x - 0x800) : char16_t(x + 0x2000);
            y = y >= 0xE000 ? char16_t(y - 0x800) : char16_t(y + 0x2000);
        }
        return x < y;
    }
    // When one text begins with the other, the shorter comes first.
    return a.size() < b.size();
}

QStringList FileSearchQuery::bestPaths(const QStringList& paths, int limit) const
{
    struct Entry {
        QString path;
        double score;
        qsizetype depth;
    };
    QList<Entry> entries;
    QSet<QString> seen;
    for (const QString& path : paths) {
        // Duplicates are skipped before scoring, so repeats in the input neither cost a second
        // scoring nor use up the limit.
        if (seen.contains(path)) {
            continue;
        }
        seen.insert(path);
        if (const auto s = score(path)) {
            entries.append({path, *s, path.split(QLatin1Char('/'), Qt::SkipEmptyParts).size()});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        if (a.depth != b.depth) {
            return a.depth < b.depth;
        }
        // Paths are distinct by now, so this last comparison settles every tie and the order does
        // not depend on the order of the input.
        return codePointLess(a.path, b.path);
    });
    QStringList out;
    // A limit of zero or less gives an empty list.
    for (qsizetype i = 0; i < entries.size() && i < limit; ++i) {
        out.append(entries[i].path);
    }
    return out;
}
