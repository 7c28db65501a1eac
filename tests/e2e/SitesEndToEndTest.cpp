#include "Support/ArgumentRecorder.h"
#include "Support/RunningQuorlin.h"

#include <gtest/gtest.h>

#include "Core/JsonRead.h"
#include "Core/WebsiteJson.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <csignal>

namespace {

// The bulk import sheet's window title.
const QString kSitesBulkSheetTitle = QStringLiteral("Webサイトを一括登録");

using e2e::RunningQuorlin;

QByteArray numberedSiteLines(int count)
{
    QByteArray lines;
    for (int i = 0; i < count; ++i) {
        lines += QStringLiteral("Site %1\thttps://site%1.example/page\n").arg(i).toUtf8();
    }
    return lines;
}

class SitesEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    // A control the program said is on screen since `forget`, clicked.
    bool click(RunningQuorlin& quorlin, const QString& name) { return quorlin.clickControl(name, m_seen); }

    // Forgets what was logged so far, so that the next position is a fresh one.
    void forget(RunningQuorlin& quorlin) { m_seen = quorlin.output().size(); }

    // Another program owns the clipboard with `lines` (xclip); true once the clipboard gives them.
    bool ownClipboard(QProcess& owner, const QByteArray& lines)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_x.display());
        owner.setProcessEnvironment(env);
        owner.start("xclip",
                    {"-quiet", "-selection", "clipboard", "-i", m_home.writeFile("sites.txt", lines)});
        if (!owner.waitForStarted(5000)) {
            return false;
        }
        const QByteArray start = lines.left(lines.indexOf('\t'));
        const auto owned = [&env, &start] {
            QProcess reader;
            reader.setProcessEnvironment(env);
            reader.start("xclip", {"-o", "-selection", "clipboard"});
            return reader.waitForFinished(5000) && reader.readAllStandardOutput().startsWith(start);
        };
        QDeadlineTimer ownedBy(5000);
        while (!owned() && !ownedBy.hasExpired()) {
            QThread::msleep(50);
        }
        return owned();
    }

    // The program started with its settings window, on the websites page.
    bool openWebsitesPage(RunningQuorlin& quorlin)
    {
        return quorlin.process().waitForStarted(5000) && quorlin.waitForText("applications indexed") &&
               click(quorlin, "settings-sidebar-websites");
    }

    // A new bulk import sheet takes the clipboard's lines and registers them with ⌃Return.
    bool registerClipboardInNewSheet(RunningQuorlin& quorlin)
    {
        forget(quorlin);
        return click(quorlin, "websites-bulk-import") && quorlin.focusWindow(kSitesBulkSheetTitle) &&
               runXdotool(m_x.display(), {"key", "--delay", "200", "ctrl+v", "ctrl+Return"});
    }

    QList<RegisteredWebsite> websitesOnDisk() const
    {
        return WebsiteJson::decodeWebsites(
                   JsonRead::parse(readWholeFile(m_home.dataFolder() + "/websites.json")))
            .websites;
    }

    // Waits until websites.json is at least `bytes` long: the import's first batches are on disk.
    bool waitForWebsitesFile(qint64 bytes) const
    {
        const QString path = m_home.dataFolder() + "/websites.json";
        QDeadlineTimer deadline(60000);
        while (QFileInfo(path).size() < bytes && !deadline.hasExpired()) {
            QThread::msleep(20);
        }
        return QFileInfo(path).size() >= bytes;
    }

    // The websites page registers `count` lines from another program's clipboard (`owner`) until
    // the first batches are on disk; `before` is the count of sites stored before.
    bool beginLongImport(RunningQuorlin& quorlin, QProcess& owner, int count, qsizetype& before)
    {
        if (!openWebsitesPage(quorlin)) {
            return false;
        }
        before = websitesOnDisk().size();
        return ownClipboard(owner, numberedSiteLines(count)) && registerClipboardInNewSheet(quorlin) &&
               waitForWebsitesFile(100'000);
    }

    XvfbSession m_x;
    qsizetype m_seen = 0;
};

