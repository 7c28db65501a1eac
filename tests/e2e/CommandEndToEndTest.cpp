#include "Models/WorkflowDefinition.h"
#include "Services/WorkflowStore.h"
#include "Support/ArgumentRecorder.h"
#include "Support/RunningQuorlin.h"

#include <gtest/gtest.h>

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

} // namespace
