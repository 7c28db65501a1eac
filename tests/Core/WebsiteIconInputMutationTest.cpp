#include "Core/HTTPResponseParser.h"
#include "Core/WebsiteIconDiscovery.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Seeded mutations of well-formed responses and pages: the parser and the discovery must neither
// crash nor hang on any of them. A short run here; QUORLIN_MUTATION_ROUNDS asks for a longer one.
int rounds()
{
    const int asked = qEnvironmentVariableIntValue("QUORLIN_MUTATION_ROUNDS");
    return asked > 0 ? asked : 3000;
}

QByteArray mutated(QByteArray bytes, std::mt19937& random)
{
    static const QByteArray tokens[] = {
        "\r\n",    "\r\n\r\n",         ":",      ";",    "0",     "ffffffff", "-", " ",
        "chunked", "Content-Length: ", "<link ", "rel=", "href=", "\"",       "'", ">",
        "&amp;",   "sizes=",           "x",      "//",   "\xff",  "\xe3\x81"};
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < edits; ++i) {
        const qsizetype at = bytes.isEmpty() ? 0 : static_cast<qsizetype>(random() % bytes.size());
        switch (random() % 5) {
        case 0:
            if (!bytes.isEmpty()) {
                bytes[at] = static_cast<char>(random() % 256);
            }
            break;
        case 1:
            bytes.remove(at, static_cast<qsizetype>(random() % 16));
            break;
        case 2:
            bytes.insert(at, tokens[random() % std::size(tokens)]);
            break;
        case 3:
            bytes.insert(at, bytes.mid(at, static_cast<qsizetype>(random() % 64)));
            break;
        default:
            bytes.truncate(at);
            break;
        }
    }
    return bytes;
}

TEST(WebsiteIconInputMutationTest, ParserAndDiscoveryStandMutatedInput)
{
    const QByteArray responses[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Type: text/html\r\n\r\nhello",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n3\r\nabc\r\n0\r\n\r\n",
        "HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\n",
    };
    const QByteArray pages[] = {
        R"(<head><link rel="icon" sizes="16x16 32x32" href="/a.png"><link REL=apple-touch-icon HREF=t.png>)"
        R"(<link rel='shortcut icon' type="image/svg+xml" href="//cdn.example.net/i.svg?a=1&amp;b=2"></head>)",
    };
    std::mt19937 random(20261212);
    for (int round = 0; round < rounds(); ++round) {
        const QByteArray response = mutated(responses[round % std::size(responses)], random);
        (void)HTTPResponseParser::parse(response, 1000);
        (void)HTTPResponseParser::isComplete(response, 1000);
        (void)HTTPResponseParser::decodeChunked(response, 1000);
        const QString page = QString::fromUtf8(mutated(pages[0], random));
        (void)WebsiteIconDiscovery::candidateURLs(page, QUrl("https://example.com/dir/"));
    }
}

} // namespace
