/*
 * Runs LimitedHTTPLoader against a local HTTPS server to check redirect limits, the destination
 * check on each hop, body caps, cookies, timeouts and a caller that goes away. The server's
 * handler chooses its response from the request path, so a test picks a behaviour by its URL.
 * limits() builds a configuration tied to that server and its certificate, loadUrl() runs an event
 * loop until the callback arrives, and errorOf() reduces the result to its error, if it has one.
 * Requests accumulate in the server during a test, so tests can also count what really reached it.
 */
#include "Services/LimitedHTTPLoader.h"

#include "Support/Eventually.h"
#include "Support/LocalHttpServer.h"
#include "Support/TestCertificate.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using LimitedHTTPLoader::Configuration;
using LimitedHTTPLoader::Failure;
using LimitedHTTPLoader::LoadError;
using LimitedHTTPLoader::Response;
using LimitedHTTPLoader::Result;

// Content-Length is computed from the body, so the two agree. Each line in extraHeaders must bring
// its own CRLF, because the Connection header is appended directly after it.
QByteArray answer(int status, const QByteArray& body, const QByteArray& extraHeaders = {})
{
    return "HTTP/1.1 " + QByteArray::number(status) +
           " Answer\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders +
           "Connection: close\r\n\r\n" + body;
}

// Sends the body as one chunk with its size in hex, so 65 bytes are announced as 41, and then the
// closing zero chunk. The total is not declared up front, which leaves the receiver to count. The
// body must not be empty, or its own chunk would already end the message.
QByteArray chunked(const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
           QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n";
}

// A site on 127.0.0.1 over HTTPS with a certificate that only these tests trust.
class LimitedHTTPLoaderTest : public ::testing::Test {
protected:
    // When no certificate can be made, GTEST_SKIP returns from here with server still null; the
    // test body is then not run, so nothing dereferences it.
    void SetUp() override
    {
        QString whyNot;
        certificate = TestCertificate::make("127.0.0.1", "IP:127.0.0.1,DNS:localhost", &whyNot);
        if (!certificate) {
            GTEST_SKIP() << whyNot.toStdString();
        }
        server = std::make_unique<LocalHttpServer>(20, 20000, certificate->serverConfiguration());
        // Installed after server is assigned, so the handler can read server->port() when it
        // builds absolute redirect targets.
        server->setHandler([this](const LocalHttpServer::Request& request) -> std::optional<QByteArray> {
            const QByteArray path = request.path;
            // The number in the path is the count of redirects still to come: /hop/2 leads to
            // /hop/1, then /hop/0, which answers 200 with "done".
            if (path.startsWith("/hop/")) {
                const int left = path.mid(5).toInt();
                return left == 0 ? answer(200, "done")
                                 : answer(302, {}, "Location: /hop/" + QByteArray::number(left - 1) + "\r\n");
            }
            if (path.startsWith("/bytes/")) {
                return answer(200, QByteArray(path.mid(7).toInt(), 'x'));
            }
            if (path.startsWith("/chunked/")) {
                return chunked(QByteArray(path.mid(9).toInt(), 'x'));
            }
            if (path == "/declared") { // promises far more than it sends
                return "HTTP/1.1 200 OK\r\nContent-Length: 10000000\r\n\r\n" + QByteArray(10, 'x');
            }
            // localhost reaches the same server and is named in the certificate, so the changed
            // host name is what the destination check has to refuse.
            if (path == "/elsewhere") {
                return answer(302, {},
                              "Location: https://localhost:" + QByteArray::number(server->port()) +
                                  "/hop/0\r\n");
            }
            if (path == "/plain") {
                return answer(301, {},
                              "Location: http://127.0.0.1:" + QByteArray::number(server->port()) +
                                  "/hop/0\r\n");
            }
            if (path == "/nowhere") {
                return answer(302, {});
            }
            if (path == "/cookie") {
                return answer(302, {}, "Set-Cookie: session=secret; Path=/\r\nLocation: /hop/0\r\n");
            }
            if (path == "/missing") {
                return answer(404, "no such page");
            }
            // Written by hand because a 304 has no body and answer() would add a Content-Length.
            if (path == "/unchanged") {
                return QByteArray("HTTP/1.1 304 Not Modified\r\nConnection: close\r\n\r\n");
            }
            // Any other unmatched path ends up here too, so a mistyped path in a test shows up as
            // a timeout, not as a 404.
            return std::nullopt; // "/silent": never answers
        });
    }

