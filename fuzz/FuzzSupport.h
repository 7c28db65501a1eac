#pragma once

#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

// What every fuzz target shares: the input as bytes or text, and the failure that stops the run.
namespace Fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Invalid UTF-8 becomes replacement characters, as it does where the program reads typed text.
inline QString text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A broken promise: prints what was expected and ends the process, so the driver keeps the input.
[[noreturn]] inline void fail(const char* what, const QByteArray& detail = {})
{
    std::fprintf(stderr, "fuzz: %s\n%s\n", what, detail.constData());
    std::abort();
}

inline void check(bool condition, const char* what, const QByteArray& detail = {})
{
    if (!condition) {
        fail(what, detail);
    }
}

// Reads a file form, writes what was read with the shared writer and reads that again: the
// reader must take back everything the writer writes, and the second read must write the same
// bytes as the first. Input the reader refuses is fine; anything else it throws is a fault.
template <typename Decode, typename Encode>
void checkRoundTrip(const char* form, const QByteArray& input, Decode decode, Encode encode,
                    QuorlinJson::Layout layout = QuorlinJson::Layout::pretty)
{
    using Value = decltype(decode(QJsonValue()));
    std::optional<Value> first;
    try {
        first = decode(JsonRead::parse(input));
    } catch (const JsonReadError&) {
        return;
    }
    const QByteArray written = QuorlinJson::encode(QJsonValue(encode(*first)), layout);
    std::optional<Value> second;
    try {
        second = decode(JsonRead::parse(written));
    } catch (const JsonReadError& error) {
        fail(form,
             "the reader refuses what the writer wrote (" + error.message().toUtf8() + "):\n" + written);
    }
    const QByteArray rewritten = QuorlinJson::encode(QJsonValue(encode(*second)), layout);
    if (rewritten != written) {
        fail(form, "a second read writes other bytes than the first:\n" + written + "\n---\n" + rewritten);
    }
}

} // namespace Fuzz
