#include "Services/Launcher/PersonalLauncherSideEffects.h"
#include "Services/Launcher/TextInsertionService.h"
#include "Support/Eventually.h"
#include "Support/FakeAccessibilityTrust.h"
#include "Support/FakeAlertPresenter.h"
#include "Support/FakeDesktopServices.h"
#include "Support/FakeKeyEventPoster.h"
#include "Support/FakeRunningApplications.h"
#include "Support/FakeTextClipboard.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

RunningApplication application(qint32 pid, quint32 window, const QString& name = QString())
{
    RunningApplication app;
    app.processId = pid;
    app.processStartTime = 1000 + quint64(pid);
    app.window = window;
    app.windows = {window};
    app.name = name;
    return app;
}

class TextInsertionTest : public ::testing::Test {
protected:
    TextInsertionService service()
    {
        // The window manager "acts" during the wait: whatever the test put in `frontAfterWait`.
        return TextInsertionService(m_clipboard, m_trust, m_running, m_keys,
                                    [this](int milliseconds, QObject*, const std::function<void()>& then) {
                                        m_waits.append(milliseconds);
                                        m_running.frontmost = m_frontAfterWait;
                                        then();
                                    });
    }

    // The result of one insertion; absent when it never answered.
    std::optional<TextInsertionService::Result> insert(const QString& text,
                                                       const std::optional<RunningApplication>& into)
    {
        std::optional<TextInsertionService::Result> result;
        TextInsertionService inserting = service();
        inserting.insert(text, into, nullptr, [&result](TextInsertionService::Result r) { result = r; });
        return result;
    }

    FakeTextClipboard m_clipboard;
    FakeAccessibilityTrust m_trust;
    FakeRunningApplications m_running;
    FakeKeyEventPoster m_keys;
    std::optional<RunningApplication> m_frontAfterWait;
    QList<int> m_waits;
};

TEST_F(TextInsertionTest, PastesWithCtrlVOnceTheCapturedApplicationIsInFront)
{
    const RunningApplication editor = application(41, 0x400001, "Editor");
    m_frontAfterWait = editor;
    EXPECT_EQ(insert("こんにちは", editor), TextInsertionService::Result::pasted);
    EXPECT_EQ(m_clipboard.contents, "こんにちは");
    EXPECT_EQ(m_running.activations, QList<quint32>{0x400001});
    EXPECT_EQ(m_waits, QList<int>{120});
    // The command modifier becomes Ctrl for keys sent to programs.
    EXPECT_EQ(m_keys.posted, (QList<KeyChord>{KeyChord{MacKeyCode::v, MacModifier::command}}));
}

