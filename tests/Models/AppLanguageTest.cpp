#include "Models/AppLanguage.h"
#include "Models/LocalizedViewText.h"

#include <gtest/gtest.h>

namespace {

struct Lookup {
    const char* text;
    const char* english;
};

TEST(AppLanguageTest, EnglishLooksUpWholeTextsOnly)
{
    const Lookup cases[] = {
        {"設定", "Settings"},
        {"後で", "Later"},
        {"あとで", "Later"},
        {"設定…", "Settings…"},
        {"アプリ、ファイル、または指示を入力…", "Search apps, files, or type an action…"},
        {"未設定", "Not Set"},
        {"設定 ", "設定 "},          // trailing space: not a key
        {"ｾｯﾃｲ", "ｾｯﾃｲ"},            // half-width variant: not a key
        {"見つからない", "見つからない"}, // not in the table: stays Japanese
        {"", ""},
    };
    const AppLanguage english = AppLanguage::english;
    for (const auto& c : cases) {
        EXPECT_EQ(english.localized(QString::fromUtf8(c.text)), QString::fromUtf8(c.english)) << c.text;
        EXPECT_EQ(AppLanguage(AppLanguage::japanese).localized(QString::fromUtf8(c.text)), QString::fromUtf8(c.text));
    }
}

TEST(AppLanguageTest, TextsDifferingOnlyInNormalizationFormAreEqualKeys)
{
    // "ダウンロード" with the voiced mark written as a separate combining character.
    const QString decomposed = QStringLiteral("ダウンロード").normalized(QString::NormalizationForm_D);
    ASSERT_NE(decomposed, QStringLiteral("ダウンロード"));
    EXPECT_EQ(AppLanguage(AppLanguage::english).localized(decomposed), "Download");
}

TEST(AppLanguageTest, TableHasEveryEntryOnceAndRawValuesAreExact)
{
    EXPECT_EQ(AppLanguage::englishStringCount(), 88);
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

} // namespace