    // Needs both server and certificate, so it can only be called once SetUp() has succeeded. The
    // default limits of 64 bytes and two redirects are the ones the boundary cases below are built
    // around.
    Configuration limits(qint64 maximumBytes = 64, int maximumRedirects = 2) const
    {
        Configuration configuration;
        configuration.maximumBytes = maximumBytes;
        configuration.maximumRedirects = maximumRedirects;
        // Both timeouts are shorter than the 30-second guard in loadUrl(), so a stalled load
        // reports the loader's own error first.
        configuration.requestTimeout = 10;
        configuration.resourceTimeout = 15;
        configuration.destinationCheck = LimitedHTTPLoader::sameHTTPSHost(server->baseUrl());
        // The test certificate has to be handed over as an extra authority; without it the
        // connection ends in a network error, as the untrusting case below shows.
        configuration.extraAuthorities = {certificate->certificate};
        return configuration;
    }

    Result load(const QString& path, const Configuration& configuration)
    {
        return loadUrl(server->baseUrl().resolved(QUrl(path)), configuration);
    }

    // Turns the callback into a return value. The callback writes to locals by reference, and
    // context lives only as long as this call, so a load still pending at the return has lost its
    // caller. The callback has to come from the running loop: a quit() before exec() has no
    // effect.
    static Result loadUrl(const QUrl& url, const Configuration& configuration)
    {
        QObject context;
        QEventLoop loop;
        std::optional<Result> result;
        LimitedHTTPLoader::load(url, configuration, &context, [&](Result r) {
            result = std::move(r);
            loop.quit();
        });
        QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
        loop.exec();
        // A load ended by the guard timer has no result and is reported as a network failure, so a
        // test that expects a Response or timedOut fails instead of hanging.
        return result.value_or(Failure{LoadError::network, "the test gave up"});
    }

    // An empty optional means the load gave a Response. Tests can therefore compare the return
    // value directly with a LoadError.
    static std::optional<LoadError> errorOf(const Result& result)
    {
        if (const auto* failure = std::get_if<Failure>(&result)) {
            return failure->error;
        }
        return std::nullopt;
    }

    std::optional<TestCertificate> certificate;
    std::unique_ptr<LocalHttpServer> server;
};

TEST_F(LimitedHTTPLoaderTest, FollowsRedirectsUpToTheLimit)
{
    // Two redirects are needed and two are allowed, so this sits exactly on the limit; /hop/3
    // below is one too many.
    const Result followed = load("/hop/2", limits());
    // The message after << is evaluated only when the assertion fails, so the dereference does not
    // run for a Response.
    ASSERT_TRUE(std::holds_alternative<Response>(followed)) << int(*errorOf(followed));
    EXPECT_EQ(std::get<Response>(followed).body, "done");
    EXPECT_EQ(std::get<Response>(followed).url.path(), "/hop/0");

    EXPECT_EQ(errorOf(load("/hop/3", limits())), LoadError::tooManyRedirects);
    EXPECT_EQ(errorOf(load("/hop/1", limits(64, 0))), LoadError::tooManyRedirects);
    // A 302 without a Location gives the same error although no further hop could be made.
    EXPECT_EQ(errorOf(load("/nowhere", limits())), LoadError::tooManyRedirects);
}

TEST_F(LimitedHTTPLoaderTest, EveryHopPassesTheDestinationCheck)
{
    // Another host name for the same server, and plain HTTP on the same host, are both refused.
    EXPECT_EQ(errorOf(load("/elsewhere", limits())), LoadError::blockedDestination);
    EXPECT_EQ(errorOf(load("/plain", limits())), LoadError::blockedDestination);
    // Two requests for two loads: each sent its first request, and the refused redirect target
    // added none.
    const qsizetype sent = server->requests().size();
    EXPECT_EQ(sent, 2);

    // A refused first address sends nothing at all.
    Configuration refusing = limits();
    refusing.destinationCheck = [](const QUrl&) { return false; };
    EXPECT_EQ(errorOf(load("/hop/0", refusing)), LoadError::blockedDestination);
    // The test supplies no destination check here, so the file address has to be refused by the
    // loader itself.
    EXPECT_EQ(errorOf(loadUrl(QUrl("file:///etc/hostname"), Configuration{})), LoadError::blockedDestination);
    EXPECT_EQ(server->requests().size(), sent);
}

