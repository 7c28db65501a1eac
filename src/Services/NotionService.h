#pragma once

#include "Models/FailureReason.h"

#include "Models/NotionTargetKind.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class SecretStore;

struct NotionCaptureConfiguration {
    NotionTargetKind kind = NotionTargetKind::page;
    QString identifier;    // as the user entered it: an identifier or a Notion address
    QString titleProperty; // the data source's title property
};

struct NotionServiceError {
    enum class Kind { rejected, tokenMissing, invalidIdentifier, transport };
    Kind kind = Kind::rejected;
    // What Notion said (rejected) or what went wrong on the way (transport); the network's own
    // words are the same in both languages.
    FailureReason message;

    QString description(AppLanguage language = AppLanguage::japanese) const;
    bool operator==(const NotionServiceError&) const = default;
};

namespace NotionIdentifier {
// The 32 lower-case hexadecimal digits of a page or data source, from an identifier or an address.
std::optional<QString> normalized(const QString& raw);
} // namespace NotionIdentifier

// Records launcher text in Notion over HTTPS: appended to a page, or as a new page of a data
// source. The token is read from the Secret Service on every capture and goes nowhere but the
// request's Authorization header. Main thread only.
class NotionService : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<NotionServiceError>)>;

    static constexpr int defaultTimeoutMilliseconds = 60000;
    static QString tokenService(); // the program's bundle identifier + ".local.notion"
    static QString tokenAccount() { return QStringLiteral("internal-integration-token"); }
    static QUrl publicApiBase() { return QUrl(QStringLiteral("https://api.notion.com")); }

    // `apiBase` is fixed by the program; tests point it at a local server.
    NotionService(SecretStore& secrets, QNetworkAccessManager& network, QUrl apiBase = publicApiBase(),
                  int timeoutMilliseconds = defaultTimeoutMilliseconds, QObject* parent = nullptr);

    // Whether the Secret Service held a token when the service was made (false until it answers).
    bool hasToken() const { return m_hasToken; }

    // `done` runs once on the main thread, after Notion accepted the text or with the reason.
    void capture(const QString& text, const NotionCaptureConfiguration& configuration, Done done);

    static QStringList textChunks(const QString& text);
    // The request's method, path below the API base, and JSON body.
    struct Request {
        QByteArray method;
        QString path;
        QJsonObject body;
    };
    static Request makeRequest(const QString& text, const QString& identifier,
                               const NotionCaptureConfiguration& configuration);
    static std::optional<QString> apiMessage(const QByteArray& body);

signals:
    void hasTokenChanged();

private:
    void send(const QString& text, const QString& token, const QString& identifier,
              const NotionCaptureConfiguration& configuration, Done done);

    SecretStore& m_secrets;
    QNetworkAccessManager& m_network;
    QUrl m_apiBase;
    int m_timeoutMilliseconds;
    bool m_hasToken = false;
};
