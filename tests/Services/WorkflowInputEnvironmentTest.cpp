#include "Services/WorkflowInputEnvironment.h"
#include "Support/FakeAccessibilityTrust.h"
#include "Support/FakeKeyEventPoster.h"
#include "Support/FakeTextClipboard.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkflowInputEnvironment, KeysAndClipboardGoThroughThePlatformLayers)
{
    FakeAccessibilityTrust trust;
    FakeTextClipboard clipboard;
    FakeKeyEventPoster keys;
    const auto environment = WorkflowInputEnvironment::live(&trust, &clipboard, &keys);

    EXPECT_TRUE(environment.isAccessibilityTrusted());
    trust.trusted = false;
    EXPECT_FALSE(environment.isAccessibilityTrusted());

    EXPECT_TRUE(environment.copy("plain"));
    EXPECT_FALSE(clipboard.concealed);
    EXPECT_TRUE(environment.copyForPaste("secret"));
    EXPECT_EQ(clipboard.contents, "secret");
    EXPECT_TRUE(clipboard.concealed);
    clipboard.writesFail = true;
    EXPECT_FALSE(environment.copyForPaste("x"));

    EXPECT_EQ(environment.post(*WorkflowShortcut::parse("command+v", false)), std::nullopt);
    EXPECT_EQ(environment.post(*WorkflowShortcut::parse("control+option+shift+return", false)), std::nullopt);
    ASSERT_EQ(keys.posted.size(), 2);
    EXPECT_EQ(keys.posted[0], (KeyChord{9, MacModifier::command}));
    EXPECT_EQ(keys.posted[1],
              (KeyChord{36, MacModifier::control | MacModifier::option | MacModifier::shift}));

    keys.error = KeyPostError::unavailable;
    EXPECT_EQ(environment.post(*WorkflowShortcut::parse("tab", true)),
              WorkflowStepError(WorkflowStepError::Code::featureUnsupported));
    keys.error = KeyPostError::keyNotOnKeyboard;
    EXPECT_EQ(environment.post(*WorkflowShortcut::parse("tab", true))->code(),
              WorkflowStepError::Code::other);
}

TEST(WorkflowInputEnvironment, MissingLayersRefuseAndOnlyWebAddressesOrApplicationsOpen)
{
    const auto environment = WorkflowInputEnvironment::live(nullptr, nullptr, nullptr);
    EXPECT_FALSE(environment.isAccessibilityTrusted());
    EXPECT_FALSE(environment.copy("x"));
    EXPECT_FALSE(environment.copyForPaste("x"));
    EXPECT_EQ(environment.post(*WorkflowShortcut::parse("command+v", false)),
              WorkflowStepError(WorkflowStepError::Code::featureUnsupported));
    EXPECT_FALSE(environment.open(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(environment.open(QUrl("javascript:alert(1)")));
}

} // namespace
