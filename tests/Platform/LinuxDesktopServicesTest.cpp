#include "Platform/Linux/LinuxDesktopServices.h"
#include "Support/FakeFileManagerService.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>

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

    LinuxDesktopServices services(const QString& busService)
    {
        return LinuxDesktopServices({busService, kConnection, [this](const QUrl& url) {
                                         m_openedWithDesktop.append(url);
                                         return m_desktopAnswer;
                                     }});
    }
    static void waitFor(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 5000) {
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
    EXPECT_TRUE(services("org.example.FileManager").revealInFileManager(file));
    waitFor([this] { return !m_fileManager.shown.isEmpty(); });
    EXPECT_EQ(m_fileManager.shown, QStringList{file.toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(m_openedWithDesktop.isEmpty());
}

TEST_F(LinuxDesktopServicesTest, WithoutAFileManagerTheItemsFolderOpens)
{
    const QUrl file = QUrl::fromLocalFile("/home/someone/Documents/report.pdf");
    EXPECT_TRUE(services("org.example.NobodyHere").revealInFileManager(file));
    waitFor([this] { return !m_openedWithDesktop.isEmpty(); });
    EXPECT_EQ(m_openedWithDesktop, QList<QUrl>{QUrl::fromLocalFile("/home/someone/Documents")});
    EXPECT_FALSE(services("org.example.FileManager").revealInFileManager(QUrl("https://example.com/")));

    // Nobody shows it and the desktop refuses the folder: said at once, not after the panel hid.
    m_desktopAnswer = false;
    EXPECT_FALSE(services("org.example.NobodyHere").revealInFileManager(file));
}

TEST_F(LinuxDesktopServicesTest, PrivacyPaneAddressesOpenNothing)
{
    LinuxDesktopServices desktop = services("org.example.FileManager");
    EXPECT_FALSE(
        desktop.openUrl(QUrl("x-apple.systempreferences:com.apple.preference.security?Privacy_Calendars")));
    EXPECT_TRUE(desktop.openUrl(QUrl("https://example.com/")));
    EXPECT_EQ(m_openedWithDesktop, QList<QUrl>{QUrl("https://example.com/")});
}

} // namespace
