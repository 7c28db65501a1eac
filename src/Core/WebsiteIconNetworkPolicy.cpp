#include "Core/WebsiteIconNetworkPolicy.h"

#include <QHashFunctions>
#include <QStringList>

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

namespace WebsiteIconNetworkPolicy {

namespace {

// One part of an IPv4 literal, read like the classic C resolver: "0x" hexadecimal, a leading "0"
// octal, else decimal; values up to 2^64 - 1.
std::optional<std::uint64_t> parseIPv4Component(const QString& text)
{
    if (text.isEmpty() || text.size() > 12) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c.unicode() > 0x7F) {
            return std::nullopt;
        }
    }
    int base = 10;
    QString digits = text;
    if (text.startsWith(QLatin1String("0x"))) {
        base = 16;
        digits = text.mid(2);
        if (digits.isEmpty()) {
            return 0;
        }
    } else if (text.size() >= 2 && text.startsWith(QLatin1Char('0'))) {
        base = 8;
        digits = text.mid(1);
    }
    bool negative = false;
    if (digits.startsWith(QLatin1Char('+'))) {
        digits = digits.mid(1);
    } else if (digits.startsWith(QLatin1Char('-'))) {
        negative = true;
        digits = digits.mid(1);
    }
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const int digit = (u >= '0' && u <= '9')   ? u - '0'
                          : (u >= 'a' && u <= 'f') ? u - 'a' + 10
                          : (u >= 'A' && u <= 'F') ? u - 'A' + 10
                                                   : -1;
        if (digit < 0 || digit >= base) {
            return std::nullopt;
        }
        if (value > (UINT64_MAX - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base)) {
            return std::nullopt;
        }
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    if (negative && value != 0) {
        return std::nullopt;
    }
    return value;
}

bool isPublicIPv4(const std::uint8_t* b)
{
    const int a = b[0], s = b[1], c = b[2];
    const bool reserved = a == 0 || a == 10 || (a == 100 && s >= 64 && s <= 127) || a == 127 ||
                          (a == 169 && s == 254) || (a == 172 && s >= 16 && s <= 31) ||
                          (a == 192 && s == 0 && c == 0) || (a == 192 && s == 0 && c == 2) ||
                          (a == 192 && s == 168) || (a == 198 && (s == 18 || s == 19)) ||
                          (a == 198 && s == 51 && c == 100) || (a == 203 && s == 0 && c == 113) || a >= 224;
    return !reserved;
}

constexpr std::array kLocalSuffixes = {"localhost", "local", "internal",    "intranet",  "lan",
                                       "home",      "corp",  "localdomain", "home.arpa", "in-addr.arpa",
                                       "ip6.arpa",  "test",  "invalid",     "onion"};

} // namespace

QString Address::description() const
{
    QStringList parts;
    if (bytes.size() == 4) {
        for (const auto byte : bytes) {
            parts << QString::number(byte);
        }
        return parts.join(QLatin1Char('.'));
    }
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        parts << QString::number((bytes[i] << 8) | bytes[i + 1], 16);
    }
    return parts.join(QLatin1Char(':'));
}

QString normalizedHost(const QString& host)
{
    QString text = host.toLower();
    if (text.size() >= 2 && text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
        text = text.mid(1, text.size() - 2);
    }
    while (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text;
}

std::optional<Address> parseIPv4(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.isEmpty() || parts.size() > 4) {
        return std::nullopt;
    }
    std::vector<std::uint64_t> values;
    for (const QString& part : parts) {
        const auto value = parseIPv4Component(part);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    std::uint64_t address = 0;
    switch (values.size()) {
    case 1:
        if (values[0] > 0xFFFFFFFFu) {
            return std::nullopt;
        }
        address = values[0];
        break;
    case 2:
        if (values[0] > 255 || values[1] > 0xFFFFFF) {
            return std::nullopt;
        }
        address = (values[0] << 24) + values[1];
        break;
    case 3:
        if (values[0] > 255 || values[1] > 255 || values[2] > 0xFFFF) {
            return std::nullopt;
        }
        address = (values[0] << 24) + (values[1] << 16) + values[2];
        break;
    default:
        for (const auto value : values) {
            if (value > 255) {
                return std::nullopt;
            }
            address = (address << 8) + value;
        }
        break;
    }
    return Address{{static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
                    static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)}};
}

