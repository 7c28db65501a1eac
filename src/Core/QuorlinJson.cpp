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

void appendEscapedUtf8(QByteArray& out, const QByteArray& utf8)
{
    for (const char c : utf8) {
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
            if (u < 0x20) {
                out += "\\u00";
                out += QByteArray::number(u, 16).rightJustified(2, '0');
            } else {
                out += c;
            }
        }
    }
}

void appendString(QByteArray& out, const QString& text)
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
        appendString(out, value.toString());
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
        appendString(out, key);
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

QString dateString(const QDateTime& date)
{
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
