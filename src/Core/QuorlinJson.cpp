#include "Core/QuorlinJson.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

bool needsEscape(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\' || c == '/';
}

void appendEscapedUtf8(QByteArray& out, const QByteArray& utf8)
{
    // Runs of characters written as they are go in at once: most texts have nothing to escape.
    const char* const end = utf8.cend();
    const char* run = utf8.cbegin();
    for (const char* at = run; at != end; ++at) {
        const char c = *at;
        if (!needsEscape(c)) {
            continue;
        }
        out.append(run, at - run);
        run = at + 1;
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += QByteArray::number(u, 16).rightJustified(2, '0');
        }
    }
    out.append(run, end - run);
}

void appendStringTo(QByteArray& out, const QString& text)
{
    out += '"';
    // A lone surrogate (a text cut inside a pair, or one read from a "\ud800" escape) has no UTF-8
    // form; written as an escape it reads back as the same unit instead of turning into U+FFFD.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate()) {
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        appendEscapedUtf8(out, QStringView(text).mid(start, i - start).toUtf8());
        out += "\\u";
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
        start = i + 1;
    }
    appendEscapedUtf8(out, QStringView(text).mid(start).toUtf8());
    out += '"';
}

void appendNumber(QByteArray& out, double d)
{
    if (!std::isfinite(d)) {
        out += "null"; // JSON has no spelling for these; never written by the program's own records
        return;
    }
    if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) {
        out += QByteArray::number(qint64(d));
        return;
    }
    out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

void appendIndent(QByteArray& out, int depth)
{
    out.append(QByteArray(depth * 2, ' '));
}

void appendObject(QByteArray& out, QList<QuorlinJson::Member> members, int depth, bool pretty);

void appendValue(QByteArray& out, const QJsonValue& value, int depth, bool pretty)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        return;
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        return;
    case QJsonValue::Double: {
        // Integers are held exactly (a count of 2^63 - 1, an identifier number beyond 2^53); a
        // trip through toDouble() would round them.
        const QCborValue number = QCborValue::fromJsonValue(value);
        if (number.isInteger()) {
            out += QByteArray::number(number.toInteger());
        } else {
            appendNumber(out, number.toDouble());
        }
        return;
    }
    case QJsonValue::String:
        appendStringTo(out, value.toString());
        return;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        if (array.isEmpty()) {
            out += "[]";
            return;
        }
        out += '[';
        bool first = true;
        for (const QJsonValue& element : array) {
            if (!first) {
                out += ',';
            }
            first = false;
            if (pretty) {
                out += '\n';
                appendIndent(out, depth + 1);
            }
            appendValue(out, element, depth + 1, pretty);
        }
        if (pretty) {
            out += '\n';
            appendIndent(out, depth);
        }
        out += ']';
        return;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QList<QuorlinJson::Member> members;
        members.reserve(object.size());
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            members.append({it.key(), it.value()});
        }
        appendObject(out, std::move(members), depth, pretty);
        return;
    }
    }
}

void appendObject(QByteArray& out, QList<QuorlinJson::Member> members, int depth, bool pretty)
{
    if (members.isEmpty()) {
        out += "{}";
        return;
    }
    // Ordinal UTF-16 order.
    std::sort(members.begin(), members.end(),
              [](const QuorlinJson::Member& a, const QuorlinJson::Member& b) { return a.first < b.first; });
    out += '{';
    bool first = true;
    for (const auto& [key, member] : std::as_const(members)) {
        if (!first) {
            out += ',';
        }
        first = false;
        if (pretty) {
            out += '\n';
            appendIndent(out, depth + 1);
        }
        appendStringTo(out, key);
        out += pretty ? " : " : ":";
        appendValue(out, member, depth + 1, pretty);
    }
    if (pretty) {
        out += '\n';
        appendIndent(out, depth);
    }
    out += '}';
}

} // namespace

namespace QuorlinJson {

QByteArray encode(const QJsonValue& value, Layout layout)
{
    QByteArray out;
    appendValue(out, value, 0, layout == Layout::pretty);
    return out;
}

QByteArray encodeObject(QList<Member> members, Layout layout)
{
    QByteArray out;
    appendObject(out, std::move(members), 0, layout == Layout::pretty);
    return out;
}

void appendString(QByteArray& out, const QString& text)
{
    appendStringTo(out, text);
}

QString dateString(const QDateTime& date)
{
    // Counted from the moment itself: a launch writes a date for every record it keeps, and Qt's
    // conversion to UTC and formatting cost microseconds each. Years outside 1 to 9999 and invalid
    // dates take Qt's way, which the texts below match everywhere else.
    if (date.isValid()) {
        const qint64 milliseconds = date.toMSecsSinceEpoch();
        const qint64 seconds = milliseconds >= 0 ? milliseconds / 1000 : -((999 - milliseconds) / 1000);
        const qint64 days = seconds >= 0 ? seconds / 86400 : -((86399 - seconds) / 86400);
        const qint64 ofDay = seconds - days * 86400;
        // The proleptic Gregorian date of a day count from 1970-01-01 (eras of 400 years).
        const qint64 shifted = days + 719468;
        const qint64 era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
        const qint64 dayOfEra = shifted - era * 146097;
        const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
        const qint64 day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
        const qint64 month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
        const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
        if (year >= 1 && year <= 9999) {
            char text[21];
            const auto put = [&text](int at, qint64 value, int digits) {
                for (int i = digits - 1; i >= 0; --i) {
                    text[at + i] = char('0' + value % 10);
                    value /= 10;
                }
            };
            put(0, year, 4);
            text[4] = '-';
            put(5, month, 2);
            text[7] = '-';
            put(8, day, 2);
            text[10] = 'T';
            put(11, ofDay / 3600, 2);
            text[13] = ':';
            put(14, ofDay / 60 % 60, 2);
            text[16] = ':';
            put(17, ofDay % 60, 2);
            text[19] = 'Z';
            return QString::fromLatin1(text, 20);
        }
    }
    QDateTime utc = date.toUTC();
    utc.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
    return utc.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QJsonValue dateValue(const QDateTime& date)
{
    return dateString(date);
}

std::optional<QDateTime> parseDate(const QString& text)
{
    // Only what dateString() writes back unchanged is taken: a zone designator (Qt's ISO reader
    // would take a text without one as local time), whole seconds (the writer keeps no fraction),
    // and a moment whose UTC form still has a four-digit year from 0001 to 9999
    // ("9999-12-31T23:59:59-14:00" is in the year 10000 in UTC). A date read but not writable
    // would make the store's next save a file its next start refuses.
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:?\\d{2})$"));
    if (!shape.match(text).hasMatch()) {
        return std::nullopt;
    }
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    const QDateTime utc = parsed.toUTC();
    const int year = utc.date().year();
    if (year < 1 || year > 9999) {
        return std::nullopt;
    }
    return utc;
}

} // namespace QuorlinJson
