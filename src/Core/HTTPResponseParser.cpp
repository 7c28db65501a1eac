/*
 * Splits the received bytes at the first blank line into head and body, reads the head into a
 * status and two header maps, and cuts the body by chunked coding, by content-length or at the end
 * of the bytes, in that order of preference. isComplete serves while bytes are still arriving,
 * parse once reading has stopped. Each starts again from the first byte and keeps no state between
 * calls. Both go through parseHead and decodeChunked, so a change to either affects when reading
 * stops as well as what is read.
 */
#include "Core/HTTPResponseParser.h"

#include <QList>

#include <algorithm>
#include <limits>

#include <optional>

namespace HTTPResponseParser {

namespace {

// The end of the last head line and the empty line after it; these four bytes belong to neither
// head nor body.
const QByteArray kSeparator("\r\n\r\n", 4);

struct Head {
    int status = 0;
    QMap<QString, QString> headers;
    QMap<QString, QString> original;
};

bool isHorizontalSpace(QChar c)
{
    // The category also takes in the no-break space, which byte 0xA0 becomes in a Latin-1 head. CR
    // and LF are not trimmed.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimmedHorizontal(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isHorizontalSpace(text[start])) {
        ++start;
    }
    while (end > start && isHorizontalSpace(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

// The standard signed decimal reader: one optional sign, digits only, no overflow.
std::optional<qint64> readDecimal(const QString& text)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')) {
        negative = text[0] == QLatin1Char('-');
        i = 1;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9') {
            return std::nullopt;
        }
        const int digit = u - '0';
        // Tested before multiplying, since signed overflow is undefined. The maximum is
        // 9223372036854775807: at value 922337203685477580 the digit 7 gives a bound equal to the
        // value and passes, while 8 gives a bound one lower and is refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

std::optional<Head> parseHead(const QByteArray& headBytes)
{
    // Latin-1 maps every byte to one character, so no byte in a header can fail to decode.
    const QString text = QString::fromLatin1(headBytes);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.isEmpty()) {
        return std::nullopt;
    }
    // Only the first two pieces count, so the reason phrase may be absent or hold spaces:
    // "HTTP/1.1 404 Not Found" gives four pieces and status 404.
    const QStringList pieces = lines.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.size() < 2 || !pieces[0].startsWith(QLatin1String("HTTP/1.")) || pieces[1].size() != 3) {
        return std::nullopt;
    }
    const auto status = readDecimal(pieces[1]);
    if (!status) {
        return std::nullopt;
    }
    Head head;
    head.status = static_cast<int>(*status);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) {
            continue;
        }
        // The first colon divides the line; later ones, as in a web address, stay in the value.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // One line without a colon rejects the whole head.
        if (colon < 0) {
            return std::nullopt;
        }
        const QString name = trimmedHorizontal(line.left(colon));
        const QString value = trimmedHorizontal(line.mid(colon + 1));
        // Names that differ only in case, such as "ETag" and "Etag", share one entry here but keep
        // two in `original`.
        head.headers.insert(name.toLower(), value);
        head.original.insert(name, value);
    }
    return head;
}

bool isChunked(const Head& head)
{
    return head.headers.value(QStringLiteral("transfer-encoding"))
        .toLower()
        .contains(QLatin1String("chunked"));
}

} // namespace

// Walks from size line to size line. Running out of bytes is no error: the chunks read so far come
// back with `complete` false, which isComplete takes as a reason to read on and parse as a
// malformed response. For "5\r\nhello\r\n0\r\n\r\n" the first size line ends at 1, the data starts
// at 3, and the position moves to 3 + 5 + 2 = 10, where the zero size ends the body.
std::variant<ChunkedBody, PinnedHTTPLoadError> decodeChunked(const QByteArray& bytes, qint64 maximumBytes)
{
    ChunkedBody result;
    qsizetype position = 0;
    for (;;) {
        const qsizetype lineEnd = bytes.indexOf("\r\n", position);
        if (lineEnd < 0) {
            return result;
        }
        const QString line = QString::fromUtf8(bytes.mid(position, lineEnd - position));
        // Anything after a semicolon is a chunk extension and is dropped: "1a;name=x" is a chunk
        // of 26 bytes.
        const QStringList pieces = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QString sizeText = pieces.isEmpty() ? QString() : pieces.first().trimmed();
        // Eight hexadecimal digits reach 0xFFFFFFFF at most, which keeps the sum with the body's
        // size below far from overflowing.
        if (sizeText.isEmpty() || sizeText.size() > 8) {
            return PinnedHTTPLoadError::malformedResponse;
        }
        QString digits = sizeText;
        bool negative = false;
        // The sign is taken off before the digits are read: "+5" counts as 5 and "-0" as the
        // closing zero, while "-5" is refused.
        if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
            negative = digits.startsWith(QLatin1Char('-'));
            digits = digits.mid(1);
        }
        bool ok = false;
        const qint64 magnitude = digits.toLongLong(&ok, 16);
        // toLongLong would take a sign or "0x" of its own; the size is hexadecimal digits only.
        const bool onlyHexDigits =
            !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
                return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
            });
        if (!ok || !onlyHexDigits || (negative && magnitude != 0)) {
            return PinnedHTTPLoadError::malformedResponse;
        }
        const qint64 size = magnitude;
        if (size == 0) {
            result.complete = true;
            return result;
        }
        // Checked before waiting for the data, so an oversized chunk is refused as soon as its
        // size line is in. The limit counts decoded bytes, not size lines.
        if (result.body.size() + size > maximumBytes) {
            return PinnedHTTPLoadError::tooLarge;
        }
        const qsizetype dataStart = lineEnd + 2;
        // The two extra bytes are the CR LF behind the data: a chunk is taken only when these have
        // arrived too.
        if (bytes.size() - dataStart < size + 2) {
            return result;
        }
        result.body.append(bytes.constData() + dataStart, static_cast<qsizetype>(size));
        position = dataStart + static_cast<qsizetype>(size) + 2;
    }
}

