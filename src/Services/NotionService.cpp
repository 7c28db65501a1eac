/*
 * Sends a piece of text to Notion, either as a new page in a data source or as paragraphs appended
 * to an existing block. `capture` reads the token from the secret store, normalizes the configured
 * identifier and passes both to `send`, which builds the request and turns the reply into one
 * outcome. An empty outcome means success; otherwise an error says whether token, identifier, API
 * or connection was the cause. The store and the network answer through callbacks, so both paths
 * guard against the service being destroyed in between.
 */
#include "Services/NotionService.h"

#include "Core/Graphemes.h"
#include "Models/BundleInfo.h"
#include "Platform/SecretStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>

namespace {

QJsonObject textObject(const QString& content)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                       {QStringLiteral("text"), QJsonObject{{QStringLiteral("content"), content}}}};
}

// One paragraph block per chunk. Blank text still gives one block with empty content, because
// `textChunks` returns a single empty string for it.
QJsonArray paragraphs(const QString& text)
{
    QJsonArray blocks;
    for (const QString& chunk : NotionService::textChunks(text)) {
        blocks.append(QJsonObject{
            {QStringLiteral("object"), QStringLiteral("block")},
            {QStringLiteral("type"), QStringLiteral("paragraph")},
            {QStringLiteral("paragraph"),
             QJsonObject{{QStringLiteral("rich_text"), QJsonArray{textObject(chunk)}}}},
        });
    }
    return blocks;
}

// Takes the first line that is not empty, cut to 120 graphemes: "\n\nBuy milk\nEggs" gives "Buy
// milk". The fixed title is used when the text is empty or holds nothing but line breaks; a line
// of spaces counts as a line.
QString pageTitle(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    const QStringList lines = text.split(breaks, Qt::SkipEmptyParts);
    return lines.isEmpty() ? QStringLiteral("Quorlinメモ") : Graphemes::prefix(lines.first(), 120);
}

// Full-width digits and letters count as what they look like.
QChar asciiHexDigit(QChar c)
{
    // Expects lower case, which `normalized` sees to beforehand. '７' becomes '7' and 'ｃ' becomes
    // 'c'; other characters come back unchanged and are left for the caller to refuse.
    const char16_t u = c.unicode();
    if (u >= u'０' && u <= u'９') {
        return QChar(u'0' + (u - u'０'));
    }
    if (u >= u'ａ' && u <= u'ｆ') {
        return QChar(u'a' + (u - u'ａ'));
    }
    return c;
}

} // namespace

QString NotionServiceError::description(AppLanguage language) const
{
    switch (kind) {
    case Kind::tokenMissing:
        return FailureTexts::reason(FailureText::notionTokenMissing).text(language);
    case Kind::invalidIdentifier:
        return FailureTexts::reason(FailureText::notionInvalidIdentifier).text(language);
    case Kind::rejected:
        return FailureTexts::reason(FailureText::notionRejected, {message}).text(language);
    case Kind::transport:
        // The message is already a complete reason here, so it is returned as it is, whereas a
        // rejection wraps it in a sentence of its own.
        break;
    }
    return message.text(language);
}

