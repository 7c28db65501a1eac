#include "Core/SensitiveTextPolicy.h"

#include <gtest/gtest.h>

namespace {

TEST(SensitiveTextPolicyTest, JudgesKeywordsAndTokens)
{
    const QString token31(31, 'a');
    const QString token32 = QString(31, 'a') + "9";
    struct Case {
        QString text;
        bool sensitive;
    } cases[] = {
        {"", false},
        {"PASSWORD: hunter2", true},
        {"my Password=abc", true},
        {"my password is long", false},
        {"APIキーを入れる", false},
        {"set API_KEY now", true},
        {"the Api Key", true},
        {"アクセス access_token", true},
        {"begin private key", true},
        {"パスワードを変える", true},
        {"秘密鍵", true},
        {token31, false},
        {token32, true},
        {"this is a plain sentence with many words", true},
        {"this is a plain sentence with many words.", false},
        {"this is a plain sentence with many wordsé", false},
        {QString(16, 'a') + "\t" + QString(16, 'b'), false},
        {QString(16, 'a') + "\n" + QString(16, 'b'), false},
        {QString(16, 'a') + u"\u3000"_qs + QString(16, 'b'), false},
        {QString(16, 'a') + " " + QString(16, 'b'), true},
        {token32 + "\n", false},
        {"https://example.com/some/long/path/value", false},
        {"c2VjcmV0LXNlY3JldC1zZWNyZXQtc2VjcmV0LQ==", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SensitiveTextPolicy::shouldExclude(c.text), c.sensitive) << c.text.toStdString();
    }
}

} // namespace
