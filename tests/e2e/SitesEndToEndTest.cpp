#include "Support/ArgumentRecorder.h"
#include "Support/RunningQuorlin.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QPoint>
#include <QRegularExpression>
#include <QThread>

#include <optional>

namespace {

using e2e::RunningQuorlin;

class SitesEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    // Where the program last said the control is on screen since `forget`, waiting for it to say so.
    std::optional<QPoint> position(RunningQuorlin& quorlin, const QString& name, int timeoutMs = 10000)
    {
        const QRegularExpression line(QStringLiteral("settings control %1 at (\\d+),(\\d+)").arg(name));
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            std::optional<QPoint> found;
            auto matches = line.globalMatch(quorlin.output().mid(m_seen));
            while (matches.hasNext()) {
                const QRegularExpressionMatch match = matches.next();
                found = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
            }
            if (found) {
                return found;
            }
            quorlin.process().waitForReadyRead(100);
        }
        return std::nullopt;
    }

    bool click(RunningQuorlin& quorlin, const QString& name)
    {
        const auto point = position(quorlin, name);
        if (!point) {
            return false;
        }
        const bool clicked = runXdotool(m_x.display(), {"mousemove", QString::number(point->x()),
                                                        QString::number(point->y()), "click", "1"});
        QThread::msleep(500);
        return clicked;
    }

    // Forgets what was logged so far, so that the next position is a fresh one.
    void forget(RunningQuorlin& quorlin) { m_seen = quorlin.output().size(); }

    // With no window manager the keys go to the window under the pointer; a sheet is given them.
    bool focusWindow(const QString& title)
    {
        QThread::msleep(600);
        return runXdotool(m_x.display(), {"search", "--onlyvisible", "--name", title, "windowfocus"});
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
    ASSERT_TRUE(focusWindow("Webサイトを一括登録"));
    ASSERT_TRUE(
        runXdotool(m_x.display(), {"type", "--delay", "40", "Zebra Board | https://zebra.example/board"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "40", "Yak Wiki | https://yak.example"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "40", "Again | https://drive.google.com"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+Return"}));
    QThread::msleep(800);

    // The last imported site is in the editor: give it an alias and save.
    forget(quorlin);
    ASSERT_TRUE(click(quorlin, "alias-field")) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "40", "yakkity"}));
    ASSERT_TRUE(click(quorlin, "website-save")) << quorlin.output().toStdString();
    // The shared JSON writer escapes "/".
    const QString websites =
        QString::fromUtf8(readWholeFile(m_home.dataFolder() + "/websites.json")).replace("\\/", "/");
    EXPECT_TRUE(websites.contains("https://zebra.example/board")) << quorlin.output().toStdString();
    EXPECT_TRUE(websites.contains("yakkity")) << websites.toStdString();
    EXPECT_EQ(websites.count("https://drive.google.com"), 1) << websites.toStdString();

    // The application page: the only application is selected; give it an alias.
    forget(quorlin);
    ASSERT_TRUE(click(quorlin, "settings-sidebar-applications")) << quorlin.output().toStdString();
    QThread::msleep(1000); // the scan
    forget(quorlin);
    ASSERT_TRUE(click(quorlin, "applications-search")) << quorlin.output().toStdString();
    ASSERT_TRUE(click(quorlin, "alias-field")) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "40", "scribble"}));
    ASSERT_TRUE(click(quorlin, "application-save")) << quorlin.output().toStdString();
    EXPECT_TRUE(readWholeFile(m_home.dataFolder() + "/application-aliases.json").contains("scribble"));

    ASSERT_TRUE(runXdotool(m_x.display(), {"search", "--name", "Quorlin 設定", "windowunmap"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "yakkity"}));
    EXPECT_EQ(quorlin.firstRowFor("yakkity"), "Yak Wiki") << quorlin.output().toStdString();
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

} // namespace
