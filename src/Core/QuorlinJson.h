#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

// The one JSON writer every store uses: object keys in ascending order, two-space indentation with
// a blank on each side of every colon, forward slashes escaped, other characters as UTF-8, and
// dates as ISO 8601 texts in UTC without fractional seconds.
namespace QuorlinJson {

enum class Layout { pretty, compact };

QByteArray encode(const QJsonValue& value, Layout layout = Layout::pretty);

// "2026-06-11T01:20:00Z": UTC, whole seconds.
QString dateString(const QDateTime& date);
QJsonValue dateValue(const QDateTime& date);
// Accepts ISO 8601 with a zone designator ("Z" or an offset) and whole seconds, and only dates
// dateString() can write back: parseDate(dateString(d)) == d for every date it returns.
std::optional<QDateTime> parseDate(const QString& text);

} // namespace QuorlinJson
