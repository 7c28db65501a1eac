/*
 * Checks how a site icon's host is turned into one permitted address and how the loader then
 * fetches through that address, hop by hop. The validator test supplies its own lookup table, and
 * the loader tests use a fake transport whose answers are keyed by host and path, so neither needs
 * DNS or a network. In the loader fixture, the resolve function records each host and the
 * transport records each exchange, which lets tests inspect both stages. Answers must be
 * registered before load(), and a later answer for the same key replaces the earlier one.
 */
#include "Services/PinnedHTTPLoader.h"
#include "Services/WebsiteIconDestinationValidator.h"

#include "Support/FakePinnedHTTPTransport.h"

#include <gtest/gtest.h>

namespace {

using WebsiteIconNetworkPolicy::Address;
using E = PinnedHTTPLoadError;

// The text must be a valid address literal, because the optional is dereferenced without a check.
Address address(const char* text)
{
    return *WebsiteIconNetworkPolicy::addressLiteral(QString::fromLatin1(text));
}

// The location goes in as given, so it may be a relative path or a full address.
QByteArray redirect(const char* location, int status = 302)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Moved\r\nLocation: " + location +
           "\r\nContent-Length: 0\r\n\r\n";
}

const QByteArray kOk = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 2\r\n\r\nok";

TEST(WebsiteIconDestinationValidatorTest, PinsOnePublicAddressPerName)
{
    QStringList looked;
    // One private address beside a public one makes the whole mixed name unusable. An IPv4 address
    // wins even when listed after an IPv6 one, and with IPv6 alone the first is taken.
    QMap<QString, std::vector<Address>> answers{
        {"mixed.example.com", {address("93.184.216.34"), address("10.0.0.5")}},
        {"v6first.example.com", {address("2001:4860::1"), address("93.184.216.34")}},
        {"v6only.example.com", {address("2001:4860::1"), address("2001:4860::2")}},
        {"upper.example.com", {address("8.8.4.4")}},
        {"xn--wgv71a119e.jp", {address("93.184.216.35")}},
    };
    // A name missing from the table yields an empty list, which stands for a failed lookup.
    // Recording each host shows later which addresses led to a lookup at all.
    const WebsiteIconDestinationValidator validator([&](const QString& host) {
        looked << host;
        return answers.value(host);
    });
    const auto pin = [&](const char* url) { return validator.pinnedAddress(QString::fromLatin1(url)); };
    EXPECT_EQ(pin("https://mixed.example.com/"), std::nullopt);
    EXPECT_EQ(pin("https://v6first.example.com/"), address("93.184.216.34"));
    EXPECT_EQ(pin("https://v6only.example.com/"), address("2001:4860::1"));
    EXPECT_EQ(pin("https://nothing.example.com/"), std::nullopt);
    EXPECT_EQ(pin("https://UPPER.example.com./"), address("8.8.4.4"));
    EXPECT_EQ(validator.pinnedAddress(QStringLiteral("https://日本語.jp/")), address("93.184.216.35"));
    // Hosts reach the lookup in lower case, without the trailing dot and in their ASCII form, and
    // each name is looked up once.
    EXPECT_EQ(looked, QStringList({"mixed.example.com", "v6first.example.com", "v6only.example.com",
                                   "nothing.example.com", "upper.example.com", "xn--wgv71a119e.jp"}));
    // Cleared so that the final check can prove that none of the following cases caused a lookup.
    looked.clear();
    // This name has a public address in the table, so the user part alone causes the refusal.
    EXPECT_EQ(pin("https://user@upper.example.com/"), std::nullopt);
    EXPECT_EQ(pin("https://localhost/"), std::nullopt);
    EXPECT_EQ(pin("https://0x7f.1/"), std::nullopt);
    EXPECT_EQ(pin("https://8.8.8.8/"), address("8.8.8.8"));
    // Hosts as written, not as Qt reads them: 13 digits are a (local) name, where Qt reads the
    // public 1.115.200.58 (octal); 9 digits are a number.
    EXPECT_EQ(pin("http://0000134744072/"), std::nullopt);
    EXPECT_EQ(pin("http://0000000000001/"), std::nullopt);
    // As a single number, 8·2^24 + 8·2^16 + 8·2^8 + 8 = 134744072, which is 8.8.8.8.
    EXPECT_EQ(pin("http://134744072/"), address("8.8.8.8"));
    EXPECT_TRUE(looked.isEmpty());
}

class PinnedHTTPLoaderTest : public ::testing::Test {
protected:
    // Must stay declared before configuration, whose initializer copies this pointer; members are
    // initialized in order of declaration.
    std::shared_ptr<FakePinnedHTTPTransport> transport = std::make_shared<FakePinnedHTTPTransport>();
    QStringList resolved;
    PinnedHTTPLoader::Configuration configuration = [this] {
        PinnedHTTPLoader::Configuration c;
        c.maximumBytes = 100;
        c.maximumRedirects = 3;
        c.timeoutSeconds = 1;
        c.transport = transport;
        // Receives the whole address as written, not just the host, because the validator judges
        // the original spelling. One name is refused outright to play a host with no permitted
        // address; the others pass through the real validator with a fixed public answer.
        c.resolve = [this](const QString& written) -> std::optional<Address> {
            const QString host = QUrl(written).host();
            resolved << host;
            if (host == QLatin1String("private.example.com")) {
                return std::nullopt;
            }
            return WebsiteIconDestinationValidator(
                       [](const QString&) { return std::vector<Address>{address("93.184.216.34")}; })
                .pinnedAddress(written);
        };
        return c;
    }();