namespace NotionIdentifier {

// Accepts a bare identifier, one with hyphens, or a whole page link, and returns 32 lower-case hex
// digits. For a link ending in "/My-Notes-" plus 32 digits and "?v=1", the query goes first, then
// everything up to the last slash, then the hyphens; the last 32 characters are the identifier and
// "MyNotes" before them is dropped.
std::optional<QString> normalized(const QString& raw)
{
    static const QRegularExpression queryOrFragment(QStringLiteral("[?#]"));
    QString text = raw;
    // Has to come before the split at slashes, since a query or fragment may contain slashes
    // itself and its tail would then be taken for the identifier.
    if (const QStringList pieces = text.split(queryOrFragment, Qt::SkipEmptyParts); !pieces.isEmpty()) {
        text = pieces.first();
    }
    if (const QStringList pieces = text.split(QLatin1Char('/'), Qt::SkipEmptyParts); !pieces.isEmpty()) {
        text = pieces.last();
    }
    text.remove(QLatin1Char('-'));
    // `right(32)` would hand back a shorter text whole, so without this test a few hex digits
    // would pass as an identifier.
    if (text.size() < 32) {
        return std::nullopt;
    }
    QString identifier;
    for (const QChar c : text.right(32).toLower()) {
        const QChar digit = asciiHexDigit(c);
        if (!((digit >= QLatin1Char('0') && digit <= QLatin1Char('9')) ||
              (digit >= QLatin1Char('a') && digit <= QLatin1Char('f')))) {
            return std::nullopt;
        }
        identifier.append(digit);
    }
    return identifier;
}

} // namespace NotionIdentifier

QString NotionService::tokenService()
{
    return BundleInfo::bundleIdentifier() + QStringLiteral(".local.notion");
}

NotionService::NotionService(SecretStore& secrets, QNetworkAccessManager& network, QUrl apiBase,
                             int timeoutMilliseconds, QObject* parent)
    : QObject(parent), m_secrets(secrets), m_network(network), m_apiBase(std::move(apiBase)),
      m_timeoutMilliseconds(timeoutMilliseconds)
{
    QPointer<NotionService> self(this);
    // The store may answer after this object is gone, hence the guarded pointer. The signal is
    // emitted when the answer differs from the current flag, so a missing token at the start
    // causes no notification.
    m_secrets.readSecret(tokenService(), tokenAccount(), [self](std::optional<QString> token) {
        if (self && token.has_value() != self->m_hasToken) {
            self->m_hasToken = token.has_value();
            emit self->hasTokenChanged();
        }
    });
}

// Splits the trimmed text into pieces of at most 1900 graphemes, cutting at grapheme boundaries so
// that no visible character is torn apart.
QStringList NotionService::textChunks(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return {QString()};
    }
    QStringList chunks;
    const QList<qsizetype> bounds = Graphemes::boundaries(trimmed);
    constexpr qsizetype kChunk = 1900;
    // `bounds` also holds the end position, so n graphemes give n + 1 entries. With 4000 graphemes
    // the pieces start at 0, 1900 and 3800, the last one 200 long; with exactly 3800 the loop
    // stops after two and adds no empty piece.
    for (qsizetype first = 0; first + 1 < bounds.size(); first += kChunk) {
        const qsizetype last = qMin(first + kChunk, bounds.size() - 1);
        chunks.append(trimmed.mid(bounds.at(first), bounds.at(last) - bounds.at(first)));
    }
    return chunks;
}

// A data source gets a new page with title and body; any other target kind is treated as a block
// to which the paragraphs are appended at the end. The first line of a new page's text appears
// both in its title and in its body.
NotionService::Request NotionService::makeRequest(const QString& text, const QString& identifier,
                                                  const NotionCaptureConfiguration& configuration)
{
    if (configuration.kind == NotionTargetKind::dataSource) {
        // Trimming serves just to detect a blank setting. A name that is set is sent exactly as
        // stored, since it serves as the key of the property.
        const QString property = configuration.titleProperty.trimmed().isEmpty()
                                     ? QStringLiteral("Name")
                                     : configuration.titleProperty;
        QJsonObject body{
            {QStringLiteral("parent"), QJsonObject{{QStringLiteral("type"), QStringLiteral("data_source_id")},
                                                   {QStringLiteral("data_source_id"), identifier}}},
            {QStringLiteral("properties"),
             QJsonObject{{property,
                          QJsonObject{{QStringLiteral("type"), QStringLiteral("title")},
                                      {QStringLiteral("title"), QJsonArray{textObject(pageTitle(text))}}}}}},
            {QStringLiteral("children"), paragraphs(text)},
        };
        return {QByteArrayLiteral("POST"), QStringLiteral("/v1/pages"), body};
    }
    QJsonObject body{
        {QStringLiteral("children"), paragraphs(text)},
        {QStringLiteral("position"), QJsonObject{{QStringLiteral("type"), QStringLiteral("end")}}},
    };
    return {QByteArrayLiteral("PATCH"),
            QStringLiteral("/v1/blocks/") + identifier + QStringLiteral("/children"), body};
}

