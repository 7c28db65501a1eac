/*
 * Tests what NotionService sends for a captured text, how failures turn into messages for the
 * user, and that the token stays out of the logs. The fixture puts a token into a fake secret
 * store, and its capture() waits for the asynchronous callback and returns the error, with an
 * empty optional for success. Tests that expect an answer set the server's response first, then
 * capture, then inspect the recorded request or the error. The last two tests use no server and
 * check identifier parsing and request building directly.
 */
#include "Services/NotionService.h"

#include "Support/FakeSecretStore.h"
#include "Support/LocalHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

const QString kToken = QStringLiteral("secret_T0kenThatMustStayHidden");
// This is the normalized form of an identifier: 32 hex digits in lower case without hyphens. Tests
// pass other spellings and expect this one back.
const QString kPage = QStringLiteral("0123456789abcdef0123456789abcdef");

// Every message of every category while it lives, so that a test can look for a secret in them.
class LogCapture {
public:
    // Debug output is switched on for all categories, since messages filtered out earlier would
    // not reach the handler. Create the capture before the calls whose log is to be searched.
    LogCapture()
    {
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& line) { s_lines.append(line); });
    }
    // Puts the earlier handler back, so messages from later tests no longer gather in s_lines.
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QString all() { return s_lines.join('\n'); }

private:
    // Static because a Qt message handler is a plain function pointer and its lambda cannot
    // capture an object. All instances share the list and the constructor clears it, so only one
    // capture should live at a time.
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

class NotionServiceTest : public ::testing::Test {
protected:
    // The token is stored before the test body runs, so services built on secrets find it; a test
    // for a missing token needs a store of its own.
    NotionServiceTest() { secrets.set(NotionService::tokenService(), NotionService::tokenAccount(), kToken); }

    // Drives the event loop by hand until the callback sets finished or 15 seconds have passed.
    std::optional<NotionServiceError> capture(NotionService& service, const QString& text,
                                              const NotionCaptureConfiguration& configuration)
    {
        bool finished = false;
        std::optional<NotionServiceError> result;
        service.capture(text, configuration, [&](std::optional<NotionServiceError> error) {
            finished = true;
            result = error;
        });
        const QDeadlineTimer deadline(15000);
        while (!finished && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        }
        // Success and a callback that never came both leave result empty; this check is what tells
        // them apart.
        EXPECT_TRUE(finished);
        return result;
    }

    FakeSecretStore secrets;
    QNetworkAccessManager network;
    LocalHttpServer server;
};

TEST_F(NotionServiceTest, AppendsParagraphsToAPageWithTheHeadersNotionExpects)
{
    LogCapture logs;
    NotionService service(secrets, network, server.baseUrl());
    EXPECT_TRUE(service.hasToken());
    server.setResponse({200, "{}"});
    // The outer spaces and the newline are to be trimmed, leaving 1900 + 1900 + 200 = 4000
    // characters and so three paragraphs. The middle part takes three bytes per character in
    // UTF-8, which shows that the limit of 1900 counts characters and not bytes.
    const QString text = "  " + QString(1900, 'a') + QString(1900, QChar(u'あ')) + QString(200, 'c') + "\n";
    // The target is a whole page address with a title, an identifier in upper case, a query and a
    // fragment; the request path below must hold only the normalized identifier.
    EXPECT_EQ(
        capture(service, text,
                {NotionTargetKind::page, "https://www.notion.so/Plan-" + kPage.toUpper() + "?v=1#x", ""}),
        std::nullopt);

    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request& request = server.requests().first();
    EXPECT_EQ(request.method, "PATCH");
    EXPECT_EQ(request.path, "/v1/blocks/" + kPage.toUtf8() + "/children");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer " + kToken.toUtf8());
    EXPECT_EQ(request.headers.value("notion-version"), "2026-03-11");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QJsonArray children = body["children"].toArray();
    ASSERT_EQ(children.size(), 3);
    const auto content = [&](int i) {
        return children[i]["paragraph"]["rich_text"][0]["text"]["content"].toString();
    };
    EXPECT_EQ(content(0), QString(1900, 'a'));
    EXPECT_EQ(content(1), QString(1900, QChar(u'あ')));
    EXPECT_EQ(content(2), QString(200, 'c'));
    EXPECT_EQ(children[0]["type"].toString(), "paragraph");
    EXPECT_EQ(body["position"]["type"].toString(), "end");
    // The Authorization header above proves that the token was in use during this capture, so its
    // absence from the log means something.
    EXPECT_FALSE(logs.all().contains(kToken));
}

TEST_F(NotionServiceTest, CreatesADataSourcePageTitledByTheFirstLine)
{
    NotionService service(secrets, network, server.baseUrl());
    // A 201 has to count as success, just like the 200 for appended paragraphs.
    server.setResponse({201, "{\"object\":\"page\"}"});
    EXPECT_EQ(capture(service, "\n   \nBuy milk\nand eggs", {NotionTargetKind::dataSource, kPage, " Task "}),
              std::nullopt);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().method, "POST");
    EXPECT_EQ(server.requests().first().path, "/v1/pages");
    const QJsonObject body = QJsonDocument::fromJson(server.requests().first().body).object();
    EXPECT_EQ(body["parent"]["data_source_id"].toString(), kPage);
    // A first line of spaces is a line and titles the page; the property keeps its spaces.
    EXPECT_EQ(body["properties"][" Task "]["title"][0]["text"]["content"].toString(), "   ");
}