    std::variant<PinnedHTTPResult, PinnedHTTPLoadError> load(const char* url)
    {
        return PinnedHTTPLoader::load(QString::fromLatin1(url), configuration);
    }
};

TEST_F(PinnedHTTPLoaderTest, RequestLinesHostAndTls)
{
    // The host in the Host header comes from the second argument, here with its trailing dot. The
    // escaped space and the empty query's question mark must survive unchanged.
    EXPECT_EQ(PinnedHTTPLoader::requestBytes(QUrl("https://Example.COM./a%20b?"), "example.com."),
              "GET /a%20b? HTTP/1.1\r\nHost: example.com.\r\nUser-Agent: Quorlin (site icon)\r\n"
              "Accept: text/html,image/*;q=0.9,*/*;q=0.5\r\nAccept-Encoding: identity\r\nConnection: "
              "close\r\n\r\n");
    // An explicit port stays in the Host header even when it is the default; the empty path
    // becomes a slash and the fragment is not sent.
    EXPECT_TRUE(PinnedHTTPLoader::requestBytes(QUrl("http://example.com:80#frag"), "example.com")
                    .startsWith("GET / HTTP/1.1\r\nHost: example.com:80\r\n"));
    EXPECT_TRUE(PinnedHTTPLoader::requestBytes(QUrl("http://[2001:4860::1]/x?q=1"), "2001:4860::1")
                    .startsWith("GET /x?q=1 HTTP/1.1\r\nHost: [2001:4860::1]\r\n"));

    transport->answer("example.com./i", kOk); // the URL reports its host in lower case
    ASSERT_TRUE(std::holds_alternative<PinnedHTTPResult>(load("https://Example.COM./i")));
    const auto exchange = transport->exchanges().value(0);
    EXPECT_EQ(exchange.port, 443);
    // The TLS name loses the trailing dot that the Host header keeps.
    EXPECT_EQ(exchange.tlsServerName, QStringLiteral("example.com"));
    EXPECT_EQ(exchange.address, address("93.184.216.34"));
    // The transport's limit is the body limit of 100 plus an allowance for the head, so the
    // headers do not use up the body's share.
    EXPECT_EQ(exchange.maximumBytes, 100 + PinnedHTTPLoader::kHeadAllowance);
}

TEST_F(PinnedHTTPLoaderTest, FollowsRedirectsAndChecksEveryHop)
{
    // Three redirects, exactly the limit of 3, covering a relative target and changes from HTTPS
    // to HTTP and back.
    transport->answer("a.example.com/", redirect("/b"));
    transport->answer("a.example.com/b", redirect("http://c.example.com/c", 301));
    transport->answer("c.example.com/c", redirect("https://d.example.com/d", 308));
    transport->answer("d.example.com/d", kOk);
    auto result = load("https://a.example.com/");
    ASSERT_TRUE(std::holds_alternative<PinnedHTTPResult>(result));
    const auto& ok = std::get<PinnedHTTPResult>(result);
    EXPECT_EQ(ok.body, "ok");
    EXPECT_EQ(ok.response.url, QUrl("https://d.example.com/d"));
    EXPECT_EQ(ok.response.headerFields.value("Content-Type"), "image/png");
    // Four hops, four resolutions: a.example.com is resolved again for its second request instead
    // of reusing the first address.
    EXPECT_EQ(resolved.size(), 4);
    EXPECT_EQ(transport->exchanges().value(2).port, 80);
    EXPECT_FALSE(transport->exchanges().value(2).tlsServerName);

    // Replacing the last answer with another redirect makes a fourth one, which is over the limit.
    transport->answer("d.example.com/d", redirect("/e", 307));
    EXPECT_EQ(std::get<E>(load("https://a.example.com/")), E::tooManyRedirects);

    // The first hop is allowed each time, so the refusal is due to the target: a refused name,
    // localhost, user information, an unusual port, another scheme or a private address.
    for (const char* target :
         {"http://private.example.com/", "http://localhost/", "http://u:p@x.example.com/",
          "https://x.example.com:8443/", "ftp://x.example.com/", "http://10.1.2.3/"}) {
        transport->answer("a.example.com/", redirect(target));
        EXPECT_EQ(std::get<E>(load("https://a.example.com/")), E::blockedDestination) << target;
    }
    // A redirect status without a Location is returned as an ordinary response.
    transport->answer("a.example.com/", "HTTP/1.1 301 Moved\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(std::get<PinnedHTTPResult>(load("https://a.example.com/")).response.status, 301);
}

TEST_F(PinnedHTTPLoaderTest, BodyLimitAndPassedThroughErrors)
{
    // No Content-Length is given, so the limit has to be applied to the bytes received: 100 pass
    // and 101 do not.
    transport->answer("a.example.com/exact", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(100, 'x'));
    transport->answer("a.example.com/over", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(101, 'x'));
    transport->answer("a.example.com/slow", E::timedOut);
    // The request asks for the identity encoding, so a compressed body is refused and not returned
    // as if it were plain.
    transport->answer("a.example.com/gzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\nx");
    EXPECT_EQ(std::get<PinnedHTTPResult>(load("http://a.example.com/exact")).body.size(), 100);
    EXPECT_EQ(std::get<E>(load("http://a.example.com/over")), E::tooLarge);
    EXPECT_EQ(std::get<E>(load("http://a.example.com/slow")), E::timedOut);
    EXPECT_EQ(std::get<E>(load("http://a.example.com/gzip")), E::unsupportedEncoding);
    // Nothing was registered for this path; the fake transport then reports a failed connection,
    // which load() passes on unchanged, like the timeout above.
    EXPECT_EQ(std::get<E>(load("http://a.example.com/missing")), E::connectionFailed);
}

} // namespace
