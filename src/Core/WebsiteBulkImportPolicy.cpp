#include "Core/WebsiteBulkImportPolicy.h"

#include "Core/WebAddressRule.h"

#include <QSet>
#include <QUrl>

namespace WebsiteBulkImportPolicy {

std::optional<QString> addressKey(const QString& urlString)
{
    QUrl url(urlString.trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return std::nullopt;
    }
    url.setScheme(scheme);
    url.setHost(url.host().toLower());
    url.setFragment(QString());
    QString path = url.path(QUrl::FullyEncoded);
    if (path.endsWith(QChar(u'/'))) {
        path.chop(1);
        url.setPath(path, QUrl::TolerantMode);
    }
    const QString key = url.toString(QUrl::FullyEncoded);
    if (key.isEmpty()) {
        return std::nullopt;
    }
    return key;
}

QString sameSiteKey(const QString& urlString)
{
    return addressKey(urlString).value_or(urlString.trimmed());
}

Plan plan(const QList<RegisteredWebsite>& parsed, const QList<RegisteredWebsite>& existing)
{
    QSet<QString> known;
    for (const RegisteredWebsite& site : existing) {
        known.insert(sameSiteKey(site.urlString));
    }
    Plan result;
    for (const RegisteredWebsite& site : parsed) {
        std::optional<QString> key = addressKey(site.urlString);
        if (!key) {
            // Qt sees no host in "https:user:secret@host/", a browser does: such a line goes on to
            // the import, which refuses it with its reason as it refuses "https://user:secret@host/".
            if (!WebAddressRule::carriesCredentials(site.urlString)) {
                continue;
            }
            key = sameSiteKey(site.urlString);
        }
        if (known.contains(*key)) {
            ++result.skippedCount;
        } else {
            known.insert(*key);
            result.newWebsites.append(site);
        }
    }
    return result;
}

} // namespace WebsiteBulkImportPolicy