TEST_F(NotionServiceTest, RefusalsAndTimeOutsBecomeClearErrors)
{
    LogCapture logs;
    NotionService service(secrets, network, server.baseUrl());
    // The last argument makes this service give up long before the 15 seconds of capture(), so the
    // silent server below gives a timeout error.
    NotionService impatient(secrets, network, server.baseUrl(), 300);
    const NotionCaptureConfiguration page{NotionTargetKind::page, kPage, ""};

    // The message from a JSON error body is appended to the fixed opening sentence.
    server.setResponse({401, "{\"object\":\"error\",\"message\":\"API token is invalid.\"}"});
    const auto unauthorized = capture(service, "x", page);
    ASSERT_TRUE(unauthorized);
    EXPECT_EQ(unauthorized->description(), "Notionへ記録できませんでした。API token is invalid.");

    // An HTML body holds no such message, so the general hint about sharing settings and the ID
    // takes its place.
    server.setResponse({502, "<html>Bad Gateway</html>", "text/html"});
    const auto badGateway = capture(service, "x", page);
    ASSERT_TRUE(badGateway);
    EXPECT_EQ(badGateway->description(),
              "Notionへ記録できませんでした。Notion側の共有設定とIDを確認してください。");

    // Without a status the server sends no answer. The error is then of the transport kind but has
    // its own timeout wording.
    server.setResponse({std::nullopt, {}});
    const auto silent = capture(impatient, "x", page);
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->kind, NotionServiceError::Kind::transport);
    EXPECT_EQ(silent->description(), "Notionから時間内に応答がありませんでした。");
    EXPECT_FALSE(logs.all().contains(kToken));
}

// A Notion that cannot be reached is told in the interface's language: the network library's English
// words only in the English form.
TEST_F(NotionServiceTest, AnUnreachableNotionIsToldInTheInterfaceLanguage)
{
    // Port 1 on the loopback address is expected to have no listener, so the connection fails
    // without any outside network.
    NotionService service(secrets, network, QUrl("http://127.0.0.1:1/"));
    const auto refused = capture(service, "x", {NotionTargetKind::page, kPage, ""});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, NotionServiceError::Kind::transport);
    QString japanese = refused->description(AppLanguage::japanese);
    // remove() edits the string in place and takes out the product name, the one Latin word
    // allowed; any Latin letter still left would come from the library's English text.
    EXPECT_FALSE(japanese.remove("Notion").contains(QRegularExpression("[A-Za-z]")))
        << refused->description().toStdString();
    EXPECT_TRUE(refused->description(AppLanguage::english).contains("Couldn’t reach Notion ("));
}

TEST_F(NotionServiceTest, TokenIsCheckedBeforeTheIdentifierAndNothingIsSentWithoutBoth)
{
    NotionService service(secrets, network, server.baseUrl());
    // The token is present here, so the malformed identifier is what gets reported.
    const auto badIdentifier = capture(service, "x", {NotionTargetKind::page, "not-an-id", ""});
    EXPECT_EQ(badIdentifier, (NotionServiceError{NotionServiceError::Kind::invalidIdentifier, {}}));

    FakeSecretStore empty;
    NotionService withoutToken(empty, network, server.baseUrl());
    EXPECT_FALSE(withoutToken.hasToken());
    // The identifier is just as malformed as before, yet the missing token is reported, which
    // fixes the order of the two checks.
    const auto missing = capture(withoutToken, "x", {NotionTargetKind::page, "not-an-id", ""});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->description(),
              "Notion連携トークンが未設定です。設定の「連携・登録先」で登録してください。");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(NotionIdentifierTest, NormalizesIdentifiersAndAddresses)
{
    // Accepted forms are hyphenated, embedded in an address, and full-width characters folded to
    // ASCII. In the address, the title, query and fragment contain hex characters too (the f in
    // "of", the 4 in "pvs=4"), and these must not join the identifier. Rejected are 31 digits, 32
    // characters ending in g, and empty input.
    struct Case {
        QString raw;
        std::optional<QString> identifier;
    } cases[] = {
        {"01234567-89ab-cdef-0123-456789abcdef", kPage},
        {"https://www.notion.so/team/Plan-of-week-0123456789ABCDEF0123456789ABCDEF?pvs=4#frag", kPage},
        {"０１２３４５６７８９ａｂｃｄｅｆ0123456789abcdef", kPage},
        {QString(31, 'a'), std::nullopt},
        {QString(31, 'a') + "g", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NotionIdentifier::normalized(c.raw), c.identifier) << c.raw.toStdString();
    }
}

TEST(NotionServiceRequestTest, EmptyTextGivesOneEmptyParagraphAndTheDefaultTitle)
{
    // Blank text still gives one empty chunk, not an empty list, so a request has at least one
    // paragraph.
    EXPECT_EQ(NotionService::textChunks(" \n "), QStringList({""}));
    // A property name of only spaces falls back to "Name", whereas " Task " above keeps its
    // spaces. Empty text has no first line to use, so the default title appears.
    const NotionService::Request request =
        NotionService::makeRequest("", kPage, {NotionTargetKind::dataSource, kPage, "  "});
    EXPECT_EQ(request.body["properties"]["Name"]["title"][0]["text"]["content"].toString(), "Quorlinメモ");
    EXPECT_EQ(request.body["children"].toArray().size(), 1);
    // Only a string under "message" in a JSON object counts; an array or a number there gives no
    // message.
    EXPECT_EQ(NotionService::apiMessage("[\"message\"]"), std::nullopt);
    EXPECT_EQ(NotionService::apiMessage("{\"message\":3}"), std::nullopt);
}

} // namespace
