#include "Core/KanaSearchFolding.h"

#include <algorithm>

#include "Core/Graphemes.h"
#include "Core/LatinTransliteration.h"
#include "Core/TextFold.h"

#include <QVarLengthArray>

namespace {

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isSkeletonVowel(QChar c)
{
    switch (c.unicode()) {
    case u'a':
    case u'e':
    case u'i':
    case u'o':
    case u'u':
    case u'y':
        return true;
    default:
        return false;
    }
}

bool isPlainVowel(char16_t u)
{
    return u == u'a' || u == u'e' || u == u'i' || u == u'o' || u == u'u';
}

bool isLongOrPlainVowel(char16_t u)
{
    return isPlainVowel(u) || u == u'ā' || u == u'ī' || u == u'ū' || u == u'ē' || u == u'ō';
}

bool isKanaReadableScalar(char16_t u)
{
    return u < 0x80 || u == 0x3000 || KanaSearchFolding::isKanaScalar(u) || u == 0xFF0D;
}

// The transliteration marks small kana with "~": "ウィ" comes out "u~i" and "ヴァ" "vu~a". A
// "u~" that starts the text or follows a vowel or a blank is the "w" sound; any other vowel
// before "~" is dropped with it; stray marks and the syllable apostrophes go last.
QString cleanTransliteration(const QString& text)
{
    QString withW;
    withW.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'u' && i + 1 < text.size() && text[i + 1] == u'~' &&
            (i == 0 || isLongOrPlainVowel(text[i - 1].unicode()) || text[i - 1].isSpace())) {
            withW.append(u'w');
            ++i;
            continue;
        }
        withW.append(c);
    }
    QString out;
    out.reserve(withW.size());
    for (qsizetype i = 0; i < withW.size(); ++i) {
        const QChar c = withW[i];
        if (isPlainVowel(c.unicode()) && i + 1 < withW.size() && withW[i + 1] == u'~') {
            ++i;
            continue;
        }
        if (c == u'~' || c == u'\'') {
            continue;
        }
        out.append(c);
    }
    return out;
}

void appendUnique(QStringList& list, const QString& value)
{
    if (!value.isEmpty() && !list.contains(value)) {
        list.append(value);
    }
}

// Every occurrence of `from` (not empty), left to right and without overlaps, replaced by `to`,
// as QString::replace does. The spellings rewritten here are a few ASCII letters long and the
// texts short: a plain scan, without building a matcher for each rewrite.
void kanaFoldingReplaceAll(QString& text, QLatin1StringView from, QLatin1StringView to)
{
    const qsizetype length = from.size();
    const auto matchesAt = [&text, from, length](qsizetype at) {
        for (qsizetype j = 0; j < length; ++j) {
            if (text[at + j] != from[j]) {
                return false;
            }
        }
        return true;
    };
    qsizetype at = 0;
    while (at + length <= text.size() && !matchesAt(at)) {
        ++at;
    }
    if (at + length > text.size()) {
        return;
    }
    QString out;
    out.reserve(text.size() + std::max<qsizetype>(0, to.size() - length) * (text.size() / length));
    qsizetype copied = 0;
    while (at + length <= text.size()) {
        if (matchesAt(at)) {
            out.append(QStringView(text).mid(copied, at - copied));
            out.append(to);
            at += length;
            copied = at;
        } else {
            ++at;
        }
    }
    out.append(QStringView(text).mid(copied));
    text = std::move(out);
}

bool isRomajiVowel(char16_t u)
{
    return u == u'a' || u == u'i' || u == u'u' || u == u'e' || u == u'o';
}

// The consonants that start a syllable, alone or before "y".
bool isRomajiOnset(char16_t u)
{
    return QLatin1StringView("kgsztdnhbpmrwfjvl").contains(QChar(u));
}

// The consonants whose doubling marks a geminate ("tt" in "kitte").
bool isRomajiGeminate(char16_t u)
{
    return QLatin1StringView("kgsztdhbpmrfjcl").contains(QChar(u));
}

