#pragma once

#include "Models/RawEnum.h"

#include <QList>
#include <QUrl>
#include <QVariantMap>

struct ProductInformationLink {
    enum class Kind { website, support, updates, privacy, terms, licenses };

    Kind kind;
    QUrl url;

    QString id() const;
    bool operator==(const ProductInformationLink&) const = default;
};

inline constexpr RawTable<ProductInformationLink::Kind, 6> kProductLinkKindRaw{{
    {ProductInformationLink::Kind::website, "website"},
    {ProductInformationLink::Kind::support, "support"},
    {ProductInformationLink::Kind::updates, "updates"},
    {ProductInformationLink::Kind::privacy, "privacy"},
    {ProductInformationLink::Kind::terms, "terms"},
    {ProductInformationLink::Kind::licenses, "licenses"},
}};

inline QString toRaw(ProductInformationLink::Kind kind)
{
    return rawValueIn(kProductLinkKindRaw, kind);
}
template <>
inline std::optional<ProductInformationLink::Kind> fromRaw<ProductInformationLink::Kind>(const QString& raw)
{
    return caseForRaw(kProductLinkKindRaw, raw);
}

// The product links written into the program at build time, accepted only as https addresses.
namespace ProductConfiguration {

QString infoKey(ProductInformationLink::Kind kind);
inline const QString latestReleaseInfoKey = QStringLiteral("QuorlinLatestReleaseURL");

// Trimmed, parsed, scheme "https" (any letter case) and a non-empty host; else absent.
std::optional<QUrl> configuredHTTPSURL(const std::optional<QString>& text);
// Reads the key from `info` (default: the program's own build information); a value that is
// not a text counts as absent.
std::optional<QUrl> configuredURL(const QString& infoKey, const QVariantMap& info);
std::optional<QUrl> configuredURL(const QString& infoKey);
// One link per kind, in kind order, for each kind whose key yields an accepted address.
QList<ProductInformationLink> informationLinks(const QVariantMap& info);
QList<ProductInformationLink> informationLinks();

} // namespace ProductConfiguration
