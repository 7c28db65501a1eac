#include "Models/WorkflowDefinition.h"
#include "Services/WorkflowStore.h"
#include "Support/RunningQuorlin.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using e2e::RunningQuorlin;
using e2e::waitForFile;

class CommandEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }
    XvfbSession m_x;
};

// A command called by its keyword opens its address with the typed text in it; the desktop's web
// browser here is a stand-in desktop entry that writes down what it was given.
TEST_F(CommandEndToEndTest, AKeywordTypedInTheLauncherOpensTheAddressWithTheTypedText)
{
    const QString received = m_home.home() + "/browser-received";
    const QString browser = m_home.writeFile(
        "bin/fake-browser", QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                                .arg(received)
                                .toUtf8());
    QFile(browser).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_home.writeFile(".local/share/applications/fake-browser.desktop",
                     QStringLiteral("[Desktop Entry]\nType=Application\nName=Fake Browser\nNoDisplay=true\n"
                                    "MimeType=x-scheme-handler/https;\nExec=%1 %u\n")
                         .arg(browser)
                         .toUtf8());
    m_home.writeFile(".config/mimeapps.list",
                     "[Default Applications]\nx-scheme-handler/https=fake-browser.desktop\n");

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

    ASSERT_TRUE(waitForFile(received, 10000)) << quorlin.output().toStdString();
    const QString address = QString::fromUtf8(readWholeFile(received)).trimmed();
    EXPECT_EQ(address, "https://quorlin.example/search?q=tokyo%20tower") << quorlin.output().toStdString();
}

} // namespace