// Whether letters a to z read as romaji syllables: one or more of (an onset "sh", "ch", "ts" or
// one consonant with an optional "y", then a vowel), a syllabic "n" not before a vowel or "y", or
// the first of a doubled consonant; then at most one more letter. Which ends are reachable is
// followed from the start, so every way of cutting the text into syllables is tried.
bool readsAsRomajiSyllables(QStringView s)
{
    const qsizetype n = s.size();
    if (n == 0) {
        return false;
    }
    QVarLengthArray<bool, 64> reached(n + 1, false); // after one syllable or more
    const auto at = [s, n](qsizetype i) -> char16_t { return i < n ? s[i].unicode() : char16_t(0); };
    for (qsizetype p = 0; p < n; ++p) {
        if (p > 0 && !reached[p]) {
            continue;
        }
        const char16_t c = at(p);
        const char16_t next = at(p + 1);
        if (isRomajiVowel(c)) {
            reached[p + 1] = true;
        }
        if (((c == u's' || c == u'c') && next == u'h') || (c == u't' && next == u's')) {
            if (isRomajiVowel(at(p + 2))) {
                reached[p + 3] = true;
            }
        }
        if (isRomajiOnset(c)) {
            if (isRomajiVowel(next)) {
                reached[p + 2] = true;
            }
            if (next == u'y' && isRomajiVowel(at(p + 2))) {
                reached[p + 3] = true;
            }
        }
        if (c == u'n' && !isRomajiVowel(next) && next != u'y') {
            reached[p + 1] = true;
        }
        if (isRomajiGeminate(c) && next == c) {
            reached[p + 1] = true;
        }
    }
    return reached[n] || (n >= 2 && reached[n - 1]);
}

} // namespace

namespace KanaSearchFolding {

bool isKanaScalar(char16_t u)
{
    return (u >= 0x3040 && u <= 0x30FF) || (u >= 0xFF65 && u <= 0xFF9F);
}

bool isHiraganaLetter(char16_t u)
{
    return (u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E;
}

QString katakana(const QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && !isHiraganaLetter(text[first].unicode())) {
        ++first;
    }
    if (first == text.size()) {
        return text;
    }
    QString out = text;
    for (qsizetype i = first; i < out.size(); ++i) {
        const char16_t u = out[i].unicode();
        if (isHiraganaLetter(u)) {
            out[i] = QChar(char16_t(u + 0x60));
        }
    }
    return out;
}

std::optional<QString> latin(const QString& kana)
{
    const QString prepared = katakana(TextFold::foldWidth(kana).normalized(QString::NormalizationForm_C));
    const auto transliterated = LatinTransliteration::toLatin(prepared);
    if (!transliterated) {
        return std::nullopt;
    }
    return cleanTransliteration(transliterated->toLower());
}

QString romajiKey(const QString& text)
{
    const QString folded = TextFold::foldWidth(text).toLower();
    QString out;
    out.reserve(folded.size());
    for (const QChar c : folded) {
        if (c.isSpace() || c == u'・' || c == u'\'') {
            continue;
        }
        switch (c.unicode()) {
        case u'ー':
        case u'－':
        case u'‐':
        case u'−':
        case u'–':
        case u'—':
        case u'~':
            out.append(u'-');
            break;
        case u'l':
            out.append(u'r');
            break;
        default:
            out.append(c);
        }
    }
    static const std::pair<QLatin1StringView, QLatin1StringView> rewrites[] = {
        {QLatin1StringView("shi"), QLatin1StringView("si")},
        {QLatin1StringView("chi"), QLatin1StringView("ti")},
        {QLatin1StringView("tsu"), QLatin1StringView("tu")},
        {QLatin1StringView("fu"), QLatin1StringView("hu")},
        {QLatin1StringView("ji"), QLatin1StringView("zi")},
        {QLatin1StringView("nn"), QLatin1StringView("n")},
    };
    for (const auto& [from, to] : rewrites) {
        kanaFoldingReplaceAll(out, from, to);
    }
    return out;
}

QString consonantSkeleton(const QString& text)
{
    const QString decomposed = text.toLower().normalized(QString::NormalizationForm_D);
    QString s;
    s.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c >= u'a' && c <= u'z') {
            s.append(c);
        }
    }
    if (s.isEmpty()) {
        return s;
    }
    static const std::pair<QLatin1StringView, QLatin1StringView> rewrites[] = {
        {QLatin1StringView("tion"), QLatin1StringView("shon")},
        {QLatin1StringView("sion"), QLatin1StringView("shon")},
        {QLatin1StringView("chr"), QLatin1StringView("kr")},
        {QLatin1StringView("ph"), QLatin1StringView("f")},
        {QLatin1StringView("ck"), QLatin1StringView("k")},
        {QLatin1StringView("qu"), QLatin1StringView("kw")},
        {QLatin1StringView("q"), QLatin1StringView("k")},
        {QLatin1StringView("x"), QLatin1StringView("ks")},
        {QLatin1StringView("th"), QLatin1StringView("s")},
        {QLatin1StringView("wh"), QLatin1StringView("w")},
        {QLatin1StringView("gh"), QLatin1StringView("")},
    };
    for (const auto& [from, to] : rewrites) {
        kanaFoldingReplaceAll(s, from, to);
    }
    // An "r" only sounds before a vowel ("park" loses it, "safari" keeps it); "l" is read as "r"
    // only afterwards, so an "l" never disappears.
    QString sounded;
    sounded.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'r' && (i + 1 == s.size() || !isSkeletonVowel(s[i + 1]))) {
            continue;
        }
        sounded.append(s[i] == u'l' ? QChar(u'r') : s[i]);
    }
    kanaFoldingReplaceAll(sounded, QLatin1StringView("ch"), QLatin1StringView("C"));
    kanaFoldingReplaceAll(sounded, QLatin1StringView("sh"), QLatin1StringView("s"));
    kanaFoldingReplaceAll(sounded, QLatin1StringView("ts"), QLatin1StringView("t"));
    for (qsizetype i = 0; i < sounded.size(); ++i) {
        QChar& c = sounded[i];
        if (c == u'c') {
            const bool soft = i + 1 < sounded.size() &&
                              (sounded[i + 1] == u'e' || sounded[i + 1] == u'i' || sounded[i + 1] == u'y');
            c = soft ? u's' : u'k';
        } else if (c == u'C') {
            c = u'c';
        } else if (c == u'v') {
            c = u'b';
        } else if (c == u'z') {
            c = u's';
        }
    }
    // Consonants only; a repeat of the last kept consonant collapses even across vowels.
    QString skeleton;
    for (const QChar c : sounded) {
        if (isSkeletonVowel(c) || (!skeleton.isEmpty() && skeleton.back() == c)) {
            continue;
        }
        skeleton.append(c);
    }
    return skeleton;
}

