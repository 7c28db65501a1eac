/*
 * Drives a relay service that copies a text to the clipboard, starts the target application,
 * brings its window forward and types the chords that paste and send the text. Fakes stand in for
 * clipboard, permission, windows, key events and installed applications, so a test sets up a
 * situation in them and reads back what was launched, activated and posted. The outcome, a
 * RelayResult or a FailureReason, goes to a callback. For applications it may come later, so the
 * tests run the event loop until it does; the web cases answer before relay() returns.
 */
#include "Services/ApplicationRelayService.h"
#include "Support/FakeAccessibilityTrust.h"
#include "Support/FakeInstalledApplications.h"
#include "Support/FakeKeyEventPoster.h"
#include "Support/FakeRunningApplications.h"
#include "Support/FakeTextClipboard.h"
#include "Support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

using RelayResult = ApplicationRelayService::Result;
using Preset = AppPromptTarget::Preset;

const KeyChord kPaste{MacKeyCode::v, MacModifier::command};
const KeyChord kReturn{MacKeyCode::returnKey, {}};
// The chord Preset::notionSearch needs before the paste; it is posted first.
const KeyChord kSearch{40, MacModifier::command};

// An installed assistant (a real desktop entry) whose window is listed once it was started.
class ApplicationRelayServiceTest : public TemporaryHomeTest {
protected:
    ApplicationRelayServiceTest()
    {
        m_entry = m_home.writeFile(".local/share/applications/assistant.desktop", "[Desktop Entry]\n");
        // Process 100 with window 7 is the target. It is also made frontmost below, so a relay
        // gets as far as the keys unless a test changes that.
        m_assistant.processId = 100;
        m_assistant.processStartTime = 5;
        m_assistant.window = 7;
        m_assistant.windows = {7};
        m_assistant.desktopFilePath = m_entry;
        m_running.applications = {m_assistant};
        m_running.frontmost = m_assistant;
        m_applications.applications = {
            IndexedApplication("ChatGPT", "chatgpt.desktop", QUrl::fromLocalFile(m_entry))};
    }

