/*
 * These tests read a token from the desktop's Secret Service and follow it into the authorization
 * header of a Notion request, checking that it appears in no log line. Others check that a missing
 * service or session bus gives no secret, without a program being started to find a bus. The last
 * runs the script that provides a private Secret Service and expects it to fail when a needed
 * program is absent. Reads are answered through a callback, so the tests turn the event loop while
 * they wait.
 */
#include "Platform/Linux/KeychainSecretStore.h"
#include "Services/NotionService.h"

#include "Support/LocalHttpServer.h"
#include "Support/NoSessionBus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The log check searches for exactly this text, so it must be distinctive enough not to turn up by
// chance.
const QString kToken = QStringLiteral("secret_RealServiceToken42");

// Turns the callback into a return value by running events for up to 20 seconds. An empty result
// can mean "no secret" or "no answer"; the check on `answered` tells them apart by failing the
// test in the second case.
std::optional<QString> readNow(KeychainSecretStore& store, const QString& service, const QString& account)
{
    bool answered = false;
    std::optional<QString> secret;
    store.readSecret(service, account, [&](std::optional<QString> value) {
        answered = true;
        secret = value;
    });
    const QDeadlineTimer deadline(20000);
    while (!answered && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_TRUE(answered);
    return secret;
}

// A Qt message handler is a plain function pointer, so its lambda can capture nothing and needs a
// list outside the test.
QStringList s_logLines;

// Run by ctest inside a private D-Bus session with its own keyring (tests/Platform/with-secret-service).
TEST(KeychainSecretServiceTest, ATokenStoredWithSecretToolReachesNotionAndNoLog)
{
    if (qgetenv("QUORLIN_SECRET_SERVICE") != "1") {
        GTEST_SKIP() << "needs the private Secret Service of tests/Platform/with-secret-service";
    }
    QProcess store;
    // The attributes "user" and "server" carry the account and service that the store is asked for
    // below.
    store.start("secret-tool", {"store", "--label=Quorlin Notion", "user", NotionService::tokenAccount(),
                                "server", NotionService::tokenService(), "type", "plaintext"});
    ASSERT_TRUE(store.waitForStarted());
    store.write(kToken.toUtf8());
    // secret-tool reads the secret from its standard input; closing the channel marks the end.
    store.closeWriteChannel();
    ASSERT_TRUE(store.waitForFinished(20000));
    ASSERT_EQ(store.exitCode(), 0) << store.readAllStandardError().toStdString();

    // Debug output is switched on for every category, so that the log check covers the most
    // talkative case.
    QLoggingCategory::setFilterRules("*.debug=true");
    s_logLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& line) { s_logLines.append(line); });

    KeychainSecretStore secrets;
    EXPECT_EQ(readNow(secrets, NotionService::tokenService(), NotionService::tokenAccount()), kToken);
    // The service matches but the account does not, so one matching attribute is not enough.
    EXPECT_EQ(readNow(secrets, NotionService::tokenService(), "another-account"), std::nullopt);

    LocalHttpServer server;
    server.setResponse({200, "{}"});
    QNetworkAccessManager network;
    NotionService notion(secrets, network, server.baseUrl());
    bool done = false;
    notion.capture("hello", {NotionTargetKind::page, QString(32, 'a'), ""},
                   [&](std::optional<NotionServiceError> error) {
                       done = true;
                       EXPECT_EQ(error, std::nullopt);
                   });
    ASSERT_TRUE(server.waitForRequests(1));
    // The server having the request does not mean the reply was handled; the loop runs on until
    // the callback has fired.
    const QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_TRUE(notion.hasToken());
    EXPECT_EQ(server.requests().first().headers.value("authorization"), "Bearer " + kToken.toUtf8());

    // The earlier handler returns before the last check, so that a failure there is not caught in
    // the list.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(s_logLines.join('\n').contains(kToken));
}

TEST(KeychainSecretStoreTest, WithoutASecretServiceThereIsNoToken)
{
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // The address names a socket that does not exist, so connecting fails.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorlin-test-bus");
    KeychainSecretStore secrets;
    EXPECT_EQ(readNow(secrets, NotionService::tokenService(), NotionService::tokenAccount()), std::nullopt);
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    // qgetenv gives an empty value for an unset variable too; leaving it set but empty would
    // differ from how the test found it.
    if (bus.isEmpty()) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

// With no session bus known, the read answers "no secret" without the D-Bus library running
// dbus-launch to look for one (a fork of the whole program): a dbus-launch of the test's own, first
// on the path, leaves a mark when it is run.
TEST(KeychainSecretStoreTest, WithoutASessionBusNoProgramIsRunToLookForOne)
{
    // Comes before the store, so that the store is made and read with no bus known.
    const NoSessionBus noBus;
    KeychainSecretStore secrets;
    EXPECT_EQ(readNow(secrets, NotionService::tokenService(), NotionService::tokenAccount()), std::nullopt);
    EXPECT_FALSE(noBus.busWasLookedFor());
}

// The run of the tests above inside their own Secret Service: without the programs it needs it
// fails and names the missing one, where running the tests anyway would only have skipped them.
TEST(SecretServiceHarnessTest, AMissingProgramFailsTheRunAndIsNamed)
{
    QTemporaryDir tools;
    // The folder holds this one program, so the second case passes the script's first check and
    // stops at the keyring daemon.
    ASSERT_TRUE(
        QFile::link(QStandardPaths::findExecutable("dbus-run-session"), tools.filePath("dbus-run-session")));
    const struct {
        QString path;
        const char* missing;
    } cases[] = {{"/nonexistent", "dbus-run-session"}, {tools.path(), "gnome-keyring-daemon"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", c.path);
        run.setProcessEnvironment(environment);
        // The shell and the command are given by full path, so the changed PATH affects only what
        // the script looks up. /bin/true would end with 0, so another code shows that the script
        // itself refused.
        run.start("/bin/sh",
                  {QStringLiteral(QT_TESTCASE_SOURCEDIR "/Platform/with-secret-service"), "/bin/true"});
        ASSERT_TRUE(run.waitForFinished(20000));
        EXPECT_NE(run.exitCode(), 0);
        EXPECT_TRUE(run.readAllStandardError().contains(QByteArray(c.missing) + " is missing"));
    }
}

} // namespace
