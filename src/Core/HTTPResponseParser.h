#pragma once

#include "Core/PinnedHTTPLoadError.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <variant>

// Reads the bytes of one HTTP/1.x response received for an icon download: status line, header
// lines, and a body delimited by "content-length", chunked coding or the end of the connection.
// Hard limits on the head (32,768 bytes) and on the body; only the identity content coding. Pure.
namespace HTTPResponseParser {

struct Response {
    int status = 0;
    QMap<QString, QString> headers;         // names lower-cased; a later line wins
    QMap<QString, QString> originalHeaders; // names as received
    QByteArray body;

    bool operator==(const Response&) const = default;
};

struct ChunkedBody {
    QByteArray body;
    bool complete = false;
};

constexpr qsizetype kMaximumHeadBytes = 32'768;

std::variant<Response, PinnedHTTPLoadError> parse(const QByteArray& bytes, qint64 maximumBodyBytes);
// Whether the bytes received so far already hold a whole response (an unreadable head counts as
// whole, so that reading stops and `parse` reports it).
bool isComplete(const QByteArray& bytes, qint64 maximumBodyBytes);
std::variant<ChunkedBody, PinnedHTTPLoadError> decodeChunked(const QByteArray& bytes, qint64 maximumBytes);

} // namespace HTTPResponseParser