    // Turns the callback into a return value by running the event loop for up to 5 seconds, since
    // the service may go on working after its relay() returns. Without an answer the failure "no
    // answer" comes back, which equals no outcome the tests expect.
    ApplicationRelayService::Outcome relay(Preset preset, const QString& path, bool submit = true,
                                           bool automation = true, bool concealed = false)
    {
        ApplicationRelayRequest request;
        request.target.preset = preset;
        request.target.applicationPath = path;
        request.text = "質問";
        request.shouldSubmit = submit;
        std::optional<ApplicationRelayService::Outcome> outcome;
        m_service.relay(request, automation, concealed,
                        [&outcome](ApplicationRelayService::Outcome o) { outcome = std::move(o); });
        const QDeadlineTimer deadline(5000);
        while (!outcome && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return outcome.value_or(FailureReason("no answer"));
    }

    QString m_entry;
    RunningApplication m_assistant;
    FakeTextClipboard m_clipboard;
    FakeAccessibilityTrust m_trust;
    FakeRunningApplications m_running;
    FakeKeyEventPoster m_keys;
    FakeInstalledApplications m_applications;
    QList<QUrl> m_opened;
    bool m_browserOpens = true;
    // Declared after the fakes because it is built from them. It sees changes a test makes to them
    // later, and the browser lambda reads m_browserOpens at the time of the call. The final empty
    // element is the index lookup; without it, applications are found through m_applications.
    ApplicationRelayService m_service{{m_clipboard,
                                       m_trust,
                                       m_running,
                                       m_keys,
                                       m_applications,
                                       [this](const QUrl& url, std::function<void(bool)> opened) {
                                           m_opened.append(url);
                                           opened(m_browserOpens);
                                       },
                                       0.01,
                                       {}}};
};

TEST_F(ApplicationRelayServiceTest, TheTextIsPastedAndSentOnlyIntoTheTargetsWindow)
{
    EXPECT_EQ(relay(Preset::notionSearch, m_entry), ApplicationRelayService::Outcome(RelayResult::relayed));
    EXPECT_EQ(m_applications.launched.size(), 1);
    EXPECT_EQ(m_running.activations, QList<quint32>{7});
    EXPECT_EQ(m_keys.posted, (QList<KeyChord>{kSearch, kPaste, kReturn}));
    EXPECT_EQ(m_clipboard.contents, "質問");

    m_keys.posted.clear();
    EXPECT_EQ(relay(Preset::notionSearch, m_entry, false),
              ApplicationRelayService::Outcome(RelayResult::relayed));
    EXPECT_EQ(m_keys.posted, (QList<KeyChord>{kSearch, kPaste})) << "paste only: no Return";

    // Another program took the front meanwhile: nothing is typed into it.
    RunningApplication other = m_assistant;
    // The copy differs from the target in its process id alone and still carries window 7, so a
    // comparison of window numbers would not notice the other program.
    other.processId = 200;
    m_running.frontmost = other;
    m_keys.posted.clear();
    EXPECT_EQ(relay(Preset::notionSearch, m_entry),
              ApplicationRelayService::Outcome(RelayResult::manualPasteNeeded));
    EXPECT_TRUE(m_keys.posted.isEmpty());
}

TEST_F(ApplicationRelayServiceTest, WithoutKeysOrAFieldToFocusTheUserPastes)
{
    struct Case {
        const char* name;
        Preset preset;
        bool automation;
        bool trusted;
        RelayResult expected;
    };
    // In the first two rows typing is ruled out from the start: automation is off, or the
    // permission is missing, which has a result of its own. In the last two typing is allowed, but
    // a field would have to be focused first, and a paste without that could land elsewhere.
    const Case cases[] = {
        {"automation off", Preset::notionAI, false, true, RelayResult::manualPasteNeeded},
        {"no permission", Preset::notionAI, true, false, RelayResult::permissionMissing},
        {"a field to focus", Preset::custom, true, true, RelayResult::manualPasteNeeded},
        {"a new task's field", Preset::codexNewTask, true, true, RelayResult::manualPasteNeeded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_trust.trusted = c.trusted;
        m_keys.posted.clear();
        EXPECT_EQ(relay(c.preset, m_entry, true, c.automation), ApplicationRelayService::Outcome(c.expected));
        EXPECT_TRUE(m_keys.posted.isEmpty());
        EXPECT_EQ(m_clipboard.contents, "質問");
    }
}

TEST_F(ApplicationRelayServiceTest, MissingAssistantsAndBadAddressesSayWhyAfterCopying)
{
    // The macOS location of an assistant names its desktop entry; one not installed is not found.
    EXPECT_EQ(relay(Preset::chatGPT, QString()), ApplicationRelayService::Outcome(RelayResult::relayed));
    // An empty path makes the preset fall back to its macOS location, which is matched to the
    // installed entry here.
    EXPECT_EQ(m_applications.launched.at(0).first, m_entry);
    m_applications.applications.clear();
    EXPECT_EQ(relay(Preset::chatGPT, QString()),
              ApplicationRelayService::Outcome(
                  FailureReason("実行先アプリが見つかりません: /Applications/ChatGPT.app",
                                "The application wasn’t found: /Applications/ChatGPT.app")));
    EXPECT_EQ(relay(Preset::custom, QString()),
              ApplicationRelayService::Outcome(
                  FailureReason("実行先アプリが見つかりません: ", "The application wasn’t found:")));

    ApplicationRelayRequest web;
    web.target.preset = Preset::chatGPTWeb;
    // The address is refused for its scheme, yet the text is on the clipboard by then: copying
    // comes first, so the user still has the text when the relay fails.
    web.target.destinationURL = "ftp://example.com/";
    web.text = "secret=hunter2";
    std::optional<ApplicationRelayService::Outcome> outcome;
    // The outcome is read without running the event loop, because for web targets the callback
    // runs inside relay().
    m_service.relay(web, true, true, [&outcome](ApplicationRelayService::Outcome o) { outcome = o; });
    EXPECT_EQ(outcome, ApplicationRelayService::Outcome(FailureReason(
                           "送り先のWeb URLが正しくありません。", "The destination’s web URL isn’t valid.")));
    EXPECT_EQ(m_clipboard.contents, "secret=hunter2");
    EXPECT_TRUE(m_clipboard.concealed) << "a confirmed secret is marked for clipboard managers";

    // The default browser's window cannot be told apart: the page opens and the user pastes.
    web.target.destinationURL.reset();
    // With no address given, the preset's own is opened. That m_opened holds one URL also proves
    // the ftp address was not opened.
    m_service.relay(web, true, false, [&outcome](ApplicationRelayService::Outcome o) { outcome = o; });
    EXPECT_EQ(outcome, ApplicationRelayService::Outcome(RelayResult::manualPasteNeeded));
    EXPECT_EQ(m_opened, QList<QUrl>{QUrl("https://chatgpt.com/")});
    // Where no program opens web addresses the default browser is what was not found.
    m_browserOpens = false;
    // outcome is not reset between calls, but each expected value differs from the one before, so
    // a callback that failed to run would show.
    m_service.relay(web, true, false, [&outcome](ApplicationRelayService::Outcome o) { outcome = o; });
    EXPECT_EQ(outcome, ApplicationRelayService::Outcome(
                           FailureReason("実行先アプリが見つかりません: 既定のブラウザ",
                                         "The application wasn’t found: the default browser")));
}

// With the launcher's index's lookup, an assistant named by its macOS location is found without a
// walk of the desktop entries; one the index does not list (installed since its scan) still is.
TEST_F(ApplicationRelayServiceTest, AssistantsAreNamedFromTheIndexWithoutAWalk)
{
    QList<IndexedApplication> index = m_applications.applications;
    // Unlike m_service, this one has a lookup by identifier as its last element. The lambda refers
    // to index, so clearing the list later changes what the service finds.
    ApplicationRelayService service{{m_clipboard, m_trust, m_running, m_keys, m_applications,
                                     [](const QUrl&, std::function<void(bool)> opened) { opened(true); },
                                     0.01,
                                     [&index](const QString& id) -> std::optional<IndexedApplication> {
                                         for (const IndexedApplication& application : std::as_const(index)) {
                                             if (application.bundleIdentifier == id) {
                                                 return application;
                                             }
                                         }
                                         return std::nullopt;
                                     }}};
    ApplicationRelayRequest request;
    request.target.preset = Preset::chatGPT;
    request.text = "質問";
    const auto relayed = [&] {
        std::optional<ApplicationRelayService::Outcome> outcome;
        // Automation is off, so the relay ends in manualPasteNeeded without any keys; the
        // application is launched all the same.
        service.relay(request, false, false,
                      [&outcome](ApplicationRelayService::Outcome o) { outcome = std::move(o); });
        const QDeadlineTimer deadline(5000);
        while (!outcome && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return outcome.value_or(FailureReason("no answer"));
    };
    EXPECT_EQ(relayed(), ApplicationRelayService::Outcome(RelayResult::manualPasteNeeded));
    ASSERT_EQ(m_applications.launched.size(), 1);
    EXPECT_EQ(m_applications.launched.at(0).first, m_entry);
    EXPECT_EQ(m_applications.scans, 0);

    // The identifier is gone from the index but m_applications still lists the entry, so the
    // second relay falls back to one scan and launches the application again.
    index.clear();
    EXPECT_EQ(relayed(), ApplicationRelayService::Outcome(RelayResult::manualPasteNeeded));
    EXPECT_EQ(m_applications.launched.size(), 2);
    EXPECT_EQ(m_applications.scans, 1);
}

} // namespace
