#include "Core/QuorlinJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

void appendString(QByteArray& out, const QString& text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8();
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
    case QJsonValue::Double:
        appendNumber(out, value.toDouble());
        return;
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
        if (object.isEmpty()) {
            out += "{}";
            return;
        }
        QStringList keys = object.keys();
        std::sort(keys.begin(), keys.end()); // ordinal UTF-16 order
        out += '{';
        bool first = true;
        for (const QString& key : keys) {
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
            appendValue(out, object.value(key), depth + 1, pretty);
        }
        if (pretty) {
            out += '\n';
            appendIndent(out, depth);
        }
        out += '}';
        return;
    }
    }
}

} // namespace

namespace QuorlinJson {

QByteArray encode(const QJsonValue& value, Layout layout)
{
    QByteArray out;
    appendValue(out, value, 0, layout == Layout::pretty);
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
    // Qt's ISO reader also takes texts without a zone (as local time); stored dates always name one.
    static const QRegularExpression shape(QStringLiteral(
        "^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:?\\d{2})$"));
    if (!shape.match(text).hasMatch()) {
        return std::nullopt;
    }
    QString normalized = text;
    // Qt keeps milliseconds only; longer fractions are cut to three digits before parsing.
    static const QRegularExpression longFraction(QStringLiteral("\\.(\\d{3})\\d+"));
    normalized.replace(longFraction, QStringLiteral(".\\1"));
    const QDateTime parsed = QDateTime::fromString(normalized, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    return parsed.toUTC();
}

} // namespace QuorlinJson
