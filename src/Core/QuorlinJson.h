#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The one JSON writer every store uses: object keys in ascending order, two-space indentation with
// a blank on each side of every colon, forward slashes escaped, other characters as UTF-8, and
// dates as ISO 8601 texts in UTC without fractional seconds.
namespace QuorlinJson {

enum class Layout { pretty, compact };

QByteArray encode(const QJsonValue& value, Layout layout = Layout::pretty);
// An object given as its members (keys unique), written as `encode` writes the same object. A large
// object is built this way in one pass: a QJsonObject keeps its keys sorted as they are inserted,
// which costs a move of the keys after each one.
using Member = std::pair<QString, QJsonValue>;
QByteArray encodeObject(QList<Member> members, Layout layout = Layout::pretty);

// A JSON string as `encode` writes it, appended to `out`: for encoders that write a large file's
// bytes themselves.
void appendString(QByteArray& out, const QString& text);

// "2026-06-11T01:20:00Z": UTC, whole seconds.
QString dateString(const QDateTime& date);
QJsonValue dateValue(const QDateTime& date);
// Accepts ISO 8601 with a zone designator ("Z" or an offset) and whole seconds, and only dates
// dateString() can write back: parseDate(dateString(d)) == d for every date it returns.
std::optional<QDateTime> parseDate(const QString& text);

} // namespace QuorlinJson