// Sites are registered in bulk on the websites page, one gets an alias, and the launcher finds it by
// the alias and opens its address; an application gets an alias on the applications page and starts
// from the launcher by it. Nothing is restarted in between.
TEST_F(SitesEndToEndTest, BulkImportAnAliasAndTheLauncherFindsAndOpensIt)
{
    const ArgumentRecorder browser(m_home, "fake-browser");
    browser.installAsDefaultBrowser(m_home);
    const ArgumentRecorder editor(m_home, "fixture-editor");
    m_home.writeFile(
        ".local/share/applications/fixture-editor.desktop",
        QStringLiteral("[Desktop Entry]\nType=Application\nName=Fixture Editor\nExec=%1 started\n")
            .arg(editor.program())
            .toUtf8());

    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(click(quorlin, "settings-sidebar-websites")) << quorlin.output().toStdString();

    // Links open without a question from now on.
    ASSERT_TRUE(click(quorlin, "websites-link-confirmation")) << quorlin.output().toStdString();

    // Three lines, one of them an address already registered (a built-in site).
    forget(quorlin);
    ASSERT_TRUE(click(quorlin, "websites-bulk-import")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.focusWindow("Webサイトを一括登録"));
    ASSERT_TRUE(
        runXdotool(m_x.display(), {"type", "--delay", "40", "Zebra Board | https://zebra.example/board"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "40", "Yak Wiki | https://yak.example"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "40", "Again | https://drive.google.com"}));
    const qsizetype beforeImport = quorlin.output().size();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+Return"}));
    // The shared JSON writer escapes "/".
    const auto websites = [&] {
        return QString::fromUtf8(readWholeFile(m_home.dataFolder() + "/websites.json")).replace("\\/", "/");
    };
    // The sheet is gone once its import is over, and the import is on disk; the keyboard is back on
    // the page's button, and the places the page says from then on are with the editor showing the
    // last site, those said before are left behind.
    ASSERT_TRUE(e2e::waitUntil(
        [&] {
            return !runXdotool(m_x.display(), {"search", "--onlyvisible", "--name", kSitesBulkSheetTitle});
        },
        30000))
        << "the sheet stayed open";
    ASSERT_TRUE(e2e::waitUntil([&] { return websites().contains("https://yak.example"); }, 30000))
        << websites().toStdString();
    const std::optional<qsizetype> closed =
        quorlin.waitForTextAt("settings focus websites-bulk-import ", beforeImport);
    ASSERT_TRUE(closed) << quorlin.output().mid(beforeImport).toStdString();
    m_seen = *closed;

    // The last imported site is in the editor: give it an alias, a word neither its name nor its
    // address holds, and save.
    ASSERT_TRUE(click(quorlin, "alias-field")) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "40", "quokka"}));
    ASSERT_TRUE(click(quorlin, "website-save")) << quorlin.output().toStdString();
    EXPECT_TRUE(e2e::waitUntil([&] { return websites().contains("quokka"); })) << websites().toStdString();
    EXPECT_TRUE(websites().contains("https://zebra.example/board")) << quorlin.output().toStdString();
    EXPECT_EQ(websites().count("https://drive.google.com"), 1) << websites().toStdString();

    // The application page: the only application is selected; give it an alias.
    forget(quorlin);
    ASSERT_TRUE(click(quorlin, "settings-sidebar-applications")) << quorlin.output().toStdString();
    const std::optional<qsizetype> scanned = waitForApplicationsScanned(quorlin, m_seen);
    ASSERT_TRUE(scanned) << quorlin.output().toStdString();
    m_seen = *scanned;
    ASSERT_TRUE(click(quorlin, "applications-search")) << quorlin.output().toStdString();
    ASSERT_TRUE(click(quorlin, "alias-field")) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "40", "scribble"}));
    ASSERT_TRUE(click(quorlin, "application-save")) << quorlin.output().toStdString();
    EXPECT_TRUE(e2e::waitUntil([&] {
        return readWholeFile(m_home.dataFolder() + "/application-aliases.json").contains("scribble");
    }));

    ASSERT_TRUE(runXdotool(m_x.display(), {"search", "--name", "Quorlin 設定", "windowunmap"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "quokka"}));
    EXPECT_EQ(quorlin.firstRowFor("quokka"), "Yak Wiki") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    EXPECT_EQ(browser.recorded().trimmed(), "https://yak.example") << quorlin.output().toStdString();

    ASSERT_TRUE(quorlin.waitForPanel(false));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "scribble"}));
    EXPECT_EQ(quorlin.firstRowFor("scribble"), "Fixture Editor") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    EXPECT_EQ(editor.recorded().trimmed(), "started") << quorlin.output().toStdString();
}

