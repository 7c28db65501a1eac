/*
 * Feeds raw bytes to parse, which yields a Response or a load error, and to isComplete, which
 * tells a reader whether more bytes are worth waiting for. The two must agree: a response that can
 * no longer become valid counts as complete, so that reading stops and parse reports the error.
 * Both take a body limit, 100 in these tests.
 */
#include "Core/HTTPResponseParser.h"

#include <gtest/gtest.h>

namespace {

using namespace HTTPResponseParser;
using E = PinnedHTTPLoadError;

std::variant<Response, PinnedHTTPLoadError> parsed(const QByteArray& bytes, qint64 limit = 100)
{
    return parse(bytes, limit);
}

// Gives nullopt when parsing succeeds, so a comparison with nullopt asserts a valid response.
std::optional<E> errorOf(const QByteArray& bytes, qint64 limit = 100)
{
    const auto result = parse(bytes, limit);
    if (const auto* error = std::get_if<E>(&result)) {
        return *error;
    }
    return std::nullopt;
}

TEST(HTTPResponseParserTest, StatusLines)
{
    EXPECT_EQ(std::get<Response>(parsed("HTTP/1.1 200\r\n\r\n")).status, 200);
    EXPECT_EQ(std::get<Response>(parsed("HTTP/1.0 404 Not Found\r\n\r\n")).status, 404);
    // Extra spaces and a plus sign before the code are accepted, and the reason text may hold
    // spaces.
    EXPECT_EQ(std::get<Response>(parsed("HTTP/1.1   +99   x y z\r\n\r\n")).status, 99);
    for (const char* bad :
         {"HTTP/2 200 OK\r\n\r\n", "HTTP/1.1 2000 OK\r\n\r\n", "HTTP/1.1 20x OK\r\n\r\n", "HTTP/1.1\r\n\r\n",
          "\r\n\r\n", "HTTP/1.1 200 OK\n\n", "HTTP/1.1 200 OK\r\nGood: yes\r\nno colon\r\n\r\n"}) {
        EXPECT_EQ(errorOf(bad), E::malformedResponse) << bad;
    }
}

TEST(HTTPResponseParserTest, HeaderMapsAndContentCoding)
{
    const auto response = std::get<Response>(
        parsed("HTTP/1.1 200 OK\r\nContent-Type: a\r\ncontent-type:\t b \xA0\r\nX: y:z\r\n\r\n"));
    // headers has lowercased names and the later duplicate wins, while originalHeaders keeps both
    // spellings apart. Tabs, spaces and the byte A0 are trimmed from values.
    EXPECT_EQ(response.headers.value("content-type"), "b");
    EXPECT_EQ(response.originalHeaders.value("Content-Type"), "a");
    EXPECT_EQ(response.originalHeaders.value("content-type"), "b");
    EXPECT_EQ(response.headers.value("x"), "y:z");

    EXPECT_EQ(errorOf("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n"), E::unsupportedEncoding);
    // An identity coding, in either case, or an empty one leaves the body as it came.
    EXPECT_EQ(errorOf("HTTP/1.1 200 OK\r\nContent-Encoding: IDENTITY\r\n\r\nab"), std::nullopt);
    EXPECT_EQ(errorOf("HTTP/1.1 200 OK\r\nContent-Encoding:\r\n\r\nab"), std::nullopt);
}

TEST(HTTPResponseParserTest, ContentLengthBodies)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n";
    // Twelve bytes follow the head but the length says 10, so the last two are dropped.
    EXPECT_EQ(std::get<Response>(parsed(head + "0123456789ab")).body, "0123456789");
    EXPECT_EQ(errorOf(head + "01234567"), E::malformedResponse);
    EXPECT_FALSE(isComplete(head + "01234567", 100));
    EXPECT_TRUE(isComplete(head + "0123456789", 100));
    for (const char* bad : {"", "-1", "1x", "99999999999999999999"}) {
        const QByteArray bytes = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray(bad) + "\r\n\r\n";
        EXPECT_EQ(errorOf(bytes), E::malformedResponse) << bad;
    }
    // No further bytes can mend a bad length, so the reader is told to stop.
    EXPECT_TRUE(isComplete("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", 100));
    // The declared length alone passes the limit, so the error comes without a body and ahead of
    // the one for missing bytes.
    EXPECT_EQ(errorOf("HTTP/1.1 200 OK\r\nContent-Length: 101\r\n\r\n"), E::tooLarge);
    EXPECT_EQ(errorOf("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + QByteArray(100, 'a')), std::nullopt);
    // Neither length nor chunking: the end of the connection ends the body.
    EXPECT_FALSE(isComplete("HTTP/1.1 200 OK\r\n\r\nabc", 100));
    EXPECT_EQ(std::get<Response>(parsed("HTTP/1.1 200 OK\r\n\r\nabc")).body, "abc");
    EXPECT_EQ(errorOf("HTTP/1.1 200 OK\r\n\r\n" + QByteArray(101, 'a')), E::tooLarge);
}

TEST(HTTPResponseParserTest, ChunkedBodies)
{
    // Chunking is found behind another coding in the list, and it overrides the Content-Length of
    // 1.
    const QByteArray head =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\nContent-Length: 1\r\n\r\n";
    // Chunk sizes are hexadecimal: 1a is 26, and the text after the semicolon is ignored. The zero
    // chunk ends the body even without a closing blank line.
    const QByteArray whole = head + "1a;name=value\r\n" + QByteArray(26, 'x') + "\r\n3\r\nabc\r\n0\r\n";
    EXPECT_TRUE(isComplete(whole, 100));
    EXPECT_EQ(std::get<Response>(parsed(whole)).body, QByteArray(26, 'x') + "abc");

    const QByteArray cut = head + "3\r\nabc";
    EXPECT_FALSE(isComplete(cut, 100));
    EXPECT_EQ(errorOf(cut), E::malformedResponse);
    // A size of nine digits is refused by its form, as malformed and not as too large.
    EXPECT_EQ(errorOf(head + "123456789\r\n"), E::malformedResponse);
    EXPECT_TRUE(isComplete(head + "123456789\r\n", 100));
    EXPECT_EQ(errorOf(head + "-3\r\nabc\r\n0\r\n"), E::malformedResponse);
    EXPECT_EQ(errorOf(head + "0x3\r\nabc\r\n0\r\n"), E::malformedResponse);
    // Hexadecimal 65 is 101, one past the limit, so the size line is enough to refuse it.
    EXPECT_EQ(errorOf(head + "65\r\n"), E::tooLarge);
}

TEST(HTTPResponseParserTest, HeadLimitAndBodilessStatuses)
{
    const QByteArray start = "HTTP/1.1 200 OK\r\nX: ";
    // The filler brings the head to exactly the maximum; the blank line that ends it is not
    // counted.
    const QByteArray exact = start + QByteArray(kMaximumHeadBytes - start.size(), 'a') + "\r\n\r\n";
    EXPECT_EQ(errorOf(exact), std::nullopt);
    const QByteArray over = start + QByteArray(kMaximumHeadBytes - start.size() + 1, 'a') + "\r\n\r\n";
    EXPECT_EQ(errorOf(over), E::malformedResponse);

    // Statuses 204 and 100 have no body, so they end with the head, where a 200 without a length
    // would wait for the connection to close.
    EXPECT_TRUE(isComplete("HTTP/1.1 204 No Content\r\n\r\n", 100));
    EXPECT_TRUE(isComplete("HTTP/1.1 100 Continue\r\n\r\n", 100));
    EXPECT_EQ(std::get<Response>(parsed("HTTP/1.1 100 Continue\r\n\r\n")).status, 100);
    EXPECT_TRUE(isComplete("garbage\r\n\r\n", 100));
    EXPECT_FALSE(isComplete("HTTP/1.1 200 OK\r\n", 100));
}

} // namespace
