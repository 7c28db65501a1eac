#include "Platform/Linux/LinuxDesktopServices.h"
#include "Services/WorkflowExecutor.h"
#include "Services/WorkflowInputEnvironment.h"
#include "Support/FakeFileManagerService.h"
#include "Support/NoSessionBus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {

// A bus of the test's own, so that no real file manager is asked and nothing is left running.
class LinuxDesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(m_daemon.waitForStarted(5000)) << "dbus-daemon is needed for this test";
        ASSERT_TRUE(m_daemon.waitForReadyRead(5000));
        const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, kConnection));
        ASSERT_TRUE(m_bus->isConnected());
        ASSERT_TRUE(m_bus->registerService("org.example.FileManager"));
        ASSERT_TRUE(m_bus->registerObject("/org/freedesktop/FileManager1", &m_fileManager,
                                          QDBusConnection::ExportAllSlots));
    }
    void TearDown() override
    {
        m_bus.reset();
        QDBusConnection::disconnectFromBus(kConnection);
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    // On the test's bus, or with `connection` empty on the session bus.
    LinuxDesktopServices services(const QString& busService, const QString& connection = kConnection)
    {
        LinuxDesktopServices::Options options;
        options.busService = busService;
        options.busConnectionName = connection;
        options.openWithDesktop = [this](const QUrl& url) {
            m_openedWithDesktop.append(url);
            return m_desktopAnswer;
        };
        options.openFolder = [this](const QUrl& folder, std::function<void(bool)> finished) {
            m_openedWithDesktop.append(folder);
            finished(m_desktopAnswer);
        };
        return LinuxDesktopServices(options);
    }
    // What a reveal answered once it has (waits up to five seconds); nothing when it never did.
    std::optional<bool> reveal(LinuxDesktopServices desktop, const QUrl& url)
    {
        auto answer = std::make_shared<std::optional<bool>>();
        desktop.revealInFileManager(url, [answer](bool shown) { *answer = shown; });
        waitFor([answer] { return answer->has_value(); });
        return *answer;
    }
    static void waitFor(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 15000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    static inline const QString kConnection = QStringLiteral("quorlin-reveal-test");
    QProcess m_daemon;
    std::unique_ptr<QDBusConnection> m_bus;
    FakeFileManagerService m_fileManager;
    QList<QUrl> m_openedWithDesktop;
    bool m_desktopAnswer = true;
};

TEST_F(LinuxDesktopServicesTest, RevealAsksTheFileManagerToShowTheItem)
{
    const QUrl file = QUrl::fromLocalFile("/home/someone/Documents/報告 #1.pdf");
    EXPECT_EQ(reveal(services("org.example.FileManager"), file), true);
    EXPECT_EQ(m_fileManager.shown, QStringList{file.toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(m_openedWithDesktop.isEmpty());
}

TEST_F(LinuxDesktopServicesTest, WithoutAFileManagerTheItemsFolderOpens)
{
    const QUrl file = QUrl::fromLocalFile("/home/someone/Documents/report.pdf");
    EXPECT_EQ(reveal(services("org.example.NobodyHere"), file), true);
    EXPECT_EQ(m_openedWithDesktop, QList<QUrl>{QUrl::fromLocalFile("/home/someone/Documents")});
    EXPECT_EQ(reveal(services("org.example.FileManager"), QUrl("https://example.com/")), false);

    // Nobody shows it and the folder does not open either: the caller hears so.
    m_desktopAnswer = false;
    EXPECT_EQ(reveal(services("org.example.NobodyHere"), file), false);

    // With no session bus known, the folder opens and no bus is looked for (a fork of the program).
    m_desktopAnswer = true;
    m_openedWithDesktop.clear();
    const NoSessionBus noBus;
    EXPECT_EQ(reveal(services("org.example.FileManager", QString()), file), true);
    EXPECT_EQ(m_openedWithDesktop, QList<QUrl>{QUrl::fromLocalFile("/home/someone/Documents")});
    EXPECT_FALSE(noBus.busWasLookedFor());
}

// The folder's opener as the desktop runs it: its failure is an answer, and so is its still running
// (a handler that runs in its place while its window is open).
TEST_F(LinuxDesktopServicesTest, TheFolderOpenerAnswersByItsEndOrByStillRunning)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lingering = dir.filePath("lingering-opener");
    QFile script(lingering);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // It runs until the test lets it go, and says which process it is.
    script.write("#!/bin/sh\necho $$ > \"$1/lingering.pid\"\n"
                 "while [ ! -e \"$1/let-go\" ]; do sleep 0.02; done\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    // Long waits for the programs that end, a short one for the one that lingers.
    const struct {
        QString program;
        int settleMs;
        std::optional<bool> answer;
    } cases[] = {
        {"/bin/true", 10000, true},
        {"/bin/false", 10000, false},
        {dir.filePath("no-such-opener"), 10000, false},
        {lingering, 300, true},
    };
    for (const auto& c : cases) {
        auto answer = std::make_shared<std::optional<bool>>();
        LinuxDesktopServices::openFolderWithProgram(
            c.program, QUrl::fromLocalFile(dir.path()), [answer](bool opened) { *answer = opened; },
            c.settleMs);
        waitFor([answer] { return answer->has_value(); });
        EXPECT_EQ(*answer, c.answer) << c.program.toStdString();
    }
    // The program that lingered ends once let go, and its end is taken in (no zombie is left behind);
    // its process object goes with it, not with the test.
    const QString pidFile = dir.filePath("lingering.pid");
    waitFor([&pidFile] { return QFile(pidFile).size() > 0; });
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const QString process = QStringLiteral("/proc/") + QString::fromLatin1(pid.readAll().trimmed());
    ASSERT_TRUE(QFileInfo::exists(process)) << "the opener already ended";
    QFile letGo(dir.filePath("let-go"));
    ASSERT_TRUE(letGo.open(QIODevice::WriteOnly));
    letGo.close();
    waitFor([&process] { return !QFileInfo::exists(process); });
    EXPECT_FALSE(QFileInfo::exists(process)) << process.toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(LinuxDesktopServicesTest, PrivacyPaneAddressesOpenNothing)
{
    LinuxDesktopServices desktop = services("org.example.FileManager");
    EXPECT_FALSE(
        desktop.openUrl(QUrl("x-apple.systempreferences:com.apple.preference.security?Privacy_Calendars")));
    EXPECT_TRUE(desktop.openUrl(QUrl("https://example.com/")));
    EXPECT_EQ(m_openedWithDesktop, QList<QUrl>{QUrl("https://example.com/")});
}

// An address goes to xdg-open as Qt's desktop services would send it, encoded; without xdg-open
// (or any other program Qt knows to open addresses), nothing is opened and the answer says so.
TEST_F(LinuxDesktopServicesTest, AnAddressGoesToXdgOpenEncodedAndWithoutItNothingOpens)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString received = bin.filePath("received.txt");
    QFile script(bin.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$*\" > '%1.part' && mv '%1.part' '%1'\n")
                     .arg(received)
                     .toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });

    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + path);
    LinuxDesktopServices desktop;
    const QUrl address(QStringLiteral("https://example.com/a b?q=\u00fc#top"));
    EXPECT_TRUE(desktop.openUrl(address));
    waitFor([&] { return QFile::exists(received); });
    QFile answer(received);
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(answer.readAll()), QStringLiteral("https://example.com/a%20b?q=%C3%BC#top"));

    QTemporaryDir empty;
    qputenv("PATH", QFile::encodeName(empty.path()));
    EXPECT_FALSE(desktop.openUrl(address));
}

