#include "Core/WebAddressRule.h"

#include <gtest/gtest.h>

namespace {

// Where a browser finds the user information and the host of an address: the cases where QUrl
// and a browser part ways, and the "@"s that are no user's.
TEST(WebAddressRuleTest, ReadsAnAddressAsABrowserDoes)
{
    const struct {
        const char* address;
        std::optional<const char*> userInfo;
        const char* host;
    } cases[] = {
        {"https://wiki.example/a@b?c=d@e#f@g", std::nullopt, "wiki.example"},
        {"https:user:secret@wiki.example/", "user:secret", "wiki.example"},
        {"HTTP:\\\\\\/user@wiki.example:8080/", "user", "wiki.example"},
        {"https://a@b@wiki.example/", "a@b", "wiki.example"},
        {"https://@wiki.example/", "", "wiki.example"},
        {"\t https://us\ter@wiki.\nexample/ \r\n", "user", "wiki.example"},
        // Any white space around, as the fields trim it before they store the address.
        {"\u3000https://user:secret@wiki.example/", "user:secret", "wiki.example"},
        {"\u00A0\u2003https:user@wiki.example/\u3000\u205F", "user", "wiki.example"},
        {"https:\\\\wiki.example\\@x/", std::nullopt, "wiki.example"}, // "\" ends the host
        {"https://[::1]:443/", std::nullopt, "[::1]"},
        {"ws:user@wiki.example", "user", "wiki.example"},
        {"foo://user@wiki.example/", "user", "wiki.example"}, // "//" gives any scheme a host
        {"mailto:user@wiki.example", std::nullopt, ""},       // without it, none
        {"foo:\\\\user@wiki.example/", std::nullopt, ""},     // and "\" is no "/" there
        {"wiki.example/user@x", std::nullopt, ""},            // no scheme
    };
    for (const auto& c : cases) {
        const WebAddressRule::Reading reading = WebAddressRule::read(QString::fromUtf8(c.address));
        const std::optional<QString> expected =
            c.userInfo ? std::optional(QString::fromUtf8(*c.userInfo)) : std::nullopt;
        EXPECT_EQ(reading.userInfo(), expected) << c.address;
        EXPECT_EQ(reading.host(), QString::fromUtf8(c.host)) << c.address;
        EXPECT_EQ(WebAddressRule::carriesCredentials(QString::fromUtf8(c.address)), c.userInfo.has_value())
            << c.address;
    }
    EXPECT_EQ(WebAddressRule::withWebScheme("wiki.example/start"), "https://wiki.example/start");
    EXPECT_EQ(WebAddressRule::withWebScheme("localhost:8080"), "https://localhost:8080");
    EXPECT_EQ(WebAddressRule::withWebScheme("Https:user@wiki.example"), "Https:user@wiki.example");
}

// An address still being typed may already hold a password before its "@host" comes: any ":"
// in its authority that begins no port is taken for one. Ports, finished or not, and an IPv6
// literal's colons are not.
TEST(WebAddressRuleTest, AnAddressBeingTypedMayCarryAPasswordBeforeItsHost)
{
    const struct {
        QString address;
        bool mayCarry;
    } cases[] = {
        {"https://user:secret", true},
        {"https://user:se", true},
        {"http://a:b@", true},
        {"https://user:secret/start", true},
        {"HTTPS:\\user:secret", true},
        {"https:user:s", true},
        {"https://user:8080x", true},
        {"ftp://user:p", true},
        {"foo://user:p", true},
        {"see https://user:secret then", true},
        {u"\u200Bhttps://user:secret"_qs, true},
        {u"ht\u200Btps://user:secret"_qs, true},
        {"https://[user:secret", true},
        {"https://[::1]:pw", true},
        {"https://host:8080:x", true},
        {"https://user:secret:42", true}, // the port is what follows the first ":"
        {"https://example.com:8080/x", false},
        {"https://host:", false},
        {"https://user:", false},
        {"https://host:443", false},
        {"https://", false},
        {"https:", false},
        {"https://example.com/a:b?c=d:e#f:g", false},
        {"https://[::1]:443/", false},
        {"https://[fe80::1%25eth0", false},
        {"https://[2001:db8::1", false},
        {"https://wiki.example/wiki/File:Photo.jpg", false},
        {"mailto:user:secret", false}, // no authority without "//"
        {"localhost:8080", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebAddressRule::mayCarryCredentials(c.address), c.mayCarry) << c.address.toStdString();
        if (WebAddressRule::carriesCredentials(c.address)) {
            EXPECT_TRUE(c.mayCarry) << "a finished one is one too: " << c.address.toStdString();
        }
    }
}

// While an address is typed, one label and a port with nothing after them may be a user and a
// password of digits whose "@host" comes next; a domain, localhost, an IP literal or a path after
// the port make it a host. An address without a scheme is judged as the fields take it.
TEST(WebAddressRuleTest, AnAddressBeingTypedMayBeAUserAndAPasswordOfDigits)
{
    const struct {
        QString address;
        bool mayCarry;
    } cases[] = {
        {"https://alice:4821", true},
        {"https://alice:4", true},
        {"HTTPS://Alice:4821", true},
        {"https://user:123456", true},
        {"https://user:pa:42", true},
        {"https://:42", true},
        {"https://alice:4821@intranet.example/", true},
        {u"\u200Bhttps://alice:4821"_qs, true},
        {"user:1", true},
        {"user:secret@host/x", true},
        {"user:s", true},
        {"https://example.com:8080/x", false},
        {"https://example.com:8080", false},
        {"http://localhost:3000/", false},
        {"http://localhost:3000", false},
        {"localhost:3000", false},
        {"https://[::1]:443/", false},
        {"https://[::1]:443", false},
        {"https://192.168.1.10:8080", false},
        {"https://intranet:8080/", false},
        {"https://intranet:8080?q=1", false},
        {"https://alice:", false},
        {"https://alice", false},
        {"user:", false},
        {"https://wiki.example/wiki/File:1", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebAddressRule::mayCarryCredentialsBeingTyped(c.address), c.mayCarry)
            << c.address.toStdString();
        if (WebAddressRule::mayCarryCredentials(c.address)) {
            EXPECT_TRUE(c.mayCarry) << "the wider judgement holds the narrower: " << c.address.toStdString();
        }
    }
}

// A free text loses the user and password of every address in it and nothing else; what is left
// is never judged to hold one, whatever hid it.
TEST(WebAddressRuleTest, TakesTheUserAndPasswordOutOfEveryAddressInAText)
{
    const struct {
        QString text;
        QString left;
    } cases[] = {
        {"https://user:secret@wiki.example/start", "https://wiki.example/start"},
        {u"\u200Bhttps://user:secret@wiki.example/"_qs, u"\u200Bhttps://wiki.example/"_qs},
        {"open https:user:secret@wiki.example and HTTP://@other.example/x",
         "open https:wiki.example and HTTP://other.example/x"},
        {"https://a@b@wiki.example/", "https://wiki.example/"},
        {u"https://user:secret\u2028@wiki.example/"_qs, "https://wiki.example/"},
        {"https:\\\\user:secret@wiki.example/", "https:\\\\wiki.example/"},
        {"ssh://git:secret@host.example/repo", "ssh://host.example/repo"},
        // No address's user: kept as it is.
        {"mail a@b.example or see https://wiki.example/@team?x=a@b",
         "mail a@b.example or see https://wiki.example/@team?x=a@b"},
        {"mailto:me@example.com", "mailto:me@example.com"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebAddressRule::withoutUserInfo(c.text), c.left) << c.text.toStdString();
    }
    for (const QString& hidden :
         {u"ht\ttps:user:secret@wiki.example"_qs, u"ht\u200Btps://user:secret@wiki.example"_qs,
          u"h\nttps:\n//user:secret@wiki.example"_qs,
          "http:x:http:x:https://user:secret@wiki.example" + QString(5000, 'x')}) {
        const QString left = WebAddressRule::withoutUserInfo(hidden);
        EXPECT_FALSE(WebAddressRule::mentionsAddressWithCredentials(left)) << left.toStdString();
        EXPECT_FALSE(left.contains("secret")) << left.toStdString();
    }
}

} // namespace
