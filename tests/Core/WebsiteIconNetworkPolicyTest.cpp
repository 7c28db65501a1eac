#include "Core/WebsiteIconNetworkPolicy.h"

#include <gtest/gtest.h>

namespace {

using namespace WebsiteIconNetworkPolicy;
using R = Rejection;

struct UrlCase {
    const char* url;
    std::optional<Rejection> expected;
};

TEST(WebsiteIconNetworkPolicyTest, RefusesEveryUnsafeAddress)
{
    const UrlCase cases[] = {
        {"ftp://example.com/", R::unsupportedScheme},
        {"example.com", R::unsupportedScheme},
        {"HTTP://EXAMPLE.COM/", std::nullopt},
        {"http://user@example.com/", R::credentials},
        {"http://:secret@example.com/", R::credentials},
        {"http://user:pw@localhost:8080/", R::credentials}, // before host and port
        {"https://example.com:8443/", R::nonDefaultPort},
        {"http://example.com:443/", std::nullopt},
        {"https://example.com:80/", std::nullopt},
        {"http://.../", R::missingHost},
        {"http://intranet/", R::localHostName},
        {"http://localhost/", R::localHostName},
        {"http://printer.local./", R::localHostName},
        {"http://home.arpa/", R::localHostName},
        {"http://nas.corp/", R::localHostName},
        {"http://my.home.arpa/", R::localHostName},
        {"http://myhome.arpa/", std::nullopt},
        {"http://example.com./", std::nullopt},
        {"http://127.0.0.1/", R::nonPublicAddress},
        {"http://0x7f.1/", R::nonPublicAddress},
        {"http://0177.0.0.1/", R::nonPublicAddress},
        {"http://127.1/", R::nonPublicAddress},
        {"http://2130706433/", R::nonPublicAddress},
        {"http://0x7f000001/", R::nonPublicAddress},
        {"http://127.0.0.1./", R::nonPublicAddress},
        {"http://1.2.3.4.5/", std::nullopt},           // not a literal: left to the lookup
        {"http://0000000000001/", R::localHostName},   // 13 characters: no number, a name without dots
        {"http://000000000001/", R::nonPublicAddress}, // 12: octal 1, that is 0.0.0.1
        {"http://0x0000000007f.1/", std::nullopt},     // a part over 12 characters: a name with a dot
        {"http://user@0000000000001:8443/", R::credentials},
        {"https://0000000000001:443/", R::localHostName},
        {"http://%6c%6fcalhost/", R::localHostName},
        {"http://[::1]/", R::nonPublicAddress},
        {"http://[::ffff:127.0.0.1]/", R::nonPublicAddress},
        {"http://[fe80::1%25en0]/", R::nonPublicAddress},
        {"http://[2001:4860::1]/", std::nullopt},
        {"http://8.8.8.8/", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString address = QString::fromUtf8(c.url);
        EXPECT_EQ(rejection(address), c.expected) << c.url;
    }
    // Resolved against an address as written, the host stays as written: the reference's own when
    // it names one, else the base's.
    const struct {
        const char* base;
        const char* reference;
        const char* resolved;
    } references[] = {
        {"https://example.com/a/", "../i.png?x=1", "https://example.com/i.png?x=1"},
        {"http://0000000000001/a/", "b.png", "http://0000000000001/a/b.png"},
        {"https://example.com/a/", "//0000134744072/i.png", "https://0000134744072/i.png"},
        {"https://example.com/", "http://u@0000134744072:80/p#f", "http://u@0000134744072:80/p#f"},
        {"http://0000134744072/", "https://example.com/i.png", "https://example.com/i.png"},
    };
    for (const auto& r : references) {
        EXPECT_EQ(resolvedAddress(QString::fromLatin1(r.base), QString::fromLatin1(r.reference)),
                  QString::fromLatin1(r.resolved))
            << r.base << " + " << r.reference;
    }
    EXPECT_EQ(rejection(resolvedAddress("https://example.com/", "//0000134744072/")), R::localHostName);
}

struct HostCase {
    const char* host;
    bool isPublic;
};

TEST(WebsiteIconNetworkPolicyTest, PublicAddressSpaceTable)
{
    const HostCase cases[] = {
        {"0.1.2.3", false},
        {"10.0.0.5", false},
        {"100.63.255.255", true},
        {"100.64.0.0", false},
        {"100.127.255.255", false},
        {"100.128.0.0", true},
        {"127.0.0.1", false},
        {"169.254.1.1", false},
        {"172.15.0.1", true},
        {"172.16.0.1", false},
        {"172.31.255.255", false},
        {"172.32.0.1", true},
        {"192.0.0.1", false},
        {"192.0.1.1", true},
        {"192.0.2.1", false},
        {"192.168.1.1", false},
        {"198.18.0.1", false},
        {"198.19.255.1", false},
        {"198.51.100.7", false},
        {"203.0.113.9", false},
        {"223.255.255.255", true},
        {"224.0.0.1", false},
        {"255.255.255.255", false},
        {"8.8.8.8", true},
        {"::1", false},
        {"::", false},
        {"::ffff:127.0.0.1", false},
        {"::ffff:8.8.8.8", true},
        {"64:ff9b::7f00:1", false},
        {"64:ff9b::808:808", true},
        {"2002:c0a8:101::", false},
        {"2002:808:808::", true},
        {"2001:db8::1", false},
        {"2001:0:4136:e378::", false},
        {"2001:4860::1", true},
        {"fc00::1", false},
        {"fe80::1", false},
        {"ff02::1", false},
        {"100::1", false},
        {"::7f00:1", false},
        {"2001:4860::1%x", false},
    };
    for (const auto& c : cases) {
        const QString host = QString::fromLatin1(c.host);
        const auto address = addressLiteral(host);
        ASSERT_TRUE(address) << c.host;
        EXPECT_EQ(isPublic(*address), c.isPublic) << c.host;
    }
}

TEST(WebsiteIconNetworkPolicyTest, ReadsEveryClassicIPv4Form)
{
    const std::pair<const char*, const char*> readable[] = {
        {"127.0.0.1", "127.0.0.1"}, {"0x7f.1", "127.0.0.1"},      {"0177.0.0.1", "127.0.0.1"},
        {"127.1", "127.0.0.1"},     {"2130706433", "127.0.0.1"},  {"0x7f000001", "127.0.0.1"},
        {"0x.0x.0x.0x", "0.0.0.0"}, {"1.2.65535", "1.2.255.255"}, {"1.16777215", "1.255.255.255"},
        {"+1.2.3.4", "1.2.3.4"},    {"-0.0.0.1", "0.0.0.1"},      {"4294967295", "255.255.255.255"},
    };
    for (const auto& [text, expected] : readable) {
        const auto address = parseIPv4(QString::fromLatin1(text));
        ASSERT_TRUE(address) << text;
        EXPECT_EQ(address->description(), QString::fromLatin1(expected)) << text;
    }
    for (const char* text : {"1.2.3.4.5", "1..2", "08", "256.0.0.1", "1.2.65536", "1.16777216", "4294967296",
                             "0000000000001", "-1.0.0.0", "1.2.3.x", "", "１.2.3.4", "0xg"}) {
        EXPECT_FALSE(parseIPv4(QString::fromUtf8(text))) << text;
    }
}

// A host written in other scripts is judged, looked up and carried in its ASCII form, so a name
// and its ASCII spelling are one host, and a full-width "ｌｏｃａｌｈｏｓｔ" is localhost.
TEST(WebsiteIconNetworkPolicyTest, HostsInOtherScriptsAreJudgedInTheirAsciiForm)
{
    const struct {
        const char* address;
        const char* host;
        std::optional<Rejection> expected;
    } cases[] = {
        {"http://日本語.jp/", "xn--wgv71a119e.jp", std::nullopt},
        {"http://xn--wgv71a119e.jp/", "xn--wgv71a119e.jp", std::nullopt},
        {"http://%E6%97%A5%E6%9C%AC%E8%AA%9E.JP/", "xn--wgv71a119e.jp", std::nullopt},
        {"http://user@日本語.jp/", "xn--wgv71a119e.jp", R::credentials},
        {"http://日本語.local/", "xn--wgv71a119e.local", R::localHostName},
        {"http://ｌｏｃａｌｈｏｓｔ/", "localhost", R::localHostName},
        {"http://１２７.０.０.１/", "127.0.0.1", R::nonPublicAddress},
    };
    for (const auto& c : cases) {
        const QString address = QString::fromUtf8(c.address);
        EXPECT_EQ(writtenHost(address), QString::fromLatin1(c.host)) << c.address;
        EXPECT_EQ(rejection(address), c.expected) << c.address;
    }
    EXPECT_EQ(resolvedAddress(QStringLiteral("https://日本語.jp/a/"), QStringLiteral("b.png")),
              QStringLiteral("https://xn--wgv71a119e.jp/a/b.png"));
}

TEST(WebsiteIconNetworkPolicyTest, TextFormsAndNormalisation)
{
    EXPECT_EQ(parseIPv6(QStringLiteral("::1"))->description(), QStringLiteral("0:0:0:0:0:0:0:1"));
    EXPECT_EQ(parseIPv6(QStringLiteral("2001:db8::1"))->description(),
              QStringLiteral("2001:db8:0:0:0:0:0:1"));
    EXPECT_EQ(parseIPv6(QStringLiteral("x%y"))->description(), QStringLiteral("fe80:0:0:0:0:0:0:0"));
    EXPECT_FALSE(parseIPv6(QStringLiteral("a:b")));
    EXPECT_TRUE(isLocalHostName(QStringLiteral("a:b")));
    EXPECT_TRUE(isLocalHostName(QStringLiteral("0000000000001")));
    EXPECT_EQ(normalizedHost(QStringLiteral("[FE80::1]")), QStringLiteral("fe80::1"));
    EXPECT_EQ(normalizedHost(QStringLiteral("Example.COM..")), QStringLiteral("example.com"));
    EXPECT_NE(qHash(*parseIPv4(QStringLiteral("1.2.3.4"))), qHash(*parseIPv4(QStringLiteral("4.3.2.1"))));
}

} // namespace