TEST_F(TextInsertionTest, EveryReasonNotToPasteLeavesTheTextOnTheClipboard)
{
    const RunningApplication editor = application(41, 0x400001, "Editor");
    const RunningApplication terminal = application(77, 0x500001, "Terminal");
    struct Case {
        const char* name;
        bool trusted;
        std::optional<RunningApplication> captured;
        std::optional<RunningApplication> frontAfterWait;
        bool activationSucceeds;
        std::optional<KeyPostError> keyError;
    };
    const Case cases[] = {
        {"not trusted", false, editor, editor, true, std::nullopt},
        {"nothing was in front when the panel appeared", true, std::nullopt, editor, true, std::nullopt},
        {"the application's window is gone", true, editor, editor, false, std::nullopt},
        {"another program came to the front", true, editor, terminal, true, std::nullopt},
        {"nothing is in front after activation", true, editor, std::nullopt, true, std::nullopt},
        {"the key could not be sent", true, editor, editor, true, KeyPostError::unavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_clipboard = FakeTextClipboard();
        m_keys = FakeKeyEventPoster();
        m_keys.error = c.keyError;
        m_trust.trusted = c.trusted;
        m_running.activationSucceeds = c.activationSucceeds;
        m_frontAfterWait = c.frontAfterWait;
        EXPECT_EQ(insert("secret plan", c.captured), TextInsertionService::Result::copiedOnly);
        EXPECT_EQ(m_clipboard.contents, "secret plan");
        EXPECT_TRUE(m_keys.posted.isEmpty());
    }
}

TEST_F(TextInsertionTest, ARestartedProgramWithTheSameProcessIdIsNotTheCapturedOne)
{
    const RunningApplication editor = application(41, 0x400001, "Editor");
    RunningApplication reused = editor;
    reused.processStartTime += 5;
    m_frontAfterWait = reused;
    EXPECT_EQ(insert("x", editor), TextInsertionService::Result::copiedOnly);
}

// The wait for the window manager runs on the event loop without a loop of its own: the caller gets
// control back at once, the paste comes after the wait, and nothing is pasted or answered once the
// owner of the insertion is gone.
TEST_F(TextInsertionTest, ThePasteWaitsOnATimerAndStopsWithItsOwner)
{
    const RunningApplication editor = application(41, 0x400001, "Editor");
    m_running.frontmost = editor;
    TextInsertionService inserting(m_clipboard, m_trust, m_running, m_keys);
    auto owner = std::make_unique<QObject>();
    std::optional<TextInsertionService::Result> result;
    inserting.insert("こんにちは", editor, owner.get(),
                     [&result](TextInsertionService::Result r) { result = r; });
    EXPECT_FALSE(result.has_value()) << "answered from inside a wait";
    EXPECT_TRUE(m_keys.posted.isEmpty());
    ASSERT_TRUE(eventually([&result] { return result.has_value(); }));
    EXPECT_EQ(result, TextInsertionService::Result::pasted);
    EXPECT_EQ(m_keys.posted.size(), 1);

    result.reset();
    inserting.insert("again", editor, owner.get(), [&result](TextInsertionService::Result r) { result = r; });
    owner.reset();
    ASSERT_TRUE(afterTimersDueWithin(3 * TextInsertionService::kActivationDelayMilliseconds));
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(m_keys.posted.size(), 1) << "pasted for an owner that is gone";
}

class PersonalSideEffectsTest : public TemporaryHomeTest {
protected:
    PersonalSideEffectsTest()
        : m_effects(PersonalLauncherSideEffects::Parts{
              m_desktop, m_clipboard, m_defaults, m_running, m_alerts,
              TextInsertionService(m_clipboard, m_trust, m_running, m_keys,
                                   [this](int, QObject*, const std::function<void()>& then) {
                                       m_running.frontmost = m_running.applications.value(0);
                                       then();
                                   }),
              [this](const QString& path, const QList<QUrl>& urls) {
                  m_launches.append({path, urls});
                  return m_launchSucceeds;
              },
              1})
    {}

    QString desktopEntry(const QString& name)
    {
        return m_home.writeFile(".local/share/applications/" + name + ".desktop",
                                "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true\n");
    }

    FakeDesktopServices m_desktop;
    // What the side effects answered while being asked to open.
    std::optional<bool> openedAnswer(const QUrl& url, const std::optional<QUrl>& application = std::nullopt)
    {
        std::optional<bool> answer;
        m_effects.open(url, application, [&answer](bool opened) { answer = opened; });
        return answer;
    }

    FakeTextClipboard m_clipboard;
    FakeUserDefaults m_defaults;
    FakeRunningApplications m_running;
    FakeAlertPresenter m_alerts;
    FakeAccessibilityTrust m_trust;
    FakeKeyEventPoster m_keys;
    QList<std::pair<QString, QList<QUrl>>> m_launches;
    bool m_launchSucceeds = true;
    PersonalLauncherSideEffects m_effects;
};

TEST_F(PersonalSideEffectsTest, ApplicationsAreStartedAndEverythingElseGoesToTheDefaultHandler)
{
    const QString browser = desktopEntry("browser");
    EXPECT_EQ(openedAnswer(QUrl::fromLocalFile(browser)), true);
    EXPECT_EQ(openedAnswer(QUrl::fromLocalFile("/home/someone/report.pdf")), true);
    EXPECT_EQ(openedAnswer(QUrl("https://example.com/")), true);
    ASSERT_EQ(m_launches.size(), 1);
    EXPECT_EQ(m_launches.at(0).first, browser);
    EXPECT_EQ(m_desktop.opened,
              (QList<QUrl>{QUrl::fromLocalFile("/home/someone/report.pdf"), QUrl("https://example.com/")}));

    // A desktop file outside the applications folders is only a document.
    const QString stray = m_home.writeFile("Downloads/evil.desktop", "[Desktop Entry]\nExec=rm -rf ~\n");
    openedAnswer(QUrl::fromLocalFile(stray));
    EXPECT_EQ(m_launches.size(), 1);
}

TEST_F(PersonalSideEffectsTest, SearchesOpenInThePreferredBrowserOrFallBackWhenItIsGone)
{
    const QUrl search("https://www.google.com/search?q=x");
    const QString browser = desktopEntry("browser");
    EXPECT_EQ(openedAnswer(search, QUrl::fromLocalFile(browser)), true);
    ASSERT_EQ(m_launches.size(), 1);
    EXPECT_EQ(m_launches.at(0).second, QList<QUrl>{search});
    EXPECT_TRUE(m_desktop.opened.isEmpty());

    m_desktop.openAnswer = false;
    const QUrl deleted = QUrl::fromLocalFile(m_home.dataHome() + "/applications/deleted.desktop");
    EXPECT_EQ(openedAnswer(search, deleted), false);
    EXPECT_EQ(openedAnswer(search, std::nullopt), false);
    EXPECT_EQ(m_desktop.opened, (QList<QUrl>{search, search}));
}

TEST_F(PersonalSideEffectsTest, InsertionPastesIntoTheApplicationCapturedAtPresentation)
{
    m_running.frontmost = application(41, 0x400001, "Editor");
    m_running.applications = {*m_running.frontmost};
    m_effects.captureFrontmostApplication();
    m_running.frontmost = application(99, 0x900001, "Quorlin"); // the panel is in front now
    std::optional<LauncherTextInsertionOutcome> outcome;
    const auto keep = [&outcome](LauncherTextInsertionOutcome o) { outcome = o; };
    m_effects.insertIntoCapturedApplication("hello", keep);
    EXPECT_EQ(outcome, LauncherTextInsertionOutcome::pasted);
    EXPECT_EQ(m_running.activations, QList<quint32>{0x400001});

    m_running.frontmost.reset();
    m_effects.captureFrontmostApplication();
    m_effects.insertIntoCapturedApplication("again", keep);
    EXPECT_EQ(outcome, LauncherTextInsertionOutcome::copiedOnly);
    EXPECT_EQ(m_clipboard.contents, "again");
}

TEST_F(PersonalSideEffectsTest, RunningApplicationsAreNamedAndUnknownProcessesLeftOut)
{
    RunningApplication named = application(10, 1, "Files");
    named.desktopFileId = "org.gnome.Nautilus.desktop";
    named.desktopFilePath = "/usr/share/applications/org.gnome.Nautilus.desktop";
    RunningApplication bare = application(11, 2);
    RunningApplication remote = application(0, 3, "Remote");
    m_running.applications = {named, bare, remote};
    const QList<RunningApplicationSnapshot> snapshots = m_effects.runningApplications();
    ASSERT_EQ(snapshots.size(), 2);
    EXPECT_EQ(snapshots.at(0), (RunningApplicationSnapshot{10, "Files", QString("org.gnome.Nautilus.desktop"),
                                                           QUrl::fromLocalFile(named.desktopFilePath.value()),
                                                           1010, QString()}));
    EXPECT_EQ(snapshots.at(1).name, "?");
    EXPECT_FALSE(snapshots.at(1).bundleURL.has_value());
}

TEST_F(PersonalSideEffectsTest, AlertsUseTheFixedButtonsAndMapTheAnswers)
{
    std::optional<bool> confirmed;
    const auto keep = [&confirmed](bool answer) { confirmed = answer; };
    m_alerts.answer = 0;
    m_effects.confirm("Webページを開きますか？", "https://example.com", keep);
    EXPECT_EQ(confirmed, true);
    m_alerts.answer = 1;
    m_effects.confirm("t", "d", keep);
    EXPECT_EQ(confirmed, false);
    EXPECT_EQ(m_alerts.shown.at(0).buttons, (QStringList{"実行", "キャンセル"}));
    EXPECT_EQ(m_alerts.shown.at(0).title, "Webページを開きますか？");

    m_alerts.answer = 0;
    m_effects.confirmReview("review", "summary", "step 1\nstep 2", keep);
    EXPECT_EQ(confirmed, true);
    EXPECT_EQ(m_alerts.shown.last().style, AlertRequest::Style::warning);
    EXPECT_EQ(m_alerts.shown.last().scrollingText, "step 1\nstep 2");
    EXPECT_EQ(m_alerts.shown.last().scrollingWidth, 460);
    EXPECT_EQ(m_alerts.shown.last().scrollingHeight, 240);

    const QString long1000(1000, QChar('a'));
    for (const auto& [answer, expected] :
         {std::pair{0, std::optional<bool>(false)}, std::pair{1, std::optional<bool>(true)},
          std::pair{2, std::optional<bool>()}, std::pair{-1, std::optional<bool>()}}) {
        m_alerts.answer = answer;
        std::optional<std::optional<bool>> chosen;
        m_effects.chooseSubmissionMode("ChatGPT", long1000,
                                       [&chosen](std::optional<bool> submit) { chosen = submit; });
        EXPECT_EQ(chosen, std::optional<std::optional<bool>>(expected)) << answer;
    }
    EXPECT_EQ(m_alerts.shown.last().title, "ChatGPTへどう渡しますか？");
    EXPECT_EQ(m_alerts.shown.last().detail.size(), 240);
    EXPECT_EQ(m_alerts.shown.last().buttons, (QStringList{"貼り付けて停止", "送信まで実行", "キャンセル"}));

    // The preview counts characters as the user sees them: a flag or an emoji with a skin tone
    // is one, and none is cut in half.
    const QString flag = QString::fromUtf8("🇯🇵");
    const QString wave = QString::fromUtf8("👋🏽");
    m_effects.chooseSubmissionMode("ChatGPT", flag.repeated(150) + wave.repeated(150),
                                   [](std::optional<bool>) {});
    EXPECT_EQ(m_alerts.shown.last().detail, flag.repeated(150) + wave.repeated(90));
}

TEST_F(PersonalSideEffectsTest, FailureAlertsOfferTheSettingsOnlyWhenGiven)
{
    m_alerts.answer = 0;
    m_effects.presentFailure("失敗", "詳細", std::nullopt);
    EXPECT_EQ(m_alerts.shown.last().buttons, QStringList{"OK"});
    EXPECT_TRUE(m_alerts.shown.last().activatesProgram);
    EXPECT_TRUE(m_desktop.opened.isEmpty());

    const QUrl settings("settings://privacy");
    m_effects.presentFailure("失敗", "詳細", settings);
    EXPECT_EQ(m_alerts.shown.last().buttons, (QStringList{"システム設定を開く", "閉じる"}));
    EXPECT_EQ(m_desktop.opened, QList<QUrl>{settings});
    m_alerts.answer = 1;
    m_effects.presentFailure("失敗", "詳細", settings);
    EXPECT_EQ(m_desktop.opened.size(), 1);

    m_effects.presentNotice("文章をコピーしました。貼り付けはご自身で", "detail");
    EXPECT_EQ(m_alerts.shown.last().buttons, QStringList{"OK"});
}

TEST_F(PersonalSideEffectsTest, TheEnglishInterfaceGivesEnglishButtons)
{
    m_defaults.setString("appLanguage", "en");
    m_alerts.answer = 1;
    m_effects.confirm("t", "d", [](bool) {});
    EXPECT_EQ(m_alerts.shown.last().buttons, (QStringList{"Run", "Cancel"}));
    m_effects.chooseSubmissionMode("ChatGPT", "text", [](std::optional<bool>) {});
    EXPECT_EQ(m_alerts.shown.last().title, "How should Quorlin pass this to ChatGPT?");
    EXPECT_EQ(m_alerts.shown.last().buttons, (QStringList{"Paste and stop", "Paste and submit", "Cancel"}));
    m_effects.presentFailure("t", "d", QUrl("settings://x"));
    EXPECT_EQ(m_alerts.shown.last().buttons, (QStringList{"Open System Settings", "Close"}));
}

// A question returns at once and waits on screen; whatever comes meanwhile (a command that stopped,
// another question) is shown after it, in the order it came, each answered once.
TEST_F(PersonalSideEffectsTest, AlertsThatComeWhileAQuestionWaitsAreShownOnceItIsAnswered)
{
    m_alerts.holdAnswers = true;
    QStringList heard;
    m_effects.confirm("Webページを開きますか？", "https://mail.example.com",
                      [&heard](bool confirmed) { heard.append(confirmed ? "open" : "keep"); });
    EXPECT_TRUE(heard.isEmpty()) << "the question waited for its answer";
    EXPECT_TRUE(m_effects.isPresentingActionDialog());
    m_effects.presentFailure("コマンドが途中で止まりました", "1番目「承認済みスクリプト」で停止しました",
                             std::nullopt, [&heard] { heard.append("stop told"); });
    m_effects.chooseSubmissionMode("ChatGPT", "text", [&heard](std::optional<bool> submit) {
        heard.append(submit ? "submit" : "cancelled");
    });
    ASSERT_EQ(m_alerts.shown.size(), 1) << "an alert was shown over the question";

    ASSERT_TRUE(m_alerts.answerNext(0));
    EXPECT_EQ(heard, QStringList{"open"});
    ASSERT_EQ(m_alerts.shown.size(), 2);
    EXPECT_EQ(m_alerts.shown.at(1).title, "コマンドが途中で止まりました");
    EXPECT_TRUE(m_alerts.shown.at(1).activatesProgram);

    ASSERT_TRUE(m_alerts.answerNext(0));
    ASSERT_EQ(m_alerts.shown.size(), 3);
    EXPECT_EQ(m_alerts.shown.at(2).title, "ChatGPTへどう渡しますか？");
    // A box that went with its window unanswered counts as closed, and frees the way.
    ASSERT_TRUE(m_alerts.answerNext(-1));
    EXPECT_EQ(heard, (QStringList{"open", "stop told", "cancelled"}));
    EXPECT_FALSE(m_effects.isPresentingActionDialog());
    EXPECT_FALSE(m_alerts.answerNext(0));

    // With nothing shown, the next alert shows at once.
    m_effects.presentNotice("notice", "detail");
    EXPECT_EQ(m_alerts.shown.size(), 4);
}

TEST_F(PersonalSideEffectsTest, PreferredStringsComeFromTheDefaults)
{
    m_defaults.setString("preferredReminderListTitle", "仕事");
    m_defaults.setBool("preferredCalendarTitle", true);
    EXPECT_EQ(m_effects.preferredString("preferredReminderListTitle"), QString("仕事"));
    EXPECT_EQ(m_effects.preferredString("preferredCalendarTitle"), std::nullopt);
}

TEST_F(PersonalSideEffectsTest, RestartQuitsWaitsAndStartsTheApplicationAgain)
{
    const QString entry = desktopEntry("editor");
    m_running.applications = {application(41, 0x400001, "Editor")};
    const auto restart = [&](qint32 pid, std::optional<QUrl> url, quint64 started = 0) {
        std::optional<bool> result;
        RunningApplicationSnapshot listed;
        listed.processID = pid;
        listed.bundleURL = url;
        listed.processStartTime = started;
        m_effects.restartApplication(listed, [&result](bool ok) { result = ok; });
        QElapsedTimer timer;
        timer.start();
        while (!result && timer.elapsed() < 5000) {
            QCoreApplication::processEvents();
        }
        return result;
    };

    // Quits within the first check: started again at once.
    m_running.endedProcesses = {41};
    EXPECT_EQ(restart(41, QUrl::fromLocalFile(entry)), true);
    EXPECT_EQ(m_launches.size(), 1);
    EXPECT_EQ(m_running.quitRequests, QList<qint32>{41});

    // Never quits: gives up after the last wait and starts nothing.
    m_running.endedProcesses.clear();
    EXPECT_EQ(restart(41, QUrl::fromLocalFile(entry)), false);
    EXPECT_EQ(m_launches.size(), 1);

    // Gone, or refusing to quit.
    EXPECT_EQ(restart(42, QUrl::fromLocalFile(entry)), false);
    m_running.quitResults.insert(41, QuitRequestResult::refused);
    EXPECT_EQ(restart(41, QUrl::fromLocalFile(entry)), false);
}

TEST_F(PersonalSideEffectsTest, AReusedProcessIdIsNeverAskedToQuit)
{
    RunningApplication now = application(41, 0x400001, "Other");
    now.executablePath = "/usr/bin/other";
    m_running.applications = {now};
    RunningApplicationSnapshot listed;
    listed.processID = 41;
    listed.name = "Editor";
    listed.bundleURL = QUrl::fromLocalFile(desktopEntry("editor"));

    struct Case {
        quint64 started;
        QString executable;
        bool asked;
    };
    const Case cases[] = {
        {1041, "/usr/bin/other", true},  // the same process
        {999, "/usr/bin/other", false},  // another process with the same id
        {1041, "/usr/bin/editor", false} // the same start time but another program
    };
    for (const Case& c : cases) {
        m_running.quitRequests.clear();
        listed.processStartTime = c.started;
        listed.executablePath = c.executable;
        EXPECT_EQ(m_effects.requestQuit(listed), c.asked);
        EXPECT_EQ(m_running.quitRequests.size(), c.asked ? 1 : 0);
        if (!c.asked) {
            bool restarted = true;
            m_effects.restartApplication(listed, [&restarted](bool ok) { restarted = ok; });
            EXPECT_FALSE(restarted);
            EXPECT_TRUE(m_running.quitRequests.isEmpty());
        }
    }
}

} // namespace
