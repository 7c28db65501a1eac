#include "Core/WebsiteIconDiscovery.h"

#include "Core/WebsiteIconNetworkPolicy.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace WebsiteIconDiscovery {

namespace {

QStringList linkTags(const QString& html)
{
    static const QRegularExpression expression(QStringLiteral("<link\\b[^>]*>"),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList tags;
    auto it = expression.globalMatch(html);
    while (it.hasNext()) {
        tags << it.next().captured(0);
    }
    return tags;
}

const QRegularExpression& attributeExpression(const QString& name)
{
    static const QRegularExpression rel =
        QRegularExpression(QStringLiteral("\\brel\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression href =
        QRegularExpression(QStringLiteral("\\bhref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sizes =
        QRegularExpression(QStringLiteral("\\bsizes\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression type =
        QRegularExpression(QStringLiteral("\\btype\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                           QRegularExpression::CaseInsensitiveOption);
    if (name == QLatin1String("rel")) {
        return rel;
    }
    if (name == QLatin1String("href")) {
        return href;
    }
    if (name == QLatin1String("sizes")) {
        return sizes;
    }
    return type;
}

std::optional<QString> attribute(const QString& name, const QString& tag)
{
    const auto match = attributeExpression(name).match(tag);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    for (int group = 1; group <= 3; ++group) {
        if (match.capturedStart(group) >= 0) {
            QString value = match.captured(group);
            value.replace(QLatin1String("&amp;"), QLatin1String("&"));
            return value.trimmed();
        }
    }
    return std::nullopt;
}

struct Candidate {
    QString address; // as written
    QUrl url;
    int score = 0;
    int order = 0;
};

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

int largestSize(const std::optional<QString>& sizes)
{
    if (!sizes) {
        return 0;
    }
    int largest = 0;
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    for (const QString& token : sizes->toLower().split(whiteSpace, Qt::SkipEmptyParts)) {
        const QString width = token.split(QLatin1Char('x'), Qt::KeepEmptyParts).first();
        if (width.isEmpty() || width.size() > 5 ||
            !std::all_of(width.begin(), width.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            continue;
        }
        const int value = width.toInt();
        if (value >= 1 && value <= 8192) {
            largest = std::max(largest, value);
        }
    }
    return largest;
}

QList<QUrl> candidateURLs(const QString& html, const QUrl& pageURL)
{
    QList<QUrl> urls;
    for (const QString& address : candidateAddresses(html, pageURL.toString(QUrl::FullyEncoded))) {
        urls << QUrl(address);
    }
    return urls;
}

QStringList candidateAddresses(const QString& html, const QString& pageAddress)
{
    const QUrl pageURL(pageAddress);
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    QList<Candidate> candidates;
    const QStringList tags = linkTags(html);
    for (int order = 0; order < tags.size(); ++order) {
        const QString& tag = tags[order];
        const auto rel = attribute(QStringLiteral("rel"), tag);
        const auto href = attribute(QStringLiteral("href"), tag);
        if (!rel || !href || href->isEmpty()) {
            continue;
        }
        const QUrl reference(*href, QUrl::StrictMode);
        if (!reference.isValid()) {
            continue;
        }
        const QString address = WebsiteIconNetworkPolicy::resolvedAddress(pageAddress, *href);
        const QUrl url = pageURL.resolved(reference);
        if (!isWebAddress(url)) {
            continue;
        }
        const QStringList tokenList = rel->toLower().split(whiteSpace, Qt::SkipEmptyParts);
        const QSet<QString> tokens(tokenList.begin(), tokenList.end());
        const int size = largestSize(attribute(QStringLiteral("sizes"), tag));
        const bool svg = QFileInfo(url.path()).suffix().toLower() == QLatin1String("svg") ||
                         attribute(QStringLiteral("type"), tag)
                             .value_or(QString())
                             .toLower()
                             .contains(QLatin1String("svg"));
        int score = 0;
        if (tokens.contains(QStringLiteral("apple-touch-icon")) ||
            tokens.contains(QStringLiteral("apple-touch-icon-precomposed"))) {
            score = size == 0 ? 10180 : 10000 + size;
        } else if (tokens.contains(QStringLiteral("icon"))) {
            score = 1000 + size;
        } else {
            continue;
        }
        if (svg) {
            score -= 5000;
        }
        candidates.append({address, url, score, order});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    QList<std::pair<QString, QUrl>> combined;
    for (const Candidate& candidate : candidates) {
        combined.append({candidate.address, candidate.url});
    }
    for (const char* fallback : {"/apple-touch-icon.png", "/favicon.ico"}) {
        const QString reference = QString::fromLatin1(fallback);
        const QUrl url = pageURL.resolved(QUrl(reference));
        if (url.isValid()) {
            combined.append({WebsiteIconNetworkPolicy::resolvedAddress(pageAddress, reference), url});
        }
    }
    QStringList result;
    QSet<QString> seen;
    for (const auto& [address, url] : combined) {
        // One address, however written, unless its host was written differently.
        const QString key =
            url.toString(QUrl::FullyEncoded) + QLatin1Char(' ') +
            WebsiteIconNetworkPolicy::normalizedHost(WebsiteIconNetworkPolicy::writtenHost(address));
        if (!seen.contains(key)) {
            seen.insert(key);
            result << address;
        }
    }
    return result;
}

} // namespace WebsiteIconDiscovery
