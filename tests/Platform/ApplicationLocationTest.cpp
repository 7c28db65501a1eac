/*
 * Pins down which paths count as an application: a `.desktop` file inside an applications folder
 * of the user's data home or of XDG_DATA_DIRS. The fixture gives XDG_DATA_DIRS a fixed value for
 * each test and puts the old one back, so the expected folder list does not depend on the machine.
 * The rule is asked of ApplicationLocation directly and then through WorkflowStore's validation of
 * a whole definition.
 */
#include "Platform/ApplicationLocation.h"
#include "Services/WorkflowStore.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

class ApplicationLocationTest : public TemporaryHomeTest {
protected:
    void SetUp() override
    {
        m_savedDirs = qgetenv("XDG_DATA_DIRS");
        // An unset variable and an empty one both read as an empty QByteArray, so the value alone
        // cannot tell TearDown whether to put it back or to unset it.
        m_hadDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", "/opt/share:/usr/share");
    }
    void TearDown() override
    {
        if (m_hadDirs) {
            qputenv("XDG_DATA_DIRS", m_savedDirs);
        } else {
            qunsetenv("XDG_DATA_DIRS");
        }
    }

private:
    QByteArray m_savedDirs;
    bool m_hadDirs = false;
};

TEST_F(ApplicationLocationTest, OnlyDesktopEntriesInTheApplicationsFoldersCount)
{
    const QString userApps = m_home.dataHome() + "/applications";
    EXPECT_EQ(ApplicationLocation::applicationFolders(),
              (QStringList{userApps, "/opt/share/applications", "/usr/share/applications"}));

    // Prefix and suffix alone do not decide: `/usr/share/applications/../../bin/sh.desktop` begins
    // and ends well, but its two `..` lead to `/usr/bin/sh.desktop`, outside every applications
    // folder.
    const std::pair<QString, bool> cases[] = {
        {"/usr/share/applications/org.gnome.Calculator.desktop", true},
        {"/opt/share/applications/kde/konsole.desktop", true},
        {userApps + "/mine.desktop", true},
        {"/usr/share/applications/../../bin/sh.desktop", false},
        {"/usr/share/applications/.desktop", false},
        {"/usr/share/applications/calc.desktop/", false},
        {"/usr/share/applications/calc.Desktop", false},
        {"/usr/bin/gnome-calculator", false},
        {"/tmp/evil.desktop", false},
        {"applications/calc.desktop", false},
        {"/Applications/Calculator.app", false},
        {"", false},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(ApplicationLocation::isCommandStepApplication(path), expected) << path.toStdString();
        // Only the letter case of the extension is let through by the one rule of the other places.
        const bool anyCase = expected || path.endsWith(".Desktop");
        EXPECT_EQ(ApplicationLocation::isApplication(path), anyCase) << path.toStdString();
    }
    EXPECT_TRUE(ApplicationLocation::isApplication("/usr/share/applications/CALC.DESKTOP"));
    EXPECT_FALSE(ApplicationLocation::isApplication("/usr/share/applications/.DESKTOP"));
}

TEST_F(ApplicationLocationTest, TildeMeansTheHomeFolder)
{
    // With the data home at `.local/share` under the home, this gives
    // `.local/share/applications/mine.desktop`, which `~/` must turn back into the full path.
    const QString relative =
        QDir(m_home.home()).relativeFilePath(m_home.dataHome() + "/applications/mine.desktop");
    EXPECT_TRUE(ApplicationLocation::isApplication("~/" + relative));
    // In a shell `~other` is another user's home; here it gets no expansion to this one.
    EXPECT_FALSE(ApplicationLocation::isApplication("~other/" + relative));
}

TEST_F(ApplicationLocationTest, StoreValidationAcceptsDesktopEntriesAndNothingElse)
{
    WorkflowDefinition definition;
    definition.id = "user.app";
    definition.name = "App";
    definition.steps = {{WorkflowStep::Kind::openApplication, "/usr/share/applications/firefox.desktop"}};
    EXPECT_EQ(WorkflowStore::validate(definition), std::nullopt);
    for (const char* path : {"/usr/bin/firefox", "/Applications/Calculator.app", "/tmp/x.desktop"}) {
        // The rest of the definition passed validation above, so the path is the only thing that
        // can cause the error.
        definition.steps.first().value = path;
        EXPECT_EQ(WorkflowStore::validate(definition), WorkflowValidationError::unsafeApplicationPath)
            << path;
    }
}

} // namespace
