/*
 * Turns JSON bytes into Qt values and checks each value's type as it is read. A caller starts with
 * parse(), narrows the result with object() or array(), then reads keys through the typed readers.
 * Readers of required keys go through required(), which throws when the key is absent or null;
 * their optional counterparts go through optionalOf(), which gives an empty optional instead. Both
 * kinds reject a present value of the wrong type by throwing JsonReadError, so a decoder can read
 * key after key without testing for failure.
 */
#include "Core/JsonRead.h"

#include "Core/QuorlinJson.h"

#include <QCborValue>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <limits>

namespace JsonRead {

namespace {

[[noreturn]] void fail(const QString& key, const char* expected)
{
    // Both arguments go into one arg() call, so a key that itself contains "%2" is shown as it is
    // instead of being filled in.
    throw JsonReadError(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(expected)));
}

[[noreturn]] void missing(const QString& key)
{
    throw JsonReadError(QStringLiteral("\"%1\" is missing").arg(key));
}

QJsonValue required(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    // An absent key comes back as Undefined and an explicit null as Null; has() and optionalOf()
    // make the same test, and the three must agree on what counts as present.
    if (value.isUndefined() || value.isNull()) {
        missing(key);
    }
    return value;
}

enum class Overflow { fail, saturate };

// Integers are taken exactly as written: the parser keeps every integer of the 64-bit range, and
// going through a double would turn 9007199254740993 into ...992. Whole numbers beyond the range
// are refused, or pinned to its ends where a count that large only means "very often".
qint64 wholeNumber(const QJsonValue& value, const QString& key, Overflow overflow = Overflow::fail)
{
    if (!value.isDouble()) {
        fail(key, "a number");
    }
    // QJsonValue reports integers as Double too. The CBOR form tells them apart, so a stored
    // integer is returned here with all its digits.
    const QCborValue number = QCborValue::fromJsonValue(value);
    if (number.isInteger()) {
        return number.toInteger();
    }
    const double d = number.toDouble();
    // Infinity equals its own floor, so it needs the separate finiteness test; 2.5 fails because
    // its floor is 2.
    if (!std::isfinite(d) || d != std::floor(d)) {
        fail(key, "a whole number");
    }
    // The upper bound is 2^63, one more than the largest qint64, so it must stay exclusive:
    // converting 2^63 itself would be undefined.
    if (d > -9223372036854775808.0 && d < 9223372036854775808.0) {
        return qint64(d);
    }
    if (overflow == Overflow::fail) {
        fail(key, "a whole number within the 64-bit range");
    }
    // Reached only when saturating: 1e20 gives the largest qint64 and -1e20 the smallest.
    return d > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

QDateTime dateFrom(const QJsonValue& value, const QString& key)
{
    if (!value.isString()) {
        fail(key, "a date text");
    }
    const auto parsed = QuorlinJson::parseDate(value.toString());
    if (!parsed) {
        fail(key, "an ISO 8601 date");
    }
    return *parsed;
}

QUuid uuidFrom(const QJsonValue& value, const QString& key)
{
    if (!value.isString()) {
        fail(key, "a UUID text");
    }
    const QUuid id = QUuid::fromString(value.toString());
    // fromString() answers malformed text with the null UUID, so a text spelling out the null UUID
    // is refused as well.
    if (id.isNull()) {
        fail(key, "a UUID");
    }
    return id;
}

// Applies `read` when the key is present and not null.
template <typename Read>
auto optionalOf(const QJsonObject& object, const QString& key, Read read)
    -> std::optional<decltype(read(QJsonValue()))>
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    // Errors thrown by `read` pass through: a present value of the wrong type is never turned into
    // an empty optional.
    return read(value);
}

} // namespace

QJsonValue parse(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        // Where reading stopped, as the byte it stopped at, counted from 1: the parser points one
        // past the end when the text ends in the middle (an unfinished string), and the user is told
        // of a byte that is there.
        const qint64 at = bytes.isEmpty() ? 0 : std::clamp<qint64>(error.offset, 1, bytes.size());
        // Empty input has offset 0, which is still not negative, so problem() reports it as
        // notJSON. With 5 bytes and a parser offset of 6, the message says byte 5.
        throw JsonReadError(QStringLiteral("not JSON (%1 at byte %2)").arg(error.errorString()).arg(at), at);
    }
    // The top level may be a list or an object; the caller insists on one of them through array()
    // or object().
    if (document.isArray()) {
        return document.array();
    }
    return document.object();
}

QJsonObject object(const QJsonValue& value, const QString& what)
{
    if (!value.isObject()) {
        fail(what, "an object");
    }
    return value.toObject();
}

QJsonArray array(const QJsonValue& value, const QString& what)
{
    if (!value.isArray()) {
        fail(what, "a list");
    }
    return value.toArray();
}

