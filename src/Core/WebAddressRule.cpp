#include "Core/WebAddressRule.h"

#include "Models/InterfaceText.h"

namespace WebAddressRule {

namespace {

bool addressIsAsciiAlpha(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool addressIsSchemeCharacter(QChar c)
{
    return addressIsAsciiAlpha(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// The schemes whose addresses browsers read with the lenient rules for slashes ("file" has its own
// and is no web address).
bool addressIsWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ftp") || scheme == QLatin1String("ws") || scheme == QLatin1String("wss");
}

bool addressIsSlash(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The text a browser parses: without the blanks and control characters around it (U+0000 to U+0020)
// and without tabs and line breaks anywhere.
QString addressBrowserInput(const QString& address)
{
    qsizetype start = 0;
    qsizetype end = address.size();
    while (start < end && address[start].unicode() <= 0x20) {
        ++start;
    }
    while (end > start && address[end - 1].unicode() <= 0x20) {
        --end;
    }
    QString input = address.mid(start, end - start);
    input.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return input;
}

// The length of the scheme at the start of `input` ("https" in "https:..."), 0 when it has none.
qsizetype addressSchemeLength(const QString& input)
{
    if (input.isEmpty() || !addressIsAsciiAlpha(input[0])) {
        return 0;
    }
    for (qsizetype i = 1; i < input.size(); ++i) {
        if (input[i] == QLatin1Char(':')) {
            return i;
        }
        if (!addressIsSchemeCharacter(input[i])) {
            return 0;
        }
    }
    return 0;
}

} // namespace

std::optional<QString> Reading::userInfo() const
{
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    return at >= 0 ? std::optional(authority.left(at)) : std::nullopt;
}

QString Reading::host() const
{
    QString host = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
    if (host.startsWith(QLatin1Char('['))) {
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        return close >= 0 ? host.left(close + 1) : host;
    }
    return host.section(QLatin1Char(':'), 0, 0);
}

Reading read(const QString& address)
{
    const QString input = addressBrowserInput(address);
    const qsizetype length = addressSchemeLength(input);
    if (length == 0) {
        return {{}, {}, input};
    }
    Reading reading;
    reading.scheme = input.left(length).toLower();
    qsizetype position = length + 1;
    const bool web = addressIsWebScheme(reading.scheme);
    if (web) {
        while (position < input.size() && addressIsSlash(input[position])) {
            ++position;
        }
    } else if (QStringView(input).mid(position, 2) == QLatin1String("//")) {
        position += 2;
    } else {
        reading.rest = input.mid(position);
        return reading;
    }
    qsizetype end = position;
    while (end < input.size() && input[end] != QLatin1Char('/') && input[end] != QLatin1Char('?') &&
           input[end] != QLatin1Char('#') && !(web && input[end] == QLatin1Char('\\'))) {
        ++end;
    }
    reading.authority = input.mid(position, end - position);
    reading.rest = input.mid(end);
    return reading;
}

bool carriesCredentials(const QString& address)
{
    return read(address).userInfo().has_value();
}

QString withWebScheme(const QString& text)
{
    if (text.contains(QLatin1String("://")) || addressIsWebScheme(read(text).scheme)) {
        return text;
    }
    return QStringLiteral("https://") + text;
}

QString credentialsRefusal(const QString& name, AppLanguage language)
{
    return language.text(UiText::webAddressWithCredentials, {name});
}

} // namespace WebAddressRule
