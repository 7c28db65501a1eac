/*
 * Reads the product's web addresses from a key-value map and keeps those that are proper https
 * links. informationLinks() walks the kinds, infoKey() names the key for each, and configuredURL()
 * fetches the value and passes it to configuredHTTPSURL() for checking. The overloads without a
 * map use BundleInfo::dictionary().
 */
#include "Core/ProductConfiguration.h"

#include "Models/BundleInfo.h"

QString ProductInformationLink::id() const
{
    return toRaw(kind);
}

namespace ProductConfiguration {

QString infoKey(ProductInformationLink::Kind kind)
{
    using Kind = ProductInformationLink::Kind;
    switch (kind) {
    case Kind::website:
        return QStringLiteral("QuorlinWebsiteURL");
    case Kind::support:
        return QStringLiteral("QuorlinSupportURL");
    case Kind::updates:
        return QStringLiteral("QuorlinUpdateInformationURL");
    case Kind::privacy:
        return QStringLiteral("QuorlinPrivacyPolicyURL");
    case Kind::terms:
        return QStringLiteral("QuorlinTermsURL");
    case Kind::licenses:
        return QStringLiteral("QuorlinLicenseInformationURL");
    }
    // Reached only by a value outside the enumeration, as each kind has its case.
    return {};
}

std::optional<QUrl> configuredHTTPSURL(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    const QString trimmed = text->trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    if (trimmed.isEmpty() || !url.isValid()) {
        return std::nullopt;
    }
    if (url.scheme().isEmpty() || url.scheme().toLower() != QLatin1String("https")) {
        return std::nullopt;
    }
    if (url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

std::optional<QUrl> configuredURL(const QString& infoKey, const QVariantMap& info)
{
    const QVariant value = info.value(infoKey);
    // A missing key gives an invalid QVariant and is refused here too; toString() alone would also
    // turn a number into text.
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return configuredHTTPSURL(value.toString());
}

std::optional<QUrl> configuredURL(const QString& infoKey)
{
    return configuredURL(infoKey, BundleInfo::dictionary());
}

QList<ProductInformationLink> informationLinks(const QVariantMap& info)
{
    QList<ProductInformationLink> links;
    for (const auto kind : allCasesIn(kProductLinkKindRaw)) {
        if (const auto url = configuredURL(infoKey(kind), info)) {
            links.append({kind, *url});
        }
    }
    return links;
}

QList<ProductInformationLink> informationLinks()
{
    return informationLinks(BundleInfo::dictionary());
}

} // namespace ProductConfiguration