bool has(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return !value.isUndefined() && !value.isNull();
}

QString stringElement(const QJsonValue& value, const QString& what)
{
    if (!value.isString()) {
        fail(what, "a text");
    }
    return value.toString();
}

QStringList strings(const QJsonArray& array, const QString& what)
{
    QStringList texts;
    texts.reserve(array.size());
    for (const QJsonValue& element : array) {
        // One element that is not a text fails the whole list, and the error names the list, not
        // the position.
        texts.append(stringElement(element, what));
    }
    return texts;
}

QString string(const QJsonObject& object, const QString& key)
{
    return stringElement(required(object, key), key);
}

std::optional<QString> optionalString(const QJsonObject& object, const QString& key)
{
    // An empty text is present, so it comes back as an empty string and not as an empty optional.
    return optionalOf(object, key, [&](const QJsonValue& v) { return stringElement(v, key); });
}

bool boolean(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = required(object, key);
    if (!value.isBool()) {
        fail(key, "a Boolean");
    }
    return value.toBool();
}

std::optional<bool> optionalBoolean(const QJsonObject& object, const QString& key)
{
    return optionalOf(object, key, [&](const QJsonValue& v) {
        if (!v.isBool()) {
            fail(key, "a Boolean");
        }
        return v.toBool();
    });
}

qint64 integer(const QJsonObject& object, const QString& key)
{
    return wholeNumber(required(object, key), key);
}

std::optional<qint64> optionalInteger(const QJsonObject& object, const QString& key)
{
    return optionalOf(object, key, [&](const QJsonValue& v) { return wholeNumber(v, key); });
}

qint64 count(const QJsonObject& object, const QString& key)
{
    // Only the range is relaxed: 2.5 still throws, and a negative number is returned as it is.
    return wholeNumber(required(object, key), key, Overflow::saturate);
}

qint64 truncatedInteger(double number)
{
    // NaN compares false with both bounds below and would otherwise reach the conversion.
    if (std::isnan(number)) {
        return 0;
    }
    // Compared as doubles first: converting a double outside the range is undefined.
    if (number >= 9223372036854775808.0) {
        return std::numeric_limits<qint64>::max();
    }
    if (number <= -9223372036854775808.0) {
        return std::numeric_limits<qint64>::min();
    }
    // The conversion drops the fraction towards zero: 2.7 gives 2 and -2.7 gives -2.
    return qint64(number);
}

double number(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = required(object, key);
    if (!value.isDouble()) {
        fail(key, "a number");
    }
    // Integers beyond 2^53 may be rounded here; integer() keeps them exact.
    return value.toDouble();
}

std::optional<double> optionalNumber(const QJsonObject& object, const QString& key)
{
    return optionalOf(object, key, [&](const QJsonValue& v) {
        if (!v.isDouble()) {
            fail(key, "a number");
        }
        return v.toDouble();
    });
}

QDateTime date(const QJsonObject& object, const QString& key)
{
    return dateFrom(required(object, key), key);
}

std::optional<QDateTime> optionalDate(const QJsonObject& object, const QString& key)
{
    return optionalOf(object, key, [&](const QJsonValue& v) { return dateFrom(v, key); });
}

QUuid uuid(const QJsonObject& object, const QString& key)
{
    return uuidFrom(required(object, key), key);
}

std::optional<QUuid> optionalUuid(const QJsonObject& object, const QString& key)
{
    return optionalOf(object, key, [&](const QJsonValue& v) { return uuidFrom(v, key); });
}

QJsonObject childObject(const QJsonObject& object, const QString& key)
{
    // The qualified name is needed because the parameter `object` hides the function of the same
    // name.
    return JsonRead::object(required(object, key), key);
}

std::optional<QJsonObject> optionalChildObject(const QJsonObject& object, const QString& key)
{
    return optionalOf(object, key, [&](const QJsonValue& v) { return JsonRead::object(v, key); });
}

QJsonArray childArray(const QJsonObject& object, const QString& key)
{
    return JsonRead::array(required(object, key), key);
}

std::optional<QJsonArray> optionalChildArray(const QJsonObject& object, const QString& key)
{
    return optionalOf(object, key, [&](const QJsonValue& v) { return JsonRead::array(v, key); });
}

QStringList stringList(const QJsonObject& object, const QString& key)
{
    return strings(childArray(object, key), key);
}

std::optional<QStringList> optionalStringList(const QJsonObject& object, const QString& key)
{
    // Callers can tell an absent list, which gives an empty optional, from an empty one, which
    // gives a list without elements.
    return optionalOf(object, key,
                      [&](const QJsonValue& v) { return strings(JsonRead::array(v, key), key); });
}

} // namespace JsonRead
