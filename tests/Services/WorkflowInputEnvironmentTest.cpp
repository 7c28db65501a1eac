/*
 * Checks that the environment built by live() passes trust questions, clipboard writes, key posts
 * and URL opening to the platform layers it is given, and turns their answers into results a
 * workflow step can report. The first test hands it fakes by address, then alternates between
 * setting a fake's fields and calling the environment, so the fakes are the shared state and have
 * to outlive it. Settings such as a failing clipboard or a key error stay in force until changed,
 * so the order of the checks matters. The second test builds it with no layers and expects
 * refusals throughout.
 */
#include "Services/WorkflowInputEnvironment.h"
#include "Support/FakeAccessibilityTrust.h"
#include "Support/FakeDesktopServices.h"
#include "Support/FakeInstalledApplications.h"
#include "Support/FakeKeyEventPoster.h"
#include "Support/FakeTextClipboard.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkflowInputEnvironment, KeysAndClipboardGoThroughThePlatformLayers)
{
    const TemporaryHome home;
    FakeAccessibilityTrust trust;
    FakeTextClipboard clipboard;
    FakeKeyEventPoster keys;
    FakeInstalledApplications applications;
    FakeDesktopServices desktop;
    const auto environment =
        WorkflowInputEnvironment::live({&trust, &clipboard, &keys, &applications, &desktop});

    EXPECT_TRUE(environment.isAccessibilityTrusted());
    // Changed after live() ran: the next answer follows the fake, so trust is asked for at the
    // call and not remembered from construction.
    trust.trusted = false;
    EXPECT_FALSE(environment.isAccessibilityTrusted());

    // An ordinary copy leaves the clipboard entry unconcealed, while copyForPaste marks it
    // concealed. The plain copy goes first so that the flag is seen changing.
    EXPECT_TRUE(environment.copy("plain"));
    EXPECT_FALSE(clipboard.concealed);
    EXPECT_TRUE(environment.copyForPaste("secret"));
    EXPECT_EQ(clipboard.contents, "secret");
    EXPECT_TRUE(clipboard.concealed);
    clipboard.writesFail = true;
    EXPECT_FALSE(environment.copyForPaste("x"));

    // For post, nullopt means success. Shortcut text becomes a key number with a modifier set:
    // "command+v" arrives as key 9 with command.
    EXPECT_EQ(environment.post(*WorkflowShortcut::parse("command+v", false)), std::nullopt);
    EXPECT_EQ(environment.post(*WorkflowShortcut::parse("control+option+shift+return", false)), std::nullopt);
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(keys.posted.size(), 2);
    EXPECT_EQ(keys.posted[0], (KeyChord{9, MacModifier::command}));
    EXPECT_EQ(keys.posted[1],
              (KeyChord{36, MacModifier::control | MacModifier::option | MacModifier::shift}));

    // A layer that cannot post at all is reported as an unsupported feature, whereas a key missing
    // from the keyboard gives the general code.
    keys.error = KeyPostError::unavailable;
    EXPECT_EQ(environment.post(*WorkflowShortcut::parse("tab", true)),
              WorkflowStepError(WorkflowStepError::Code::featureUnsupported));
    keys.error = KeyPostError::keyNotOnKeyboard;
    EXPECT_EQ(environment.post(*WorkflowShortcut::parse("tab", true))->code(),
              WorkflowStepError::Code::other);
    // Refused because one of the program's own windows had the keyboard: said so.
    keys.error = KeyPostError::ownWindowFocused;
    EXPECT_EQ(environment.post(*WorkflowShortcut::parse("return", true)),
              WorkflowStepError(FailureTexts::reason(FailureText::stepOwnWindowFocused)));

    // Web addresses go to the desktop; applications start through the installed-applications layer;
    // other local files never open.
    EXPECT_TRUE(environment.open(QUrl("https://example.com/a")));
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl("https://example.com/a")});
    // An entry in the applications folder under the data home, which is what sets it apart from
    // notes.txt below.
    const QString entry = home.dataHome() + "/applications/editor.desktop";
    EXPECT_TRUE(environment.open(QUrl::fromLocalFile(entry)));
    EXPECT_FALSE(environment.open(QUrl::fromLocalFile(home.home() + "/notes.txt")));
    ASSERT_EQ(applications.launched.size(), 1);
    EXPECT_EQ(applications.launched[0].first, entry);
}

TEST(WorkflowInputEnvironment, MissingLayersRefuseAndOnlyWebAddressesOrApplicationsOpen)
{
    const TemporaryHome home;
    // Empty braces leave all five layers null. Each call has to answer with a refusal instead of
    // reaching through a missing layer.
    const auto environment = WorkflowInputEnvironment::live({});
    EXPECT_FALSE(environment.isAccessibilityTrusted());
    EXPECT_FALSE(environment.copy("x"));
    EXPECT_FALSE(environment.copyForPaste("x"));
    EXPECT_EQ(environment.post(*WorkflowShortcut::parse("command+v", false)),
              WorkflowStepError(WorkflowStepError::Code::featureUnsupported));
    EXPECT_FALSE(environment.open(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(environment.open(QUrl("javascript:alert(1)")));
    // This address and the application entry below are of kinds that open in the test above, so
    // here it is the missing layer that refuses them.
    EXPECT_FALSE(environment.open(QUrl("https://example.com")));
    EXPECT_FALSE(environment.open(QUrl::fromLocalFile(home.dataHome() + "/applications/a.desktop")));
}

} // namespace
