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

// An address with a password in it, wherever it stands in the text, is kept out of every file:
// found as an address is read, from any scheme on, up to the white space that ends it. A user name
// alone is no secret.
TEST(SensitiveTextPolicyTest, AnAddressWithAPasswordAnywhereInTheTextIsSecretAUserNameIsNot)
{
    const struct {
        QString text;
        bool sensitive;
    } cases[] = {
        {"workflow P | pr | https:user:secret@host/?q={query}", true},
        {"workflow P|pr|https:user:secret@host/?q={query}", true},
        {"open https://user:secret@wiki.example/start now", true},
        {"HTTPS://USER:SECRET@WIKI.EXAMPLE", true},
        {"q=http:\\\\:secret@wiki.example", true},
        {u"メモ\u3000https:user:secret@wiki.example"_qs, true},
        {"https://us\ter:secret@wiki.example/", true}, // a browser drops the tab
        {"ftp://user:secret@files.example/a", true},
        {"foo://user:pw@wiki.example/", true}, // "//" gives any scheme a user
        {"see https://alice@example.com/x", false},
        {"HTTPS://USER@WIKI.EXAMPLE", false},
        {u"「https://@wiki.example/」を開く"_qs, false},
        {"https://alice@wiki.example:8080/a:b", false}, // a port and a path are no password
        {"https://alice@wiki.example/ then https://bob:pw@wiki.example/", true},
        {"https://wiki.example/a@b?c=d@e#f@g", false},
        {"https://wiki.example/ mail me@wiki.example", false},
        {"https:\\\\wiki.example\\@x", false},
        {"mailto:user:pw@wiki.example", false},
        {"user:secret@wiki.example", false}, // no scheme: no address
        {"xhttps:user@wiki.example", false},
        {"write to team@wiki.example", false},
        {QString(50'000, QChar(u'a')) + "https:" + QString(50'000, QChar(u'b')), false},
        {QStringLiteral("https:").repeated(16'000) + "@", true},
        {"https://@" + QStringLiteral("https:").repeated(16'000), false},
        {QStringLiteral("a:").repeated(50'000), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SensitiveTextPolicy::shouldExclude(c.text), c.sensitive) << c.text.left(80).toStdString();
    }
}

} // namespace