TEST_F(LimitedHTTPLoaderTest, BodiesAreCappedWhetherDeclaredOrNot)
{
    struct Case {
        const char* path;
        std::optional<LoadError> error;
    };
    // The cap is inclusive: 64 bytes pass and 65 fail, both with a Content-Length and with chunked
    // transfer, where the excess shows only while receiving.
    const Case cases[] = {
        {"/bytes/64", std::nullopt},        {"/bytes/65", LoadError::tooLarge},
        {"/chunked/64", std::nullopt},      {"/chunked/65", LoadError::tooLarge},
        {"/declared", LoadError::tooLarge}, // refused at the head: the short body would end in a broken
                                            // transfer
    };
    for (const Case& c : cases) {
        const Result result = load(c.path, limits());
        EXPECT_EQ(errorOf(result), c.error) << c.path;
        if (!c.error) {
            EXPECT_EQ(std::get<Response>(result).body, QByteArray(64, 'x')) << c.path;
        }
    }
}

TEST_F(LimitedHTTPLoaderTest, StatusesAreTheCallersToJudge)
{
    const Result missing = load("/missing", limits());
    ASSERT_TRUE(std::holds_alternative<Response>(missing));
    EXPECT_EQ(std::get<Response>(missing).status, 404);
    EXPECT_EQ(std::get<Response>(missing).body, "no such page");

    // A 302 without a Location is an error, so this also pins down that a 304 is handed back as a
    // response and not handled as a redirect.
    const Result unchanged = load("/unchanged", limits());
    ASSERT_TRUE(std::holds_alternative<Response>(unchanged));
    EXPECT_EQ(std::get<Response>(unchanged).status, 304);
}

TEST_F(LimitedHTTPLoaderTest, CookiesAreNeitherKeptNorSent)
{
    ASSERT_TRUE(std::holds_alternative<Response>(load("/cookie", limits())));
    ASSERT_TRUE(std::holds_alternative<Response>(load("/hop/0", limits())));
    // The three requests are /cookie, the /hop/0 it redirects to, and the separate /hop/0. A
    // stored cookie could return within the redirect chain or in the next load, and the loop
    // covers both.
    ASSERT_EQ(server->requests().size(), 3);
    for (const LocalHttpServer::Request& request : server->requests()) {
        EXPECT_FALSE(request.headers.contains("cookie")) << request.path.toStdString();
        EXPECT_FALSE(request.headers.contains("authorization"));
    }
}

TEST_F(LimitedHTTPLoaderTest, TimeOutsUntrustedServersAndClosedPortsFail)
{
    // Only requestTimeout is shortened here and only resourceTimeout in the next case, so each
    // limit has to end a silent load by itself.
    Configuration idle = limits();
    idle.requestTimeout = 0.3;
    EXPECT_EQ(errorOf(load("/silent", idle)), LoadError::timedOut);

    Configuration whole = limits();
    whole.resourceTimeout = 0.3;
    EXPECT_EQ(errorOf(load("/silent", whole)), LoadError::timedOut);

    Configuration untrusting = limits();
    untrusting.extraAuthorities.clear();
    EXPECT_EQ(errorOf(load("/hop/0", untrusting)), LoadError::network);

    // Listening without a port number lets the system pick a free one; closing the socket then
    // leaves a port where nothing should accept a connection.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QUrl refused(QStringLiteral("https://127.0.0.1:%1/").arg(closed.serverPort()));
    closed.close();
    // The port differs from the server's, yet a network error is expected and not
    // blockedDestination, so the destination check from limits() must let another port on the same
    // host pass.
    EXPECT_EQ(errorOf(loadUrl(refused, limits())), LoadError::network);
}

TEST_F(LimitedHTTPLoaderTest, NoAnswerAfterTheCallerIsGone)
{
    // Two loads the server holds unanswered until they time out; the caller of the second goes once
    // its request has reached the server. Only the first caller hears of the time-out.
    Configuration quick = limits();
    quick.requestTimeout = 0.3;
    bool keptCalled = false;
    bool goneCalled = false;
    QObject kept;
    auto gone = std::make_unique<QObject>();
    LimitedHTTPLoader::load(server->baseUrl().resolved(QUrl("/silent")), quick, &kept,
                            [&](Result) { keptCalled = true; });
    LimitedHTTPLoader::load(server->baseUrl().resolved(QUrl("/silent")), quick, gone.get(),
                            [&](Result) { goneCalled = true; });
    // Both requests must have arrived before gone is destroyed; otherwise the second load might be
    // dropped before it was sent, and the test would not cover a load in flight.
    ASSERT_TRUE(server->waitForRequests(2));
    gone.reset();
    ASSERT_TRUE(eventually([&] { return keptCalled; }, 10'000)) << "the kept caller is answered";
    // The second load started later and may time out later, so events are processed for another
    // 300 ms to give a wrong callback the chance to show itself.
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(goneCalled);
}

} // namespace