// An address's opener is asked for its verdict: ending with a failure ("no method available", as
// xdg-open says when no program takes the address) is a failure; ending well or still running a
// moment later (a browser it started) counts as opened.
TEST_F(LinuxDesktopServicesTest, TheAddressOpenerAnswersByItsEndOrByStillRunning)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto writeScript = [&dir](const QString& name, const QByteArray& body) {
        QFile script(dir.filePath(name));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body);
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return script.fileName();
    };
    const QString refusing = writeScript(
        "refusing-opener", "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    const QString lingering = writeScript("lingering-opener", "sleep 2\n");
    const struct {
        QString program;
        int settleMs;
        bool answer;
    } cases[] = {
        {"/bin/true", 10000, true},
        {refusing, 10000, false},
        {dir.filePath("no-such-opener"), 10000, false},
        {lingering, 300, true},
    };
    for (const auto& c : cases) {
        auto answer = std::make_shared<std::optional<bool>>();
        LinuxDesktopServices::openWithProgram(
            c.program, QUrl("https://chatgpt.com/"), [answer](bool opened) { *answer = opened; }, c.settleMs);
        waitFor([answer] { return answer->has_value(); });
        EXPECT_EQ(*answer, c.answer) << c.program.toStdString();
    }

    // The real xdg-open in a session where nothing opens web addresses: no desktop, no handler, and
    // a browser setting that names no program.
    const QString xdgOpen = QStandardPaths::findExecutable("xdg-open");
    if (xdgOpen.isEmpty()) {
        GTEST_SKIP() << "xdg-open is installed by scripts/setup";
    }
    const QByteArray names[] = {"HOME",
                                "BROWSER",
                                "XDG_DATA_HOME",
                                "XDG_DATA_DIRS",
                                "XDG_CONFIG_HOME",
                                "XDG_CONFIG_DIRS",
                                "XDG_CURRENT_DESKTOP",
                                "DESKTOP_SESSION",
                                "KDE_FULL_SESSION",
                                "GNOME_DESKTOP_SESSION_ID",
                                "DISPLAY",
                                "WAYLAND_DISPLAY"};
    QList<std::optional<QByteArray>> saved;
    for (const QByteArray& name : names) {
        saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qunsetenv(name);
    }
    const auto restore = qScopeGuard([&] {
        for (qsizetype i = 0; i < saved.size(); ++i) {
            if (saved[i]) {
                qputenv(names[i], *saved[i]);
            } else {
                qunsetenv(names[i]);
            }
        }
    });
    const QByteArray home = QFile::encodeName(dir.path());
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("XDG_DATA_DIRS", home + "/data-dirs");
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_CONFIG_DIRS", home + "/config-dirs");
    qputenv("BROWSER", home + "/no-browser");
    // A command's page step run on the real desktop layer stops there, saying why.
    LinuxDesktopServices desktop;
    WorkflowExecutor executor(WorkflowInputEnvironment::live({.desktop = &desktop}));
    WorkflowDefinition command;
    command.id = "user.chatgpt";
    command.name = "ChatGPTへ渡す";
    command.steps = {{WorkflowStep::Kind::openURL, "https://chatgpt.com/"},
                     {WorkflowStep::Kind::copyText, "{query}"}};
    std::optional<WorkflowRunResult> result;
    executor.execute(command, "hello", [&result](WorkflowRunResult r) { result = std::move(r); });
    waitFor([&result] { return result.has_value(); });
    ASSERT_TRUE(result);
    const auto* failed = std::get_if<WorkflowRunFailure>(&*result);
    ASSERT_TRUE(failed) << "the run was recorded as done";
    EXPECT_EQ(failed->errorDescription(),
              "1番目「Webページを開く」で停止しました。" +
                  WorkflowStepError(WorkflowStepError::Code::fileNoSuchFile).errorDescription());
}

} // namespace
