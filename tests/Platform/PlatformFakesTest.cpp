// The fakes in tests/Support stand in for the Linux backends in every caller's tests; these cases
// hold them to the same answers the backends give.
#include "Platform/Linux/QtTextClipboard.h"
#include "Support/FakeAccessibilityTrust.h"
#include "Support/FakeRunningApplications.h"
#include "Support/FakeTextClipboard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// Each type in Clipboards gets its own copy of the cases, and gtest builds a new fixture for each
// test, so T must be default constructible.
template <typename T> class TextClipboardContractTest : public ::testing::Test {
protected:
    T m_clipboard;
};

using Clipboards = ::testing::Types<QtTextClipboard, FakeTextClipboard>;
TYPED_TEST_SUITE(TextClipboardContractTest, Clipboards);

TYPED_TEST(TextClipboardContractTest, TheLastWriteIsWhatIsRead)
{
    // Calls go through the shared interface; `this->` is needed because m_clipboard sits in a base
    // class that depends on the type parameter.
    TextClipboard& clipboard = this->m_clipboard;
    EXPECT_TRUE(clipboard.writeText(QStringLiteral("コピー")));
    EXPECT_EQ(clipboard.text(), QStringLiteral("コピー"));
    EXPECT_TRUE(clipboard.writeConcealedText(QStringLiteral("貼り付け\n2行目")));
    EXPECT_EQ(clipboard.text(), QStringLiteral("貼り付け\n2行目"));
    // Writing a null string must succeed and clear the text before it. QString compares null and
    // empty as equal, so either one read back passes.
    EXPECT_TRUE(clipboard.writeText(QString()));
    EXPECT_EQ(clipboard.text(), QString());
}

TEST(FakeTextClipboardTest, RecordsWritesAndCanRefuseThem)
{
    FakeTextClipboard clipboard;
    clipboard.writeConcealedText("a");
    clipboard.writesFail = true;
    // A refused write leaves the text "a" and its concealed flag in place, yet is still recorded:
    // writes grows to 2 entries, the second one plain.
    EXPECT_FALSE(clipboard.writeText("b"));
    EXPECT_EQ(clipboard.text(), "a");
    EXPECT_TRUE(clipboard.concealed);
    ASSERT_EQ(clipboard.writes.size(), 2);
    EXPECT_TRUE(clipboard.writes[0].concealed);
    EXPECT_FALSE(clipboard.writes[1].concealed);
}

TEST(FakeRunningApplicationsTest, AnswersLikeTheDesktopAndRecordsEveryRequest)
{
    FakeRunningApplications running;
    RunningApplication editor;
    editor.processId = 4242;
    editor.name = "Editor";
    editor.window = 7;
    running.applications = {editor};
    running.frontmost = editor;

    EXPECT_EQ(running.requestQuit(4242), QuitRequestResult::requested);
    EXPECT_EQ(running.requestQuit(1), QuitRequestResult::notRunning);
    // An entry in quitResults overrides the answer that a listed process would otherwise get.
    // Process 1 was in no list, so it gave notRunning, but its request is recorded all the same.
    running.quitResults.insert(4242, QuitRequestResult::refused);
    EXPECT_EQ(running.requestQuit(4242), QuitRequestResult::refused);
    EXPECT_EQ(running.quitRequests, (QList<qint32>{4242, 1, 4242}));

    EXPECT_TRUE(running.isRunning(editor));
    // The editor is still in applications here: an ended process id outweighs the listing.
    running.endedProcesses = {4242};
    EXPECT_FALSE(running.isRunning(editor));

    EXPECT_TRUE(running.activate(7));
    EXPECT_EQ(running.terminate(editor, SIGTERM), TerminateResult::signalled);
    EXPECT_EQ(running.activations, (QList<quint32>{7}));
    EXPECT_EQ(running.terminations, (QList<std::pair<qint32, int>>{{4242, SIGTERM}}));
    EXPECT_EQ(running.frontmostApplication()->name, "Editor");
}

TEST(FakeAccessibilityTrustTest, CountsChecks)
{
    FakeAccessibilityTrust trust;
    trust.trusted = false;
    EXPECT_FALSE(trust.isTrusted());
    EXPECT_EQ(trust.checks, 1);
}

} // namespace
