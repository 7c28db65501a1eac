/*
 * Each row pairs one error value with the exact sentence expected in Japanese and in English, and
 * the single test asks for both. The language is an argument of the description, not a global
 * setting, so rows do not affect each other and need no set-up or reset.
 */
#include "Models/CallWordSettings.h"
#include "Models/StoreErrors.h"
#include "Services/WebsiteIconFetcher.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The callable hides the error's type, so enums, structs and wrapped failures fit one table. The
// expected texts are UTF-8 bytes and have to be decoded with fromUtf8 before comparing.
struct ErrorText {
    std::function<QString(AppLanguage)> describe;
    const char* japanese;
    const char* english;
};

// Errors of the stores and the icon fetcher reach the settings pages as finished texts: the English
// interface must not show them in Japanese, and the Japanese one keeps its own words.
TEST(ErrorTextLanguageTest, EachErrorReadsInTheInterfaceLanguage)
{
    using Kind = WebsiteStoreError::Kind;
    const ErrorText cases[] = {
        {[](AppLanguage l) {
             return description(WebsiteStoreError{Kind::emptyName, {}}, l);
         },
         "表示名を入力してください。", "Enter a display name."},
        {[](AppLanguage l) {
             // The same kind of error inside the wider failure type must still give the specific
             // sentence, not a general one.
             return description(WebsiteStoreFailure(WebsiteStoreError{Kind::invalidURL, {}}), l);
         },
         "URLは http:// または https:// から入力してください。",
         "Enter a URL that starts with http:// or https://."},
        {[](AppLanguage l) {
             // The rule name itself contains %1. It has to come out literally: filling the text in
             // steps with arg() could take that %1 for a placeholder and put another value there.
             return description(WebsiteStoreError{Kind::duplicateRule, "docs.%1"}, l);
         },
         "「docs.%1」はすでに登録されています。既存ルールを上書きするか確認してください。",
         "“docs.%1” is already registered. Decide whether to overwrite the existing rule."},
        {[](AppLanguage l) { return description(ApplicationAliasStoreError::invalidApplication, l); },
         "対象のアプリを確認できませんでした。", "Couldn’t confirm the application."},
        {[](AppLanguage l) { return description(WebsiteIconFetchError::notFound, l); },
         "このサイトのアイコンが見つかりませんでした。「画像を選択」で設定できます。",
         "Couldn’t find an icon for this site. You can set one with “Choose Image”."},
        {[](AppLanguage l) { return description(WebsiteIconFetchError::blockedDestination, l); },
         "社内・ローカルのアドレスのため、アイコンは自動で取得しません。「画像を選択」で設定できます。",
         "Icons aren’t fetched automatically for internal or local addresses. You can set one with “Choose "
         "Image”."},
        {[](AppLanguage l) {
             return description(CallWordValidationError::simple(CallWordValidationError::Kind::tooLong), l);
         },
         "呼び出し語は24文字以内にしてください。", "Use at most 24 characters for a call word."},
    };
    // Whole sentences are compared, so a change of wording or punctuation in a text has to be made
    // here too.
    for (const ErrorText& c : cases) {
        EXPECT_EQ(c.describe(AppLanguage::japanese), QString::fromUtf8(c.japanese));
        EXPECT_EQ(c.describe(AppLanguage::english), QString::fromUtf8(c.english));
    }
}

} // namespace