// Thousands of pasted lines registered with ⌃Return, and the program told to end (SIGTERM) while the
// sites are being written: it ends at once, normally, and websites.json holds every site.
TEST_F(SitesEndToEndTest, ASignalDuringALongBulkImportEndsPromptlyAndLosesNoSite)
{
    constexpr int kLines = 30000;

    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    QProcess owner;
    qsizetype before = 0;
    // The first batches are on disk, the rest not yet.
    ASSERT_TRUE(beginLongImport(quorlin, owner, kLines, before)) << quorlin.output().toStdString();
    const qsizetype midway = websitesOnDisk().size();
    ::kill(pid_t(quorlin.process().processId()), SIGTERM);

    ASSERT_TRUE(quorlin.process().waitForFinished(15000)) << "the signal was not answered";
    EXPECT_EQ(quorlin.process().exitStatus(), QProcess::NormalExit) << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().exitCode(), 0);
    EXPECT_LT(midway, before + kLines) << "the import was over before the signal; nothing was tested";
    EXPECT_EQ(websitesOnDisk().size(), before + kLines);
    owner.kill();
    owner.waitForFinished(3000);
}

// The sheet closed with Escape while thousands of sites are being stored, and the same lines
// registered again from a new sheet: the second import waits for the first and stores no address
// twice.
TEST_F(SitesEndToEndTest, TheSameLinesRegisteredAgainMidImportAreStoredOnce)
{
    constexpr int kLines =
        90000; // long enough that the first import is still under way when the second begins
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    QProcess owner;
    qsizetype before = 0;
    // The first batches are on disk, the rest not yet.
    ASSERT_TRUE(beginLongImport(quorlin, owner, kLines, before)) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));

    forget(quorlin);
    ASSERT_TRUE(click(quorlin, "websites-bulk-import")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.focusWindow(kSitesBulkSheetTitle));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "--delay", "200", "ctrl+v"}));
    // The plan of the pasted text is made after a pause in typing; ⌃Return waits for it.
    const qsizetype midway = websitesOnDisk().size();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+Return"}));

    // The sheet closes once its import is over.
    QDeadlineTimer deadline(120000);
    while (runXdotool(m_x.display(), {"search", "--onlyvisible", "--name", kSitesBulkSheetTitle}) &&
           !deadline.hasExpired()) {
        QThread::msleep(100);
    }
    ASSERT_FALSE(runXdotool(m_x.display(), {"search", "--onlyvisible", "--name", kSitesBulkSheetTitle}))
        << quorlin.output().toStdString();
    EXPECT_LT(midway, before + kLines) << "the first import was over before the second; nothing was tested";
    const QList<RegisteredWebsite> onDisk = websitesOnDisk();
    QSet<QString> addresses;
    for (const RegisteredWebsite& website : onDisk) {
        addresses.insert(website.urlString);
    }
    EXPECT_EQ(onDisk.size(), before + kLines);
    EXPECT_EQ(addresses.size(), onDisk.size()) << "an address was stored twice";
    owner.kill();
    owner.waitForFinished(3000);
}

} // namespace