std::optional<Address> parseIPv6(const QString& text)
{
    if (text.contains(QLatin1Char('%'))) {
        std::vector<std::uint8_t> linkLocal(16, 0);
        linkLocal[0] = 0xFE;
        linkLocal[1] = 0x80;
        return Address{linkLocal};
    }
    std::array<std::uint8_t, 16> bytes{};
    const QByteArray utf8 = text.toUtf8();
    if (utf8.contains('\0') || inet_pton(AF_INET6, utf8.constData(), bytes.data()) != 1) {
        return std::nullopt;
    }
    return Address{{bytes.begin(), bytes.end()}};
}

std::optional<Address> addressLiteral(const QString& host)
{
    return host.contains(QLatin1Char(':')) ? parseIPv6(host) : parseIPv4(host);
}

bool isPublic(const Address& address)
{
    const auto& b = address.bytes;
    if (b.size() == 4) {
        return isPublicIPv4(b.data());
    }
    if (b.size() != 16) {
        return false;
    }
    const auto zero = [&](size_t from, size_t to) {
        for (size_t i = from; i <= to; ++i) {
            if (b[i] != 0) {
                return false;
            }
        }
        return true;
    };
    if (b[0] == 0) {
        if (zero(1, 9) && b[10] == 0xFF && b[11] == 0xFF) {
            return isPublicIPv4(b.data() + 12);
        }
        if (zero(1, 11)) {
            return false;
        }
        if (b[1] == 0x64 && b[2] == 0xFF && b[3] == 0x9B) {
            return isPublicIPv4(b.data() + 12);
        }
        return false;
    }
    if (b[0] == 0x20 && b[1] == 0x02) {
        return isPublicIPv4(b.data() + 2);
    }
    if (b[0] == 0x20 && b[1] == 0x01 && ((b[2] == 0 && b[3] == 0) || (b[2] == 0x0D && b[3] == 0xB8))) {
        return false;
    }
    return (b[0] & 0xE0) == 0x20;
}

bool isLocalHostName(const QString& host)
{
    const QString name = normalizedHost(host);
    if (!name.contains(QLatin1Char('.'))) {
        return true;
    }
    for (const char* suffix : kLocalSuffixes) {
        const QString s = QString::fromLatin1(suffix);
        if (name == s || name.endsWith(QLatin1Char('.') + s)) {
            return true;
        }
    }
    return false;
}

namespace {

// The checks in their order; `hostText` is the host to judge, before normalisation.
std::optional<Rejection> rejectionOfHost(const QUrl& url, const QString& hostText)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return Rejection::unsupportedScheme;
    }
    if (!url.userName().isNull() || !url.password().isNull() || url.userInfo().size() > 0 ||
        url.authority().contains(QLatin1Char('@'))) {
        return Rejection::credentials;
    }
    if (url.host().isEmpty()) {
        return Rejection::missingHost;
    }
    if (url.port() != -1 && url.port() != 80 && url.port() != 443) {
        return Rejection::nonDefaultPort;
    }
    const QString host = normalizedHost(hostText);
    if (host.isEmpty()) {
        return Rejection::missingHost;
    }
    if (const auto literal = addressLiteral(host)) {
        return isPublic(*literal) ? std::nullopt : std::optional(Rejection::nonPublicAddress);
    }
    return isLocalHostName(host) ? std::optional(Rejection::localHostName) : std::nullopt;
}

