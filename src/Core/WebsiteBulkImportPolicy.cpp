#include "Core/WebsiteBulkImportPolicy.h"

#include "Core/WebAddressRule.h"
#include "Core/WebsiteBulkImportParser.h"
#include "Models/InterfaceText.h"

#include <QRegularExpression>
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

namespace {

bool bulkPlanIsLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

} // namespace

QStringList lines(const QString& text)
{
    QStringList split;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!bulkPlanIsLineBreak(text[i])) {
            continue;
        }
        split.append(text.mid(begin, i - begin));
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            ++i;
        }
        begin = i + 1;
    }
    split.append(text.mid(begin));
    return split;
}

namespace {

// What a refusal for credentials names: the site's name when the text reads as one, else the host
// after the address's last "@", which holds nothing of the user or password.
QString bulkPlanCredentialsName(const QString& text)
{
    if (const std::optional<RegisteredWebsite> site = WebsiteBulkImportParser::parseLine(text)) {
        if (!WebAddressRule::trimmed(site->name).isEmpty()) {
            return WebAddressRule::trimmed(site->name);
        }
    }
    return WebAddressRule::read(WebAddressRule::trimmed(text)).host();
}

// Whether a line ends with a separator, its address left for the next line.
bool bulkPlanEndsWithSeparator(const QString& line)
{
    QString end = line;
    while (!end.isEmpty() && end.back().isSpace() && end.back() != QLatin1Char('\t')) {
        end.chop(1);
    }
    return end.endsWith(QLatin1Char('\t')) || end.endsWith(QLatin1Char('|')) || end.endsWith(u'｜') ||
           end.endsWith(QLatin1Char(','));
}

// Why a line that gives no site (and names no user or password) is refused: it holds an http(s)
// address that can be opened, only no name stands apart from it: alone ("https://d.example/"), or
// joined to it by a bar that lacks the spaces the " | " separator has ("Dee|https://d.example/",
// which the sheet's own subtitle says may be used); or it holds none.
Refusal::Reason bulkPlanNoSiteReason(const QString& line)
{
    static const QRegularExpression address(QStringLiteral("https?://[^\\s|｜,]+"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    if (!line.contains(QLatin1String("://"))) {
        return Refusal::Reason::noAddress; // no pass of the expression over lines without an address
    }
    QRegularExpressionMatchIterator found = address.globalMatch(line);
    while (found.hasNext()) {
        RegisteredWebsite site;
        site.urlString = found.next().captured();
        if (site.normalizedURL()) {
            // A bar and any other word would have given a site: the bar is joined to the address.
            return line.contains(QLatin1Char('|')) ? Refusal::Reason::barUnspaced : Refusal::Reason::noName;
        }
    }
    return Refusal::Reason::noAddress;
}

} // namespace

Plan plan(const QString& text, const QList<RegisteredWebsite>& existing)
{
    using Reason = Refusal::Reason;
    QSet<QString> known;
    for (const RegisteredWebsite& site : existing) {
        known.insert(sameSiteKey(site.urlString));
    }
    const QStringList lines = WebsiteBulkImportPolicy::lines(text);
    Plan result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        if (WebAddressRule::trimmed(lines[i]).isEmpty()) {
            continue;
        }
        const std::optional<RegisteredWebsite> site = WebsiteBulkImportParser::parseLine(lines[i]);
        if (!site) {
            const qsizetype next = i + 1;
            if (next < lines.size() && !WebAddressRule::trimmed(lines[next]).isEmpty()) {
                const QString joined = lines[i] + lines[next];
                const std::optional<RegisteredWebsite> nextSite =
                    WebsiteBulkImportParser::parseLine(lines[next]);
                const bool nextStandsAlone =
                    (nextSite && !WebAddressRule::carriesCredentials(nextSite->urlString)) ||
                    (WebAddressRule::mentionsAddressWithCredentials(lines[next]) &&
                     !bulkPlanEndsWithSeparator(lines[i]));
                if (!nextStandsAlone && WebAddressRule::mentionsAddressWithCredentials(joined)) {
                    const QString name = bulkPlanCredentialsName(joined);
                    result.refused.append({number, Reason::credentials, name});
                    result.refused.append({number + 1, Reason::credentials, name});
                    ++i;
                    continue;
                }
            }
            if (WebAddressRule::mentionsAddressWithCredentials(lines[i])) {
                result.refused.append({number, Reason::credentials, bulkPlanCredentialsName(lines[i])});
            } else {
                result.refused.append({number, bulkPlanNoSiteReason(lines[i]), {}});
            }
            continue;
        }
        // As the store refuses it: the address as stored, before Qt reads it.
        if (WebAddressRule::carriesCredentials(site->urlString.trimmed())) {
            result.refused.append({number, Reason::credentials, site->name.trimmed()});
            continue;
        }
        const std::optional<QString> key = addressKey(site->urlString);
        if (!key) {
            result.refused.append({number, Reason::noAddress, {}});
            continue;
        }
        if (known.contains(*key)) {
            ++result.skippedCount;
        } else {
            known.insert(*key);
            result.newWebsites.append(*site);
        }
    }
    return result;
}

QString refusalReason(const Refusal& refusal, AppLanguage language)
{
    switch (refusal.reason) {
    case Refusal::Reason::credentials:
        return WebAddressRule::credentialsRefusal(refusal.name, language);
    case Refusal::Reason::noName:
        return language.text(UiText::websiteNameMissing);
    case Refusal::Reason::barUnspaced:
        return language.text(UiText::websiteBarUnspaced);
    case Refusal::Reason::noAddress:
        break;
    }
    return language.text(UiText::websiteURLInvalid);
}

} // namespace WebsiteBulkImportPolicy
