#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <vector>

// Which addresses the website-icon machinery may contact: web schemes only, no credentials, the
// default ports only, no names that can only mean a local network, and no address outside the public
// address space. Icon addresses come from pages and redirects the user does not control, so every
// hop is put to this test, and again to the addresses a name resolves to. Pure; any thread.
namespace WebsiteIconNetworkPolicy {

// A network address in network byte order: 4 bytes (IPv4) or 16 bytes (IPv6).
struct Address {
    std::vector<std::uint8_t> bytes;

    bool operator==(const Address&) const = default;
    bool isIPv4() const { return bytes.size() == 4; }
    // Dotted decimal, or eight full lower-case hexadecimal groups (never shortened).
    QString description() const;
};

enum class Rejection {
    unsupportedScheme,
    missingHost,
    credentials,
    nonDefaultPort,
    localHostName,
    nonPublicAddress
};

// An address as written: its host is judged as written, before Qt reads numbers into it, so
// "0000000000001" is a (local) name, not the literal 0.0.0.1. There is no form that takes a QUrl:
// Qt has already rewritten such a host into dotted decimal. A host written with other than ASCII
// characters is judged in its ASCII form ("日本語.jp" as "xn--wgv71a119e.jp"), the one it is looked
// up by.
std::optional<Rejection> rejection(const QString& address);
// The host of an address as written (user information and port left out, percent escapes
// decoded), or the host Qt reads when the address names none; a host written with other than ASCII
// comes in its ASCII form, empty when it has none.
QString writtenHost(const QString& address);
// `reference` (as a page, a redirect or a link writes it) resolved against `base`, an address as
// written, with its host still as written: the reference's own when it names one, else the base's.
// Every address the icon machinery reaches is carried this way, so that each check reads the host
// as it was written.
QString resolvedAddress(const QString& base, const QString& reference);
// Lower case, without the brackets of an IPv6 literal and without trailing dots.
QString normalizedHost(const QString& host);
// Every numbers-and-dots form the classic resolver accepts (octal, hexadecimal, 1 to 4 parts).
std::optional<Address> parseIPv4(const QString& text);
// A zone identifier ("%...") always reads as the link-local fe80::.
std::optional<Address> parseIPv6(const QString& text);
// The literal a normalised host writes, IPv6 when it contains ":", else IPv4.
std::optional<Address> addressLiteral(const QString& normalizedHost);
bool isPublic(const Address& address);
bool isLocalHostName(const QString& host);

} // namespace WebsiteIconNetworkPolicy

size_t qHash(const WebsiteIconNetworkPolicy::Address& address, size_t seed = 0);