// Where the authority of an address as written starts: after "scheme://" or a leading "//";
// -1 when it names none (a relative reference).
qsizetype authorityStart(const QString& address)
{
    if (address.startsWith(QLatin1String("//"))) {
        return 2;
    }
    // A scheme ends at the first ":", before any "/", "?" or "#".
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    for (qsizetype i = 0; i < colon; ++i) {
        if (address[i] == QLatin1Char('/') || address[i] == QLatin1Char('?') ||
            address[i] == QLatin1Char('#')) {
            return -1;
        }
    }
    if (colon <= 0 || QStringView(address).mid(colon + 1, 2) != QLatin1String("//")) {
        return -1;
    }
    return colon + 3;
}

QString writtenHost(const QString& address, const QUrl& url)
{
    const qsizetype start = authorityStart(address);
    if (start < 0) {
        return url.host(QUrl::EncodeUnicode);
    }
    qsizetype end = address.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = address.indexOf(stop, start);
        if (at >= 0 && at < end) {
            end = at;
        }
    }
    QString host = address.mid(start, end - start);
    if (const qsizetype at = host.lastIndexOf(QLatin1Char('@')); at >= 0) {
        host = host.mid(at + 1);
    }
    if (host.startsWith(QLatin1Char('['))) {
        if (const qsizetype close = host.indexOf(QLatin1Char(']')); close >= 0) {
            host.truncate(close + 1);
        }
    } else if (const qsizetype port = host.lastIndexOf(QLatin1Char(':')); port >= 0) {
        host.truncate(port);
    }
    host = QUrl::fromPercentEncoding(host.toUtf8());
    const bool ascii = std::all_of(host.cbegin(), host.cend(), [](QChar c) { return c.unicode() < 0x80; });
    // A name in other scripts is looked up, sent and judged in its ASCII form, as every resolver and
    // server knows it; one that has none is no host.
    return ascii ? host : QString::fromLatin1(QUrl::toAce(host));
}

} // namespace

std::optional<Rejection> rejection(const QString& address)
{
    const QUrl url(address);
    return rejectionOfHost(url, writtenHost(address, url));
}

QString writtenHost(const QString& address)
{
    return writtenHost(address, QUrl(address));
}

QString resolvedAddress(const QString& base, const QString& reference)
{
    const QUrl resolved = QUrl(base).resolved(QUrl(reference));
    const QString text = resolved.toString(QUrl::FullyEncoded);
    // The host comes from the reference when it names one, else from the base.
    const QString host = authorityStart(reference) >= 0 ? writtenHost(reference) : writtenHost(base);
    if (resolved.host().isEmpty() ||
        normalizedHost(host) == normalizedHost(resolved.host(QUrl::EncodeUnicode))) {
        return text;
    }
    // Qt read the host as something else (a number as an IPv4 address): put it back as written.
    QString written = resolved.scheme() + QStringLiteral("://");
    if (!resolved.userInfo(QUrl::FullyEncoded).isEmpty()) {
        written += resolved.userInfo(QUrl::FullyEncoded) + QLatin1Char('@');
    }
    written += host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['))
                   ? QLatin1Char('[') + host + QLatin1Char(']')
                   : host;
    if (resolved.port() != -1) {
        written += QLatin1Char(':') + QString::number(resolved.port());
    }
    written += resolved.path(QUrl::FullyEncoded);
    if (resolved.hasQuery()) {
        written += QLatin1Char('?') + resolved.query(QUrl::FullyEncoded);
    }
    if (resolved.hasFragment()) {
        written += QLatin1Char('#') + resolved.fragment(QUrl::FullyEncoded);
    }
    return written;
}

} // namespace WebsiteIconNetworkPolicy

size_t qHash(const WebsiteIconNetworkPolicy::Address& address, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, address.bytes.size());
    for (const auto byte : address.bytes) {
        seed = combine(seed, byte);
    }
    return seed;
}