std::optional<QString> NotionService::apiMessage(const QByteArray& body)
{
    // Unreadable JSON gives a null document whose object is empty, so a body such as an HTML error
    // page ends in nullopt instead of a message.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue message = document.object().value(QStringLiteral("message"));
    if (!document.isObject() || !message.isString()) {
        return std::nullopt;
    }
    return message.toString();
}

void NotionService::capture(const QString& text, const NotionCaptureConfiguration& configuration, Done done)
{
    QPointer<NotionService> self(this);
    // The token is read anew for each capture and `m_hasToken` is not consulted, so a token stored
    // or removed since the last capture takes effect. Token and identifier are both settled before
    // anything goes to the network. If the service is destroyed before the store answers, `done`
    // is not called.
    m_secrets.readSecret(tokenService(), tokenAccount(),
                         [self, text, configuration, done = std::move(done)](std::optional<QString> token) {
                             if (!self) {
                                 return;
                             }
                             if (!token) {
                                 done(NotionServiceError{NotionServiceError::Kind::tokenMissing, {}});
                                 return;
                             }
                             const std::optional<QString> identifier =
                                 NotionIdentifier::normalized(configuration.identifier);
                             if (!identifier) {
                                 done(NotionServiceError{NotionServiceError::Kind::invalidIdentifier, {}});
                                 return;
                             }
                             self->send(text, *token, *identifier, configuration, done);
                         });
}

void NotionService::send(const QString& text, const QString& token, const QString& identifier,
                         const NotionCaptureConfiguration& configuration, Done done)
{
    const Request request = makeRequest(text, identifier, configuration);
    QUrl url = m_apiBase;
    // The request path starts with a slash, so one at the end of the base path is cut: "/api/" and
    // "/v1/pages" give "/api/v1/pages", and an empty base path gives "/v1/pages".
    url.setPath(url.path().chopped(url.path().endsWith(QLatin1Char('/')) ? 1 : 0) + request.path);
    QNetworkRequest http(url);
    http.setTransferTimeout(m_timeoutMilliseconds);
    // The token must not follow a redirect to another address; the API never redirects.
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    http.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8());
    http.setRawHeader(QByteArrayLiteral("Notion-Version"), QByteArrayLiteral("2026-03-11"));
    http.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply = m_network.sendCustomRequest(
        http, request.method, QJsonDocument(request.body).toJson(QJsonDocument::Compact));
    // With the service as context, destroying it disconnects this handler and `done` is not
    // called.
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The status is looked at before the error, because Qt reports a 4xx or 5xx as an error
        // too, although its body may carry the API's explanation. A redirect, which is not
        // followed, also ends up as rejected.
        if (status.isValid()) {
            const int code = status.toInt();
            if (code >= 200 && code <= 299) {
                done(std::nullopt);
                return;
            }
            const std::optional<QString> said = apiMessage(reply->readAll());
            done(NotionServiceError{NotionServiceError::Kind::rejected,
                                    said ? FailureReason(*said)
                                         : FailureTexts::reason(FailureText::notionCheckSharing)});
            return;
        }
        // An expired transfer time-out aborts the reply, which Qt can report as a cancelled
        // operation, so both codes are told to the user as a time-out.
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError ||
                              reply->error() == QNetworkReply::TimeoutError;
        done(NotionServiceError{
            NotionServiceError::Kind::transport,
            timedOut ? FailureTexts::reason(FailureText::notionTimedOut)
                     : FailureTexts::reason(FailureText::notionUnreachable,
                                            {FailureReason(QString(), reply->errorString())})});
    });
}
