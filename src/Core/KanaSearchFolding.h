#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How kana, romaji and Latin names meet: hiragana folded to katakana (part of every search key),
// kana transcribed to Latin, a normalised romaji key, and a consonant skeleton that approximates
// an English name written in Japanese and typed back in romaji ("surakku" meets "Slack").
namespace KanaSearchFolding {

// Hiragana letters and iteration marks become katakana; everything else stays.
QString katakana(const QString& text);
// Width-folded, katakana, transliterated, lower-cased, with the "~" of small kana cleaned up
// ("ウィ" reads "wi", "ヴァ" reads "va"). Absent when the transliteration fails.
std::optional<QString> latin(const QString& kana);
// Case- and width-folded, without blanks, "・" and "'", dashes unified to "-", "l" as "r", and
// the common spelling variants reduced to one ("shi" → "si", "nn" → "n", ...).
QString romajiKey(const QString& text);
// Consonants only, as they sound ("Photoshop" → "ftsp", "Notion" → "nsn"); may be empty.
QString consonantSkeleton(const QString& text);
// True for text that reads as a run of romaji syllables ("kitte", "ra-men"), three letters or more.
bool isRomajiLike(const QString& text);
// True for text with some kana and nothing but kana, ASCII and blanks.
bool isKanaReadable(const QString& text);
// Romaji keys of a kana name; a long vowel gives three spellings ("ra-men", "raamen", "ramen").
QStringList romajiReadings(const QString& name);
// Skeletons of a name's Latin words: all words joined, then each word; two letters or more.
QStringList latinSkeletons(const QString& name);

// The character classes the readings are built on (all lie in the Basic Multilingual Plane).
bool isKanaScalar(char16_t u);
bool isHiraganaLetter(char16_t u);

} // namespace KanaSearchFolding