bool isRomajiLike(const QString& text)
{
    QString s = text.toLower();
    s.remove(u'-');
    s.remove(u'\'');
    if (Graphemes::count(s) < 3) {
        return false;
    }
    // The pattern is made of the letters a to z alone: any other text (kana, kanji, digits) fails
    // it without being matched.
    if (!std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'a' && c <= u'z'; })) {
        return false;
    }
    return readsAsRomajiSyllables(s);
}

bool isKanaReadable(const QString& text)
{
    bool hasKana = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!isKanaReadableScalar(u)) {
            return false;
        }
        hasKana = hasKana || isKanaScalar(u);
    }
    return hasKana;
}

QStringList romajiReadings(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (!isKanaReadable(trimmed)) {
        return {};
    }
    const auto transcription = latin(trimmed);
    if (!transcription) {
        return {};
    }
    // Long vowels spelled three ways: with a dash as typed from the kana, doubled, and plain.
    QString dashed, doubled, plain;
    for (const QChar c : *transcription) {
        QChar vowel;
        switch (c.unicode()) {
        case u'ā':
            vowel = u'a';
            break;
        case u'ī':
            vowel = u'i';
            break;
        case u'ū':
            vowel = u'u';
            break;
        case u'ē':
            vowel = u'e';
            break;
        case u'ō':
            vowel = u'o';
            break;
        default:
            dashed.append(c);
            doubled.append(c);
            plain.append(c);
            continue;
        }
        dashed.append(vowel).append(u'-');
        doubled.append(vowel).append(vowel);
        plain.append(vowel);
    }
    QStringList keys;
    appendUnique(keys, romajiKey(dashed));
    appendUnique(keys, romajiKey(doubled));
    appendUnique(keys, romajiKey(plain));
    return keys;
}

QStringList latinSkeletons(const QString& name)
{
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        const bool letter = i < name.size() && isAsciiLetter(name[i]);
        if (letter && start < 0) {
            start = i;
        } else if (!letter && start >= 0) {
            words.append(name.mid(start, i - start));
            start = -1;
        }
    }
    if (words.isEmpty()) {
        return {};
    }
    QStringList skeletons;
    const auto keep = [&skeletons](const QString& skeleton) {
        if (Graphemes::count(skeleton) >= 2) {
            appendUnique(skeletons, skeleton);
        }
    };
    keep(consonantSkeleton(words.join(QString())));
    for (const QString& word : words) {
        keep(consonantSkeleton(word));
    }
    return skeletons;
}

} // namespace KanaSearchFolding
