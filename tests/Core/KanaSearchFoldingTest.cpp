/*
 * Checks how names and queries in kana or Latin letters are brought to common keys, so that each
 * script can find the other. KanaSearchFolding makes the keys: romaji readings for kana names and
 * consonant skeletons for Latin ones. SearchNameKeys holds the keys of a name, SearchQueryReading
 * those of a query, and score compares them, giving nothing when they share no kind of key.
 * SearchNameKeyCache keeps name keys between searches and is used from several threads at once.
 */
#include "Core/KanaSearchFolding.h"
#include "Core/LauncherQueryVariants.h"
#include "Core/SearchNameKeyCache.h"
#include "Core/SearchQueryReading.h"

#include "Support/TextLiterals.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QtConcurrent>

namespace {

TEST(KanaSearchFoldingTest, FoldsHiraganaToKatakana)
{
    EXPECT_EQ(KanaSearchFolding::katakana(u8("ひらがな")), u8("ヒラガナ"));
    EXPECT_EQ(KanaSearchFolding::katakana(u8("ABC")), u8("ABC"));
    EXPECT_EQ(KanaSearchFolding::katakana(u8("ゔ")), u8("ヴ"));
    // The iteration mark is folded too, while the long vowel mark and kanji stay as they are.
    EXPECT_EQ(KanaSearchFolding::katakana(u8("ゝらーめん漢字")), u8("ヽラーメン漢字"));
}

TEST(KanaSearchFoldingTest, TranscribesKanaToCleanLatin)
{
    // Only the long vowel mark gives a macron; a long vowel spelled out in kana keeps its letters,
    // as in toukyou.
    const std::pair<const char*, const char*> cases[] = {
        {"ラーメン", "rāmen"}, // long vowel keeps its macron for the readings
        {"きって", "kitte"},   // small tsu doubles the consonant
        {"キッテ", "kitte"},
        {"きんえん", "kinen"}, // "ん" before a vowel: the separating apostrophe goes
        {"しんいち", "shinichi"},
        {"ウィキ", "wiki"}, // "u~" at the start is the w sound
        {"ウェブ", "webu"},
        {"ヴァイオリン", "vaiorin"}, // a vowel before "~" goes with it
        {"ファイル", "fairu"},
        {"ｶﾞｲﾄﾞ", "gaido"}, // half-width kana with sound marks
        {"とうきょう", "toukyou"},
        {"ッ", "tsu"}, // stray small tsu
        {"スラック", "surakku"},
        {"カレンダー", "karendā"},
    };
    for (const auto& [kana, latin] : cases) {
        EXPECT_EQ(KanaSearchFolding::latin(u8(kana)), u8(latin)) << kana;
    }
}

TEST(KanaSearchFoldingTest, RomajiKeys)
{
    // Different spellings of one sound must meet in one key: shi and si, chi and ti, tsu and tu,
    // fu and hu, ji and zi, l and r. Case and width are folded, spaces, apostrophes and middle
    // dots go, and long marks, dashes and tildes become a hyphen. Each pair of n becomes one n in
    // a single pass, so nn gives n but nnn gives nn.
    const std::pair<const char*, const char*> cases[] = {
        {"Shinkansen", "sinkansen"}, {"konnichiwa", "konitiwa"},    {"Fuji san", "huzisan"},
        {"ra-men", "ra-men"},        {"raーmen", "ra-men"},         {"LAN", "ran"},
        {"ｔｓｕｋｉ", "tuki"},      {"o'hara・san~", "oharasan-"}, {"ra—men", "ra-men"},
        {"sannnin", "sannin"},
    };
    for (const auto& [text, key] : cases) {
        EXPECT_EQ(KanaSearchFolding::romajiKey(u8(text)), u8(key)) << text;
    }
}

TEST(KanaSearchFoldingTest, ConsonantSkeletons)
{
    // Vowels go and letters are folded by sound: l to r, v to b, z to s, ph to f, x to ks. An r
    // counts only before a vowel, so Safari keeps it while Finder and park lose it. Text without
    // letters gives an empty skeleton.
    const std::pair<const char*, const char*> cases[] = {
        {"Safari", "sfr"},    {"Slack", "srk"},  {"Chrome", "krm"}, {"Photoshop", "ftsp"},
        {"Notion", "nsn"},    {"Xcode", "kskd"}, {"Zoom", "sm"},    {"Finder", "fnd"},
        {"Calendar", "krnd"}, {"park", "pk"},    {"Mercy", "ms"},   {"Café", "kf"},
        {"123 ・", ""},       {"", ""},
    };
    for (const auto& [text, skeleton] : cases) {
        EXPECT_EQ(KanaSearchFolding::consonantSkeleton(u8(text)), u8(skeleton)) << text;
    }
}

TEST(KanaSearchFoldingTest, LatinSkeletonsOfNames)
{
    // The skeleton of the whole name comes first, then one for each word. V gives b and the final
    // l gives r, so Visual becomes bsr.
    EXPECT_EQ(KanaSearchFolding::latinSkeletons(u8("Visual Studio Code")),
              u8List({"bsrstdkd", "bsr", "std", "kd"}));
    EXPECT_EQ(KanaSearchFolding::latinSkeletons(u8("Microsoft Word")), u8List({"mkrsftwd", "mkrsft", "wd"}));
    EXPECT_EQ(KanaSearchFolding::latinSkeletons(u8("カレンダー")), QStringList());
    // Repeated words give one skeleton; runs of digits separate words.
    EXPECT_EQ(KanaSearchFolding::latinSkeletons(u8("Zoom zoom 2")), u8List({"smsm", "sm"}));
}

TEST(KanaSearchFoldingTest, RomajiLikeAndKanaReadable)
{
    for (const char* text : {"safari", "kitte", "tokyo", "ra-men", "surakku", "shinkansen"}) {
        EXPECT_TRUE(KanaSearchFolding::isRomajiLike(u8(text))) << text;
    }
    // Two sounds with no vowel between them, such as sr, break the syllables. The text ka would
    // fit the grammar but is too short, which is why the comparison with the pattern below starts
    // at three letters.
    for (const char* text : {"srack", "chrome", "abc", "ka", "", "sa fa"}) {
        EXPECT_FALSE(KanaSearchFolding::isRomajiLike(u8(text))) << text;
    }
    // Every way of cutting the text into syllables counts: the same grammar as a pattern, which
    // tries each one by backtracking, agrees on every text of three letters and on every text of
    // five built from the letters the grammar tells apart.
    const QRegularExpression syllables(QStringLiteral(
        "^(?:(?:sh|ch|ts|[kgsztdnhbpmrwfjvl]y?)?[aiueo]|n(?![aiueoy])|([kgsztdhbpmrfjcl])(?=\\1))+[a-z]?$"));
    // Counts through all texts of the given length by reading number as digits in base
    // letters.size(), lowest digit first: 26 letters and length 3 make 17576 texts, 8 letters and
    // length 5 make 32768. A mismatch leaves the lambda at once, so each call reports one failure
    // at most.
    const auto agreeOnAll = [&syllables](QLatin1StringView letters, int length) {
        int total = 1;
        for (int i = 0; i < length; ++i) {
            total *= int(letters.size());
        }
        QString text(length, QLatin1Char('a'));
        for (int number = 0; number < total; ++number) {
            for (int i = 0, rest = number; i < length; ++i, rest /= int(letters.size())) {
                text[i] = letters[rest % letters.size()];
            }
            ASSERT_EQ(KanaSearchFolding::isRomajiLike(text), syllables.match(text).hasMatch())
                << text.toStdString();
        }
    };
    agreeOnAll(QLatin1StringView("abcdefghijklmnopqrstuvwxyz"), 3);
    agreeOnAll(QLatin1StringView("anyoshtc"), 5);
    // Spaces and digits may stand beside kana; Latin letters or kanji make the name unreadable.
    EXPECT_TRUE(KanaSearchFolding::isKanaReadable(u8("カレンダー 2")));
    EXPECT_TRUE(KanaSearchFolding::isKanaReadable(u8("ｶﾚﾝﾀﾞｰ")));
    EXPECT_FALSE(KanaSearchFolding::isKanaReadable(u8("Safari")));
    EXPECT_FALSE(KanaSearchFolding::isKanaReadable(u8("東京カレンダー")));
}

TEST(KanaSearchFoldingTest, RomajiReadingsOfKanaNames)
{
    // A long vowel mark can be typed as a hyphen, as a doubled vowel or not at all, so it gives
    // three readings in that order. A name without the mark gives one.
    EXPECT_EQ(KanaSearchFolding::romajiReadings(u8("ラーメン")), u8List({"ra-men", "raamen", "ramen"}));
    EXPECT_EQ(KanaSearchFolding::romajiReadings(u8(" カレンダー ")),
              u8List({"karenda-", "karendaa", "karenda"}));
    // The readings are already in romajiKey form, hence si and not shi.
    EXPECT_EQ(KanaSearchFolding::romajiReadings(u8("しんかんせん")), u8List({"sinkansen"}));
    EXPECT_EQ(KanaSearchFolding::romajiReadings(u8("きって")), u8List({"kitte"}));
    EXPECT_EQ(KanaSearchFolding::romajiReadings(u8("ウィキペディア")), u8List({"wikipedia"}));
    EXPECT_EQ(KanaSearchFolding::romajiReadings(u8("コーヒー")), u8List({"ko-hi-", "koohii", "kohi"}));
    EXPECT_EQ(KanaSearchFolding::romajiReadings(u8("げんいん")), u8List({"genin"}));
    EXPECT_EQ(KanaSearchFolding::romajiReadings(u8("ゲーム")), u8List({"ge-mu", "geemu", "gemu"}));
    EXPECT_EQ(KanaSearchFolding::romajiReadings(u8("ヴァイオリン")), u8List({"vaiorin"}));
    EXPECT_EQ(KanaSearchFolding::romajiReadings(u8("Safari")), QStringList());
    EXPECT_EQ(KanaSearchFolding::romajiReadings(u8("東京")), QStringList());
}

TEST(SearchQueryReadingTest, ReadsQueries)
{
    // A query that reads as romaji gets both keys. One that does not, like slack, gets just the
    // romaji key, because a skeleton from it would match Latin names loosely. Kana gets just the
    // skeleton.
    const SearchQueryReading surakku(u8("surakku"));
    EXPECT_EQ(surakku.romaji, u8("surakku"));
    EXPECT_EQ(surakku.skeleton, u8("srk"));
    const SearchQueryReading slack(u8("slack"));
    EXPECT_EQ(slack.romaji, u8("srack"));
    EXPECT_EQ(slack.skeleton, std::nullopt);
    EXPECT_EQ(SearchQueryReading(u8("すらっく")).skeleton, u8("srk"));
    EXPECT_EQ(SearchQueryReading(u8("すらっく")).romaji, std::nullopt);
    // One character is too little to search by, and kana mixed with Latin letters, or kanji, has
    // no reading here.
    EXPECT_TRUE(SearchQueryReading(u8("す")).isEmpty());
    EXPECT_TRUE(SearchQueryReading(u8("s")).isEmpty());
    EXPECT_TRUE(SearchQueryReading(u8("すらっくapp")).isEmpty());
    EXPECT_TRUE(SearchQueryReading(u8("東京")).isEmpty());
}

TEST(SearchQueryReadingTest, ScoresAgainstNameKeys)
{
    const auto slack = SearchNameKeys::forName(u8("Slack"));
    // Both queries reduce to srk, the skeleton of the name, and equal skeletons score 560. The
    // query slack has no skeleton to compare, and the name has no kana reading.
    EXPECT_EQ(SearchQueryReading(u8("surakku")).score(slack), 560);
    EXPECT_EQ(SearchQueryReading(u8("すらっく")).score(slack), 560);
    EXPECT_EQ(SearchQueryReading(u8("slack")).score(slack), std::nullopt);

    const auto ramen = SearchNameKeys::forName(u8("ラーメン"));
    // All four spellings lead to one of the three readings of the name, and a full match scores
    // 900.
    for (const char* query : {"ramen", "raamen", "ra-men", "raーmen"}) {
        EXPECT_EQ(SearchQueryReading(u8(query)).score(ramen), 900) << query;
    }
    // The start of a reading scores less than the whole of it.
    EXPECT_DOUBLE_EQ(*SearchQueryReading(u8("ram")).score(ramen), 699.6);

    // A default-constructed reading lets the skeleton be tested alone. The start sf is one letter
    // short of sfr and scores 439, while bs is six letters short of bsrstdkd and scores nothing.
    SearchQueryReading sf;
    sf.skeleton = u8("sf");
    EXPECT_EQ(sf.score(SearchNameKeys{{}, {u8("sfr")}}), 439);
    SearchQueryReading bs;
    bs.skeleton = u8("bs");
    const auto code = SearchNameKeys::forName(u8("Visual Studio Code"));
    EXPECT_EQ(bs.score(SearchNameKeys{{}, {u8("bsrstdkd")}}), std::nullopt);
    SearchQueryReading bsr;
    bsr.skeleton = u8("bsr");
    // Equal to the skeleton of the first word, so it scores like a match of the whole name.
    EXPECT_EQ(bsr.score(code), 560);
}

TEST(LauncherQueryVariantsTest, RomanizesKanaQueries)
{
    // Long vowels lose their macron here, so the variant can be searched as plain Latin text.
    // Unlike SearchQueryReading, a query that mixes kana with Latin words is accepted; one without
    // kana, or with an ideographic space inside, gives no variant.
    EXPECT_EQ(LauncherQueryVariants::romanizedKanaQuery(u8("さふぁり")), u8("safari"));
    EXPECT_EQ(LauncherQueryVariants::romanizedKanaQuery(u8(" らーめん ")), u8("ramen"));
    EXPECT_EQ(LauncherQueryVariants::romanizedKanaQuery(u8("すらっく app")), u8("surakku app"));
    EXPECT_EQ(LauncherQueryVariants::romanizedKanaQuery(u8("safari")), std::nullopt);
    EXPECT_EQ(LauncherQueryVariants::romanizedKanaQuery(u8("ら　めん")), std::nullopt);
    EXPECT_EQ(LauncherQueryVariants::romanizedKanaQuery(u8("東京")), std::nullopt);
    EXPECT_EQ(LauncherQueryVariants::romanizedKanaQuery(u8("  ")), std::nullopt);
}

TEST(SearchNameKeyCacheTest, MemoisesAndStartsOverPastTheBound)
{
    SearchNameKeyCache cache;
    EXPECT_EQ(cache.value(u8("Slack")), SearchNameKeys::forName(u8("Slack")));
    EXPECT_EQ(cache.size(), 1);
    // Adds 2000 new names to the one already held.
    for (int i = 1; i < 2001; ++i) {
        cache.value(QStringLiteral("site %1").arg(i));
    }
    EXPECT_EQ(cache.size(), 2001); // the 2001st name still joins
    cache.value(u8("Slack"));      // a hit changes nothing
    EXPECT_EQ(cache.size(), 2001);
    cache.value(u8("one more"));
    // The new name found the cache past its bound: all older entries were dropped and this one was
    // stored alone.
    EXPECT_EQ(cache.size(), 1);
}

TEST(SearchNameKeyCacheTest, OneSharedCache)
{
    // Equal addresses show that callers share one object and do not each get a copy.
    EXPECT_EQ(&SearchNameKeys::cache(), &SearchNameKeys::cache());
    EXPECT_EQ(SearchNameKeys::cache().value(u8("すらっく")), SearchNameKeys::forName(u8("すらっく")));
}

TEST(SearchNameKeyCacheTest, ServesManyThreads)
{
    SearchNameKeyCache cache;
    QList<QString> names;
    // Even numbers give five Latin names and odd ones five kana names, so 200 requests repeat 10
    // names and threads often ask for the same one.
    for (int i = 0; i < 200; ++i) {
        names.append(i % 2 ? QStringLiteral("カレンダー%1").arg(i % 10)
                           : QStringLiteral("Slack %1").arg(i % 10));
    }
    // blockingMapped waits for the thread pool and keeps the input order, so keys[i] belongs to
    // names[i]. The cache is captured by reference, which makes all threads work on one object.
    const QList<SearchNameKeys> keys =
        QtConcurrent::blockingMapped(names, [&cache](const QString& name) { return cache.value(name); });
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(keys[i], SearchNameKeys::forName(names[i]));
    }
    // Repeated or simultaneous requests for a name must leave a single entry.
    EXPECT_EQ(cache.size(), 10);
}

} // namespace
