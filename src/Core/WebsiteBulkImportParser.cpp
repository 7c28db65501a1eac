#include "Core/WebsiteBulkImportParser.h"

#include "Core/WebAddressRule.h"

#include <QRegularExpression>
#include <QUrl>

#include <array>

namespace {

// A piece that reads as an absolute address whose scheme begins with "http" (the scheme is
// checked strictly below, by the normalised address), or any piece with an address a browser reads
// with a user or password in it: that one goes on to be refused with its reason, never dropped.
bool looksLikeAddress(const QString& piece)
{
    const QUrl url(piece, QUrl::StrictMode);
    return (url.isValid() && url.scheme().toLower().startsWith(QLatin1String("http"))) ||
           WebAddressRule::carriesCredentials(piece);
}

std::optional<RegisteredWebsite> website(const QString& name, const QString& address)
{
    RegisteredWebsite site;
    site.id = QUuid::createUuid();
    site.name = name;
    site.urlString = address;
    // An address a browser reads with a name or password in it goes on to be refused as such, even
    // where Qt sees no host ("https:user:secret@host/").
    if (!site.normalizedURL() && !WebAddressRule::carriesCredentials(site.urlString)) {
        return std::nullopt;
    }
    return site;
}

std::optional<RegisteredWebsite> bySeparator(const QString& line, const QString& separator)
{
    if (!line.contains(separator)) {
        return std::nullopt;
    }
    QStringList pieces;
    for (const QString& piece : line.split(separator)) {
        const QString trimmed = WebAddressRule::trimmed(piece);
        if (!trimmed.isEmpty()) {
            pieces.append(trimmed);
        }
    }
    if (pieces.size() < 2) {
        return std::nullopt;
    }
    const auto address = std::find_if(pieces.cbegin(), pieces.cend(), looksLikeAddress);
    if (address == pieces.cend()) {
        return std::nullopt;
    }
    const QString name = address == pieces.cbegin() ? pieces.at(1) : pieces.at(0);
    return website(name, *address);
}

std::optional<RegisteredWebsite> byWords(const QString& line)
{
    // Any Unicode white space: a full-width space (U+3000) typed with a Japanese input method
    // separates words as a plain one does.
    static const QRegularExpression whitespace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QStringList words;
    for (const QString& word : line.split(whitespace, Qt::SkipEmptyParts)) {
        const QString trimmed = WebAddressRule::trimmed(word);
        if (!trimmed.isEmpty()) {
            words.append(trimmed);
        }
    }
    const auto address = std::find_if(words.cbegin(), words.cend(), looksLikeAddress);
    if (address == words.cend()) {
        return std::nullopt;
    }
    const QString url = *address;
    words.removeAt(address - words.cbegin());
    QString name = words.join(QChar(u' '));
    if (name.isEmpty()) {
        // An address with a user or password alone on its line (its name on the line before, as
        // a pasted line separator leaves it) is refused all the same, named by what follows its
        // last "@", which holds nothing of the user or password.
        if (!WebAddressRule::carriesCredentials(url)) {
            return std::nullopt;
        }
        name = WebAddressRule::read(url).host();
        if (name.isEmpty()) {
            name = url.section(QLatin1Char('@'), -1);
        }
    }
    return website(name, url);
}

} // namespace

namespace WebsiteBulkImportParser {

QList<RegisteredWebsite> parse(const QString& text)
{
    static const QRegularExpression lineBreak(
        QStringLiteral("[\\x{000A}-\\x{000D}\\x{0085}\\x{2028}\\x{2029}]"));
    QList<RegisteredWebsite> websites;
    for (const QString& line : text.split(lineBreak)) {
        if (auto site = parseLine(line)) {
            websites.append(*site);
        }
    }
    return websites;
}

std::optional<RegisteredWebsite> parseLine(const QString& line)
{
    const QString trimmed = WebAddressRule::trimmed(line);
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    static const std::array<QString, 4> separators{QStringLiteral("\t"), QStringLiteral(" | "),
                                                   QStringLiteral("｜"), QStringLiteral(",")};
    for (const QString& separator : separators) {
        if (auto site = bySeparator(trimmed, separator)) {
            return site;
        }
    }
    return byWords(trimmed);
}

} // namespace WebsiteBulkImportParser
