#include "Core/WebsiteIconDiscovery.h"

#include <gtest/gtest.h>

namespace {

using WebsiteIconDiscovery::candidateURLs;

QStringList texts(const QList<QUrl>& urls)
{
    QStringList result;
    for (const QUrl& url : urls) {
        result << url.toString();
    }
    return result;
}

const QUrl kPage(QStringLiteral("https://example.com/dir/page.html"));

TEST(WebsiteIconDiscoveryTest, EmptyPageGivesTheTwoFallbacks)
{
    EXPECT_EQ(
        texts(candidateURLs({}, QUrl("http://example.com:8080/a"))),
        QStringList({"http://example.com:8080/apple-touch-icon.png", "http://example.com:8080/favicon.ico"}));
    EXPECT_EQ(texts(candidateURLs(R"(<link rel="icon" href="/favicon.ico">)", kPage)),
              QStringList({"https://example.com/favicon.ico", "https://example.com/apple-touch-icon.png"}));
}

TEST(WebsiteIconDiscoveryTest, RanksTouchIconsSizesAndSvg)
{
    const QString html = QStringLiteral(R"(
        <link rel="icon" href="plain.png">
        <link rel="icon" type="image/svg+xml" sizes="any" href="vector">
        <LINK REL="Shortcut
              Icon" HREF="sizes.png" SIZES="16x16 32X32 48x48">
        <link rel="apple-touch-icon" href="touch-default.png">
        <link rel="apple-touch-icon" sizes="120x120" href="touch-120.png">
        <link rel="apple-touch-icon-precomposed" sizes=192x192 href=touch-192.png>
        <link rel="apple-touch-icon" href="/touch.svg?v=2">
        <link rel="mask-icon" href="mask.svg">
        <link rel="icon" href="data:image/png;base64,AAAA">
        <link data-rel="x" rel="icon" href="dup.png"><link rel="icon" sizes="64x64" href="dup.png">
        <link rel="icon" href="/q?a=1&amp;b=2">
        <link rel="icon" href="//cdn.example.net/i.png">
    )");
    EXPECT_EQ(texts(candidateURLs(html, kPage)), QStringList({
                                                     "https://example.com/dir/touch-192.png",
                                                     "https://example.com/dir/touch-default.png",
                                                     "https://example.com/dir/touch-120.png",
                                                     "https://example.com/touch.svg?v=2",
                                                     "https://example.com/dir/dup.png",
                                                     "https://example.com/dir/sizes.png",
                                                     "https://example.com/dir/plain.png",
                                                     "https://example.com/q?a=1&b=2",
                                                     "https://cdn.example.net/i.png",
                                                     "https://example.com/dir/vector",
                                                     "https://example.com/apple-touch-icon.png",
                                                     "https://example.com/favicon.ico",
                                                 }));
}

TEST(WebsiteIconDiscoveryTest, LargestSize)
{
    using WebsiteIconDiscovery::largestSize;
    EXPECT_EQ(largestSize(std::nullopt), 0);
    EXPECT_EQ(largestSize(QStringLiteral("any x32 0x0 10000x10000 123456x1")), 0);
    EXPECT_EQ(largestSize(QStringLiteral("32")), 32);
    EXPECT_EQ(largestSize(QStringLiteral(" 16x16\n32X32 ")), 32);
    EXPECT_EQ(largestSize(QStringLiteral("8192x1 8193x1")), 8192);
}

} // namespace
