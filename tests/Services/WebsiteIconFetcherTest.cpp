/*
 * Runs the icon fetcher through its network loader with scripted HTTP answers and a made-up name
 * lookup, so no real network is touched. Each test registers answers by host and path, fetches a
 * site and then looks at the centre colour of the icon, at the error, or at the requests the
 * transport recorded. Colours tell the candidate pictures apart, which shows which one was chosen.
 * The transport, validator and clock belong to the fixture, so answers, recorded requests and time
 * carry over between fetches within one test.
 */
#include "Services/WebsiteIconFetcher.h"
#include "Services/WebsiteIconDestinationValidator.h"

#include "Support/FakePinnedHTTPTransport.h"
#include "Support/FixedClock.h"
#include "Support/TestImages.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using WebsiteIconNetworkPolicy::Address;

QByteArray ok(const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray notFound()
{
    return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
}

class WebsiteIconFetcherTest : public ::testing::Test {
protected:
    std::shared_ptr<FakePinnedHTTPTransport> transport = std::make_shared<FakePinnedHTTPTransport>();
    FixedClock clock;
    // Runs after each load when set, so a test can change things in the middle of a fetch, such as
    // moving the clock on.
    std::function<void()> afterEachLoad;
    std::shared_ptr<WebsiteIconDestinationValidator> validator =
        std::make_shared<WebsiteIconDestinationValidator>([](const QString& host) {
            // Names beginning with "private." resolve to a private address and all others to one
            // public address, so a host can look harmless by name and still be refused after the
            // lookup.
            const char* answer = host.startsWith(QLatin1String("private.")) ? "10.0.0.5" : "93.184.216.34";
            return std::vector<Address>{*WebsiteIconNetworkPolicy::parseIPv4(QString::fromLatin1(answer))};
        });

    // The loader takes the transport held at the time of this call, so a test that replaces the
    // transport must do so before calling. The hook is read at each load instead, and may be set
    // later.
    WebsiteIconFetcher fetcher()
    {
        auto load = WebsiteIconFetcher::networkLoader(validator, transport);
        return WebsiteIconFetcher(
            [this, load](const QString& address) {
                auto result = load(address);
                if (afterEachLoad) {
                    afterEachLoad();
                }
                return result;
            },
            clock.clock());
    }

    // The size of the picture inside the rendered icon: the colour of its centre.
    static QColor centre(const WebsiteIconFetcher::Result& result)
    {
        const auto* bytes = std::get_if<QByteArray>(&result);
        if (!bytes) {
            // An error gives an invalid colour, which equals none of the expected ones, so the
            // caller's comparison fails.
            return {};
        }
        const QImage image = QImage::fromData(*bytes);
        EXPECT_EQ(image.size(), QSize(512, 512));
        return image.pixelColor(256, 256);
    }
};

TEST_F(WebsiteIconFetcherTest, RefusedSitesFailWithoutOrAfterTheLookup)
{
    // Only the last site needs the lookup to be refused. example.com itself resolves to a public
    // address here, so the login and the port 8080 are what refuse those two.
    for (const char* site : {"http://localhost/", "http://192.168.1.1/", "http://u:p@example.com/",
                             "http://example.com:8080/", "http://private.example.com/"}) {
        const auto result = fetcher().fetchIconPNG(QString::fromLatin1(site));
        ASSERT_TRUE(std::holds_alternative<WebsiteIconFetchError>(result)) << site;
        EXPECT_EQ(std::get<WebsiteIconFetchError>(result), WebsiteIconFetchError::blockedDestination) << site;
    }
    // No request went out for any of the five sites, not even for the one whose name had to be
    // resolved first.
    EXPECT_TRUE(transport->exchanges().isEmpty());
    EXPECT_EQ(
        description(WebsiteIconFetchError::blockedDestination),
        QStringLiteral(
            "社内・ローカルのアドレスのため、アイコンは自動で取得しません。「画像を選択」で設定できます。"));
}

// A host that Qt reads as a number ("0000134744072", read in octal, becomes a public address) is
// judged as written: a name without a dot, so a local one, whether the user, a link on the page or
// a redirect wrote it.
TEST_F(WebsiteIconFetcherTest, HostsAreJudgedAsWrittenNotAsQtReadsThem)
{
    const QString readByQt = QUrl("http://0000134744072/").host();
    const auto literal = WebsiteIconNetworkPolicy::parseIPv4(readByQt);
    // The cases below prove something only if Qt's reading really is a public address: octal
    // 134744072 is 24365114, which is 1.115.200.58. Stopping here also keeps the later use of the
    // literal valid.
    ASSERT_TRUE(literal && WebsiteIconNetworkPolicy::isPublic(*literal)) << readByQt.toStdString();
    const QByteArray moved =
        "HTTP/1.1 301 Moved\r\nLocation: http://0000134744072/\r\nContent-Length: 0\r\n\r\n";
    const struct {
        const char* way;
        const char* site;
        QByteArray page; // example.com's answer
    } cases[] = {
        {"the site's own address", "http://0000134744072/", {}},
        {"a link on its page", "https://example.com/",
         ok(R"(<link rel=icon href="http://0000134744072/i.png">)")},
        {"a link with a port and a query", "https://example.com/",
         ok(R"(<link rel=icon href="https://0000134744072:443/a/i.png?s=1">)")},
        {"a redirect of the page", "https://example.com/", moved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // A new transport for each case, so the exchanges checked at the end are this case's
        // alone.
        transport = std::make_shared<FakePinnedHTTPTransport>();
        // What the public address would answer, were it contacted.
        transport->answer(readByQt + "/", ok("<link rel=icon href=/i.png>"));
        // With pictures waiting at each path the cases could lead to, contacting the public
        // address would yield an icon and fail the test, where a missing answer could hide the
        // mistake.
        for (const char* target : {"/i.png", "/a/i.png?s=1", "/favicon.ico", "/apple-touch-icon.png"}) {
            transport->answer(readByQt + QString::fromLatin1(target), ok(filledPng(64, 64, Qt::red)));
        }
        if (!c.page.isEmpty()) {
            transport->answer("example.com/", c.page);
        }
        const auto result = fetcher().fetchIconPNG(QString::fromLatin1(c.site));
        EXPECT_FALSE(std::holds_alternative<QByteArray>(result));
        for (const PinnedHTTPExchange& exchange : transport->exchanges()) {
            EXPECT_NE(exchange.address, *literal)
                << FakePinnedHTTPTransport::key(exchange.request).toStdString();
        }
    }
}

TEST_F(WebsiteIconFetcherTest, FirstLargeEnoughPictureWinsElseTheFirstSmallOne)
{
    transport->answer("example.com/", ok(R"(<link rel="icon" sizes="32x32" href="/small.png">
        <link rel="apple-touch-icon" sizes="180x180" href="/touch.png">
        <link rel="icon" href="/blue.png">)"));
    transport->answer("example.com/small.png", ok(filledPng(32, 32, Qt::green)));
    transport->answer("example.com/touch.png", ok(filledPng(180, 180, Qt::red)));
    transport->answer("example.com/blue.png", ok(filledPng(16, 16, Qt::blue)));
    EXPECT_EQ(centre(fetcher().fetchIconPNG(QStringLiteral("https://example.com/"))), QColor(Qt::red));
    // The touch icon is tried before the link that precedes it on the page, and its 180 pixels end
    // the search, so the other two are not requested.
    EXPECT_EQ(transport->requested(), QStringList({"example.com/", "example.com/touch.png"}));

    // Without the touch icon only small pictures remain, and the 32-pixel green one is kept over
    // the 16-pixel blue one.
    transport->answer("example.com/touch.png", notFound());
    EXPECT_EQ(centre(fetcher().fetchIconPNG(QStringLiteral("https://example.com/"))), QColor(Qt::green));
}

TEST_F(WebsiteIconFetcherTest, BrokenPagesStillTryTheFallbacks)
{
    transport->answer("example.com/", notFound());
    transport->answer("example.com/favicon.ico", ok(filledPng(16, 16, Qt::red)));
    EXPECT_EQ(centre(fetcher().fetchIconPNG(QStringLiteral("https://example.com/"))), QColor(Qt::red));
    // An animated one counts however many frames it has.
    transport->answer("example.com/favicon.ico",
                      ok(gifBytes(64, 64, std::vector<GifFrame>(65, GifFrame{0, 64, 64}))));
    EXPECT_EQ(centre(fetcher().fetchIconPNG(QStringLiteral("https://example.com/"))), QColor(Qt::red));

    // A body that arrives but does not decode counts as no picture, and with no other candidate
    // answered the fetch ends in notFound.
    transport->answer("example.com/favicon.ico", ok("not a picture"));
    const auto result = fetcher().fetchIconPNG(QStringLiteral("https://example.com/"));
    EXPECT_EQ(std::get<WebsiteIconFetchError>(result), WebsiteIconFetchError::notFound);
}

TEST_F(WebsiteIconFetcherTest, RedirectedPageHostComesFirstThenTheSiteFallbacks)
{
    transport->answer(
        "example.com/",
        "HTTP/1.1 301 Moved\r\nLocation: https://www.example.org/\r\nContent-Length: 0\r\n\r\n");
    transport->answer("www.example.org/", ok(R"(<link rel=icon href=/i.png>)"));
    // None of the pictures has an answer, so the fetch runs through all its candidates and the
    // recorded requests show the full order. The five candidates stay below the limit of eight
    // tries.
    fetcher().fetchIconPNG(QStringLiteral("https://example.com/"));
    EXPECT_EQ(transport->requested(),
              QStringList({"example.com/", "www.example.org/", "www.example.org/i.png",
                           "www.example.org/apple-touch-icon.png", "www.example.org/favicon.ico",
                           "example.com/apple-touch-icon.png", "example.com/favicon.ico"}));
}

TEST_F(WebsiteIconFetcherTest, SkipsUnsafeOrOversizedCandidates)
{
    // One pixel wider than the 4096 that is still admitted.
    const QByteArray hugeBytes = filledPng(4097, 1, Qt::red);
    // Each candidate before the SVG fails in its own way: too wide, empty, a name with a private
    // address, a loopback literal, and a redirect to a private host. Only the SVG is green, so a
    // green centre shows that none of these failures ended the search.
    transport->answer("example.com/", ok(R"(
        <link rel="apple-touch-icon" sizes="512x512" href="/huge.png">
        <link rel="apple-touch-icon" sizes="400x400" href="/empty.png">
        <link rel="apple-touch-icon" sizes="300x300" href="http://private.example.com/p.png">
        <link rel="apple-touch-icon" sizes="200x200" href="http://127.0.0.1/p.png">
        <link rel="apple-touch-icon" sizes="150x150" href="/moved.png">
        <link rel="apple-touch-icon" sizes="100x100" href="/vector.svg">)"));
    transport->answer("example.com/huge.png", ok(hugeBytes));
    transport->answer("example.com/empty.png", ok({}));
    transport->answer(
        "example.com/moved.png",
        "HTTP/1.1 302 Found\r\nLocation: http://private.example.com/x.png\r\nContent-Length: 0\r\n\r\n");
    transport->answer(
        "example.com/vector.svg",
        ok(R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="96" height="96">)"
           R"(<rect width="96" height="96" fill="#00ff00"/></svg>)"));
    const auto result = fetcher().fetchIconPNG(QStringLiteral("https://example.com/"));
    EXPECT_FALSE(transport->requested().contains("127.0.0.1/p.png"));
    // Leading spaces and the case of the tag do not matter.
    EXPECT_TRUE(WebsiteIconImageInspector::looksLikeSVG("  <SvG"));
    EXPECT_EQ(centre(result), QColor(Qt::green));
}

TEST_F(WebsiteIconFetcherTest, DeadlineAndTryLimitBoundTheDownloads)
{
    QString html;
    for (int i = 0; i < 12; ++i) {
        html += QStringLiteral("<link rel=icon href=/%1.png>").arg(i);
        // At 8 pixels a picture is too small to end the search, so only the limit stops it: of
        // twelve links eight are tried, nine requests with the page.
        transport->answer(QStringLiteral("example.com/%1.png").arg(i), ok(filledPng(8, 8, Qt::red)));
    }
    transport->answer("example.com/", ok(html.toUtf8()));
    fetcher().fetchIconPNG(QStringLiteral("https://example.com/"));
    EXPECT_EQ(transport->requested().size(), 1 + 8);

    int loads = 0;
    afterEachLoad = [&] {
        // The first load is the page and the second the first picture, so the deadline passes just
        // after one small picture has arrived. That picture is still used, but no other is
        // requested.
        if (++loads == 2) {
            clock.advance(30);
        }
    };
    // The transport still holds the exchanges of the first fetch, so only the difference belongs
    // to this one.
    const auto exchangesBefore = transport->exchanges().size();
    EXPECT_EQ(centre(fetcher().fetchIconPNG(QStringLiteral("https://example.com/"))), QColor(Qt::red));
    EXPECT_EQ(transport->exchanges().size() - exchangesBefore, 2); // the page and one picture
}

} // namespace
