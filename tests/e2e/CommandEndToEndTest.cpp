#include "Models/WorkflowDefinition.h"
#include "Services/WorkflowStore.h"
#include "Support/ArgumentRecorder.h"
#include "Support/RunningQuorlin.h"
#include "Support/X11Desktop.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

namespace {

using e2e::RunningQuorlin;

class CommandEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }
    XvfbSession m_x;
};

// A command called by its keyword opens its address with the typed text in it; the desktop's web
// browser here is a stand-in desktop entry that writes down what it was given.
TEST_F(CommandEndToEndTest, AKeywordTypedInTheLauncherOpensTheAddressWithTheTypedText)
{
    const ArgumentRecorder browser(m_home, "fake-browser");
    browser.installAsDefaultBrowser(m_home);

    {
        WorkflowStore store(m_home.dataFolder());
        store.installInitialCommandsIfNeeded();
        WorkflowDefinition lookUp;
        lookUp.id = "user.e2e-lookup";
        lookUp.name = "Look Up";
        lookUp.keywords = {"lookup"};
        lookUp.steps = {{WorkflowStep::Kind::openURL, "https://quorlin.example/search?q={query}"}};
        ASSERT_EQ(store.add(lookUp), std::nullopt);
    }

    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();

    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "lookup tokyo tower"}));
    EXPECT_EQ(quorlin.firstRowFor("lookup tokyo tower"), "Look Up") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));

    const QString address = browser.recorded().trimmed();
    EXPECT_EQ(address, "https://quorlin.example/search?q=tokyo%20tower") << quorlin.output().toStdString();
}

// The starter web-search command runs its step through the user's engine and browser: the desktop's
// https handler here is a stand-in that writes down the address.
TEST_F(CommandEndToEndTest, TheStarterSearchCommandOpensTheSearchAddress)
{
    const ArgumentRecorder browser(m_home, "fake-browser");
    browser.installAsDefaultBrowser(m_home);
    WorkflowStore(m_home.dataFolder()).installInitialCommandsIfNeeded();

    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    // The display's keyboard has no kanji to type; the encoding of "猫" is checked by the unit tests.
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "g neko cafe"}));
    EXPECT_EQ(quorlin.firstRowFor("g neko cafe"), "Google検索") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));

    const QString address = browser.recorded().trimmed();
    EXPECT_TRUE(address.startsWith("https://www.google.com/search")) << address.toStdString();
    EXPECT_TRUE(address.contains("q=neko%20cafe")) << address.toStdString() << quorlin.output().toStdString();
}

// A file typed by name joins the results once the typing pauses.
TEST_F(CommandEndToEndTest, AFileTypedByNameAppearsAmongTheResults)
{
    m_home.writeFile("Documents/zebra-minutes.txt", "notes");
    m_home.writeFile(".config/Quorlin/preferences.json",
                     R"({"schemaVersion": 1, "values": {"fileSearchEnabled": {"bool": true}}})");
    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "zebra-min"}));
    EXPECT_TRUE(quorlin.waitForText("zebra-minutes.txt")) << quorlin.output().toStdString();
}

// A command typed into the launcher whose address has no slashes after "https:" still names a user
// and password to a browser: it is refused on the panel's status line and nothing reaches the
// commands folder; in both languages.
TEST_F(CommandEndToEndTest, ACommandTypedWithANameAndPasswordInItsAddressIsRefused)
{
    const struct {
        const char* language;
        const char* row;
        const char* refusal;
    } languages[] = {
        {"ja", "コマンド「wiki」を作成", "wiki のURLは認証情報を含まない http/https を指定してください。"},
        {"en", "Create Command “wiki”", "Give wiki an http/https URL without credentials."},
    };
    const QString typed = QStringLiteral("workflow wiki | wk | https:user:secret@wiki.example/?q={query}");
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        m_home.writeFile(
            ".config/Quorlin/preferences.json",
            QStringLiteral(R"({"schemaVersion": 1, "values": {"appLanguage": {"string": "%1"}}})")
                .arg(language.language)
                .toUtf8());
        RunningQuorlin quorlin(m_x, m_home);
        ASSERT_TRUE(quorlin.process().waitForStarted(5000));
        ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
        const QDir folder(m_home.dataFolder() + "/Workflows");
        const QStringList stored = folder.entryList(QDir::Files | QDir::Hidden);

        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
        ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
        ASSERT_TRUE(e2e::typeText(m_x.display(), typed));
        ASSERT_EQ(quorlin.firstRowFor(typed), QString::fromUtf8(language.row))
            << quorlin.output().toStdString();
        const QList<unsigned long> before = e2e::programWindows(m_x.display());
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));

        // The question before the command is made takes the keys; its default button goes on.
        ASSERT_NE(e2e::waitForNewFocusedWindow(m_x.display(), before), 0UL) << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));

        EXPECT_TRUE(quorlin.waitForText("launcher status: " + QString::fromUtf8(language.refusal)))
            << quorlin.output().toStdString();
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), stored);
        QThread::msleep(300); // for the picture: the line is painted after it is set
        EXPECT_TRUE(e2e::saveScreen(m_x.display(), e2e::screenshotsFolder() + "/launcher-command-refused-" +
                                                       language.language + ".png"));
    }
}

} // namespace
