/*
 * Checks the text lookups behind the Japanese and English interface. Three are kept apart:
 * localized() translates a whole Japanese text, LocalizedViewText::resolve() looks up a view key,
 * and AppLanguage::text() fills a UiText entry with arguments. The first two hand their input back
 * when they have no entry for it, so a gap shows as Japanese text and not as an error. The UiText
 * table is checked separately for gaps and repeated keys.
 */
#include "Models/AppLanguage.h"
#include "Models/InterfaceText.h"
#include "Models/LocalizedViewText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Lookup {
    const char* text;
    const char* english;
};

// The input has to equal a key as a whole: nothing is trimmed and no part of it is translated. "設定
// " with a trailing space comes back as it went in, although "設定" is a key.
TEST(AppLanguageTest, EnglishLooksUpWholeTextsOnly)
{
    const Lookup cases[] = {
        {"設定", "Settings"},
        {"後で", "Later"},
        {"あとで", "Later"},
        {"設定…", "Settings…"},
        {"アプリ、ファイル、または指示を入力…", "Search apps, files, or type an action…"},
        {"未設定", "Not Set"},
        {"設定 ", "設定 "},               // trailing space: not a key
        {"ｾｯﾃｲ", "ｾｯﾃｲ"},                 // half-width variant: not a key
        {"見つからない", "見つからない"}, // not in the table: stays Japanese
        {"", ""},
    };
    const AppLanguage english = AppLanguage::english;
    for (const auto& c : cases) {
        EXPECT_EQ(english.localized(QString::fromUtf8(c.text)), QString::fromUtf8(c.english)) << c.text;
        // The keys are themselves the Japanese texts, so Japanese returns each input unchanged,
        // key or not.
        EXPECT_EQ(AppLanguage(AppLanguage::japanese).localized(QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.text));
    }
}

TEST(AppLanguageTest, TextsDifferingOnlyInNormalizationFormAreEqualKeys)
{
    // "ダウンロード" with the voiced mark written as a separate combining character.
    const QString decomposed = QStringLiteral("ダウンロード").normalized(QString::NormalizationForm_D);
    // Guards the test itself. ダ and ド each split into a letter and a mark, so 6 code units become
    // 8 and a plain QString comparison sees two different texts. Were they equal here, the next
    // check would prove nothing.
    ASSERT_NE(decomposed, QStringLiteral("ダウンロード"));
    EXPECT_EQ(AppLanguage(AppLanguage::english).localized(decomposed), "Download");
}

TEST(AppLanguageTest, TableHasEveryEntryOnceAndRawValuesAreExact)
{
    // Adding or removing a table entry means changing this number too.
    EXPECT_EQ(AppLanguage::englishStringCount(), 89);
    EXPECT_EQ(AppLanguage::fromRaw("en"), AppLanguage::english);
    EXPECT_EQ(AppLanguage::fromRaw("ja"), AppLanguage::japanese);
    EXPECT_EQ(AppLanguage::fromRaw("EN"), std::nullopt);
    EXPECT_EQ(AppLanguage(AppLanguage::english).rawValue(), "en");
    const auto all = AppLanguage::allCases();
    EXPECT_EQ(all[0], AppLanguage::japanese);
    EXPECT_EQ(all[1], AppLanguage::english);
}

TEST(LocalizedViewTextTest, KeysWithoutAnEntryShowAsWritten)
{
    const QString key = QStringLiteral("保存しました");
    EXPECT_EQ(LocalizedViewText::resolve(key, AppLanguage::english), key);
    EXPECT_EQ(LocalizedViewText::resolve(key, AppLanguage::japanese), key);
}

TEST(LocalizedViewTextTest, ViewKeysAndWholeTextsAreSeparateLookups)
{
    EXPECT_EQ(LocalizedViewText::resolve("その他の操作", AppLanguage::english), "More actions");
    EXPECT_EQ(LocalizedViewText::resolve("設定", AppLanguage::english), "設定");
    EXPECT_EQ(AppLanguage(AppLanguage::english).localized("その他の操作"), "その他の操作");
    // A text looked up by key only is found by neither.
    EXPECT_EQ(AppLanguage(AppLanguage::english).localized("最近使った項目"), "最近使った項目");
}

TEST(InterfaceTextTest, EveryKeyHasExactlyOneEntry)
{
    QList<UiText> keys = InterfaceText::tableKeys();
    std::sort(keys.begin(), keys.end());
    // After sorting, the key at position i must have the value i. A table holding 0, 1, 1, 3 fails
    // at i = 2, where 1 is found, and one holding 0, 2 fails at i = 1.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(int(keys.at(i)), i) << "key missing or given twice";
    }
}

struct Filled {
    UiText key;
    AppLanguage language;
    QStringList arguments;
    const char* expected;
};

// Arguments must be inserted in one pass. If the filled text were scanned again, the %1 inside
// "command+%1" would count as a slot and turn into 3.
TEST(InterfaceTextTest, ArgumentsGoWhereEachLanguagePutsThemAndAreNeverReadAgain)
{
    const AppLanguage ja = AppLanguage::japanese;
    const AppLanguage en = AppLanguage::english;
    const Filled cases[] = {
        {UiText::quitRowTitle, ja, {"Firefox"}, "Firefoxを終了"},
        {UiText::quitRowTitle, en, {"Firefox"}, "Quit Firefox"},
        // A name that looks like a placeholder is inserted as it is.
        {UiText::quitRowTitle, en, {"%2 at 100%"}, "Quit %2 at 100%"},
        {UiText::blockedShortcut,
         ja,
         {"3", "command+%1"},
         "手順3の「command+%1」は、アプリの切り替えやシステムの操作につながるキーです。"},
        {UiText::blockedShortcut,
         en,
         {"3", "command+%1"},
         "Step 3 presses command+%1, which can switch apps or control the system."},
        // English names no desktop shortcut in the message and leaves the second argument out.
        {UiText::hotKeyClashMessage, en, {"⌘ Space", "Spotlight検索を表示"}, "⌘ Space is also used by macOS"},
        {UiText::hotKeyClashMessage,
         ja,
         {"⌘ Space", "Spotlight検索を表示"},
         "⌘ Space は macOS の「Spotlight検索を表示」と同じキーです"},
        // Given in one form only: the same in both languages.
        {UiText::viewHintReveal, en, {}, "⌘↩ Finder"},
        {UiText::summaryAllDone, en, {}, "Quorlin側の全操作を完了しました"},
    };
    for (const Filled& c : cases) {
        EXPECT_EQ(c.language.text(c.key, c.arguments), QString::fromUtf8(c.expected));
    }
}

} // namespace