std::variant<Response, PinnedHTTPLoadError> parse(const QByteArray& bytes, qint64 maximumBodyBytes)
{
    const qsizetype separator = bytes.indexOf(kSeparator);
    // The separator's offset is the length of the head, so a head of exactly kMaximumHeadBytes
    // still passes.
    if (separator < 0 || separator > kMaximumHeadBytes) {
        return PinnedHTTPLoadError::malformedResponse;
    }
    const auto head = parseHead(bytes.left(separator));
    if (!head) {
        return PinnedHTTPLoadError::malformedResponse;
    }
    const QString contentEncoding = head->headers.value(QStringLiteral("content-encoding")).toLower();
    if (!contentEncoding.isEmpty() && contentEncoding != QLatin1String("identity")) {
        return PinnedHTTPLoadError::unsupportedEncoding;
    }
    const QByteArray raw = bytes.mid(separator + kSeparator.size());
    QByteArray body;
    // Chunked coding goes before content-length, as HTTP/1.1 has it: with both present, the length
    // is not looked at.
    if (isChunked(*head)) {
        auto decoded = decodeChunked(raw, maximumBodyBytes);
        if (const auto* error = std::get_if<PinnedHTTPLoadError>(&decoded)) {
            return *error;
        }
        auto& chunked = std::get<ChunkedBody>(decoded);
        if (!chunked.complete) {
            return PinnedHTTPLoadError::malformedResponse;
        }
        body = std::move(chunked.body);
    } else if (head->headers.contains(QStringLiteral("content-length"))) {
        const auto length =
            readDecimal(trimmedHorizontal(head->headers.value(QStringLiteral("content-length"))));
        if (!length || *length < 0) {
            return PinnedHTTPLoadError::malformedResponse;
        }
        if (*length > maximumBodyBytes) {
            return PinnedHTTPLoadError::tooLarge;
        }
        // Fewer bytes than announced means the body was cut short. Bytes beyond the length are
        // left off below.
        if (raw.size() < *length) {
            return PinnedHTTPLoadError::malformedResponse;
        }
        body = raw.left(static_cast<qsizetype>(*length));
    } else {
        body = raw;
    }
    // Needed for a body that runs to the end of the bytes; the two other branches have already
    // kept to the limit.
    if (body.size() > maximumBodyBytes) {
        return PinnedHTTPLoadError::tooLarge;
    }
    return Response{head->status, head->headers, head->original, body};
}

bool isComplete(const QByteArray& bytes, qint64 maximumBodyBytes)
{
    const qsizetype separator = bytes.indexOf(kSeparator);
    if (separator < 0) {
        return false;
    }
    const auto head = parseHead(bytes.left(separator));
    if (!head) {
        return true;
    }
    // HTTP gives these statuses no body whatever their headers say, so there is nothing more to
    // wait for.
    if ((head->status >= 100 && head->status <= 199) || head->status == 204 || head->status == 304) {
        return true;
    }
    const qsizetype bodyStart = separator + kSeparator.size();
    if (isChunked(*head)) {
        const auto decoded = decodeChunked(bytes.mid(bodyStart), maximumBodyBytes);
        // More bytes cannot mend a decoding error, so reading stops and parse reports it.
        if (std::holds_alternative<PinnedHTTPLoadError>(decoded)) {
            return true;
        }
        return std::get<ChunkedBody>(decoded).complete;
    }
    if (head->headers.contains(QStringLiteral("content-length"))) {
        const auto length =
            readDecimal(trimmedHorizontal(head->headers.value(QStringLiteral("content-length"))));
        if (!length) {
            return false;
        }
        // A negative length is met at once, and parse then refuses it.
        return bytes.size() - bodyStart >= *length;
    }
    // With neither framing header, only the end of the connection ends the body, and the bytes
    // alone cannot show that.
    return false;
}

} // namespace HTTPResponseParser
