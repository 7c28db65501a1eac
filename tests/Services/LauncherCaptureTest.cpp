#include "Models/AppSettings.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/AppleNotesService.h"
#include "Services/ClipboardStore.h"
#include "Services/DraftStore.h"
#include "Services/Launcher/LauncherCaptureActions.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/NotionService.h"
#include "Services/UsageStore.h"
#include "Services/WorkflowExecutor.h"
#include "Services/WorkflowStore.h"
#include "Support/Eventually.h"
#include "Support/FakeLauncherSideEffects.h"
#include "Support/FakeNotesBackend.h"
#include "Support/FakeSecretStore.h"
#include "Support/FakeUserDefaults.h"
#include "Support/FakeWorkflowEnvironment.h"
#include "Support/FixedClock.h"
#include "Support/LauncherStoresTest.h"
#include "Support/LocalHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace {

SearchCandidate row(CandidateAction action, CandidateKind kind)
{
    SearchCandidate candidate;
    candidate.id = "callword:note";
    candidate.title = "Appleメモに保存";
    candidate.kind = kind;
    candidate.action = std::move(action);
    return candidate;
}

// The launcher with the real note and Notion services over a notes store in memory and a local
// Notion server.
class LauncherCaptureTest : public LauncherStoresTest {
protected:
    LauncherCaptureTest()
    {
        m_settings.setNotionTargetIdentifier("0123456789abcdef0123456789abcdef");
        m_executor->setApplicationPredicate([](const QString&) { return false; });
        LauncherServiceComposition composition{m_effects, nullptr, nullptr};
        composition.appleNotes = &m_notes;
        composition.notion = &m_notion;
        m_model = std::make_unique<LauncherModel>(
            launcherServices(std::make_shared<NoSearch>(), composition, m_executor));
    }
    void waitWhileWorking()
    {
        const QDeadlineTimer deadline(10000);
        while (m_model->isWorking() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        }
    }

    FakeNotesBackend m_notesBackend;
    AppleNotesService m_notes{m_notesBackend};
    // Stored before the service below reads it as it is made.
    FakeSecretStore m_secrets = [] {
        FakeSecretStore secrets;
        secrets.set(NotionService::tokenService(), NotionService::tokenAccount(), "secret_launcher");
        return secrets;
    }();
    LocalHttpServer m_server;
    QNetworkAccessManager m_network;
    NotionService m_notion{m_secrets, m_network, m_server.baseUrl()};
    FakeWorkflowEnvironment m_system;
    std::shared_ptr<WorkflowExecutor> m_executor = std::make_shared<WorkflowExecutor>(m_system.environment());
    std::unique_ptr<LauncherModel> m_model;
};

TEST_F(LauncherCaptureTest, ANoteIsSavedAfterConfirmationAndTheFolderIsNamed)
{
    m_settings.setAppleNotesAccountName("");
    m_settings.setAppleNotesFolderName("Ideas");
    m_model->execute(row(CandidateActions::CreateAppleNote{"牛乳を買う\n二本"}, CandidateKind::note));
    ASSERT_EQ(m_notesBackend.notes.size(), 1);
    EXPECT_EQ(m_notesBackend.notes.first().account, "iCloud");
    EXPECT_EQ(m_notesBackend.notes.first().folder, "Ideas");
    EXPECT_EQ(m_notesBackend.notes.first().body, "牛乳を買う\n二本");
    EXPECT_EQ(m_effects->alerts.first().title, "Appleメモに保存しますか？");
    EXPECT_EQ(m_model->statusMessage(), "Appleメモ（／Ideas）へ保存しました");
    EXPECT_FALSE(m_model->isWorking());

    m_effects->confirmAnswer = false;
    m_model->execute(row(CandidateActions::CreateAppleNote{"no"}, CandidateKind::note));
    EXPECT_EQ(m_notesBackend.notes.size(), 1);
}

TEST_F(LauncherCaptureTest, AFailedNoteIsShownOnTheStatusLineAndInAnAlert)
{
    m_notesBackend.refusal = "フォルダ名「..」は使えません。";
    m_model->execute(row(CandidateActions::CreateAppleNote{"x"}, CandidateKind::note));
    EXPECT_EQ(m_model->statusMessage(), "Appleメモへ保存できませんでした。フォルダ名「..」は使えません。");
    ASSERT_EQ(m_effects->alerts.size(), 2);
    EXPECT_EQ(m_effects->alerts.last().kind, "failure");
    EXPECT_EQ(m_effects->alerts.last().title, "Appleメモへ保存できませんでした");
}

TEST_F(LauncherCaptureTest, ARefusedPermissionPointsAtItsSettings)
{
    m_notesBackend.refusal = "execution error: Not Authorized To Send Apple Events to Notes.";
    m_model->execute(row(CandidateActions::CreateAppleNote{"x"}, CandidateKind::note));
    EXPECT_EQ(m_model->statusMessage(), "メモへのアクセスが許可されていません");
    ASSERT_EQ(m_effects->alerts.size(), 2);
    EXPECT_EQ(m_effects->alerts.last().detail,
              SchedulingPermissionPolicy::guidance(SchedulingPermissionKind::notes,
                                                   SchedulingPermissionState::denied)
                  .message);
    EXPECT_EQ(m_effects->alerts.last().settingsURL,
              SchedulingPermissionKinds::systemSettingsURL(SchedulingPermissionKind::notes));
}

TEST_F(LauncherCaptureTest, ANotionCaptureReachesTheServerAndSaysWhere)
{
    m_server.setResponse({200, "{}"});
    m_model->execute(row(CandidateActions::AppendToNotion{"会議のまとめ"}, CandidateKind::integration));
    EXPECT_TRUE(m_model->isWorking());
    waitWhileWorking();
    ASSERT_EQ(m_server.requests().size(), 1);
    EXPECT_TRUE(QString::fromUtf8(m_server.requests().first().body).contains("会議のまとめ"));
    EXPECT_EQ(m_model->statusMessage(), "Notion「Notion受信箱」へ記録しました");

    m_server.setResponse({404, "{\"message\":\"Could not find block.\"}"});
    m_model->execute(row(CandidateActions::AppendToNotion{"x"}, CandidateKind::integration));
    waitWhileWorking();
    EXPECT_EQ(m_model->statusMessage(), "Notionへ記録できませんでした。Could not find block.");
}

TEST_F(LauncherCaptureTest, CommandStepsSaveNotesAndRefuseANotionStepWithoutATarget)
{
    WorkflowDefinition command;
    command.id = "quorlin.default.apple-note";
    command.name = "Appleメモへ保存";
    command.steps = {{WorkflowStep::Kind::saveAppleNote, "{query}"}};
    m_model->execute(row(CandidateActions::RunWorkflow{command, "買い物リスト"}, CandidateKind::workflow));
    waitWhileWorking();
    ASSERT_EQ(m_notesBackend.notes.size(), 1);
    EXPECT_EQ(m_notesBackend.notes.first().title, "買い物リスト");

    m_settings.setNotionTargetIdentifier("   ");
    command.steps = {{WorkflowStep::Kind::saveToNotion, "{query}"}};
    m_model->execute(row(CandidateActions::RunWorkflow{command, "x"}, CandidateKind::workflow));
    waitWhileWorking();
    EXPECT_TRUE(m_server.requests().isEmpty());
    EXPECT_TRUE(m_model->statusMessage().value_or("").contains(
        "Notionへ直接保存 でNotionの保存先を設定してください。"))
        << m_model->statusMessage().value_or("").toStdString();
}

// Every way of saving typed text as a note or a Notion page asks first when the text holds an
// address with a password, with the relay's question in place of the plain one; declined, nothing
// leaves the program.
TEST_F(LauncherCaptureTest, EveryCaptureAsksBeforeSavingAPassword)
{
    const QString secret = u"\u200Bhttps://user:secret@wiki.example/"_qs;
    WorkflowDefinition noteCommand;
    noteCommand.id = "quorlin.default.apple-note";
    noteCommand.name = "Appleメモへ保存";
    noteCommand.steps = {{WorkflowStep::Kind::saveAppleNote, "{query}"}};
    WorkflowDefinition notionCommand = noteCommand;
    notionCommand.id = "user.notion";
    notionCommand.steps = {{WorkflowStep::Kind::saveToNotion, "{query}"}};
    const struct {
        const char* name;
        SearchCandidate row;
    } captures[] = {
        {"note row", row(CandidateActions::CreateAppleNote{secret}, CandidateKind::note)},
        {"Notion row", row(CandidateActions::AppendToNotion{secret}, CandidateKind::integration)},
        {"note command", row(CandidateActions::RunWorkflow{noteCommand, secret}, CandidateKind::workflow)},
        {"Notion command",
         row(CandidateActions::RunWorkflow{notionCommand, secret}, CandidateKind::workflow)},
    };
    m_server.setResponse({200, "{}"});
    for (const auto& capture : captures) {
        SCOPED_TRACE(capture.name);
        for (const bool answer : {false, true}) {
            m_effects->alerts.clear();
            m_notesBackend.notes.clear();
            const qsizetype requestsBefore = m_server.requests().size();
            m_effects->confirmAnswer = answer;
            m_model->execute(capture.row);
            waitWhileWorking();
            ASSERT_EQ(m_effects->alerts.size(), 1) << "one question, before anything is saved";
            EXPECT_EQ(m_effects->alerts.first().title,
                      "秘密情報の可能性があります。外部アプリへ渡しますか？");
            EXPECT_EQ(m_effects->alerts.first().detail,
                      "パスワード、APIキー、秘密鍵などが含まれていないか確認してください。");
            const qsizetype saved = m_notesBackend.notes.size() + m_server.requests().size() - requestsBefore;
            EXPECT_EQ(saved, answer ? 1 : 0);
            for (const FakeNotesBackend::Note& note : m_notesBackend.notes) {
                // Saved as confirmed; the title, which names the note's file, keeps no password.
                EXPECT_TRUE(note.body.contains("secret"));
                EXPECT_EQ(note.title, u"\u200Bhttps://wiki.example/"_qs);
            }
        }
    }

    // A plain text asks the plain question for a row, nothing for a command.
    m_effects->alerts.clear();
    m_model->execute(row(CandidateActions::CreateAppleNote{"牛乳"}, CandidateKind::note));
    ASSERT_EQ(m_effects->alerts.size(), 1);
    EXPECT_EQ(m_effects->alerts.first().title, "Appleメモに保存しますか？");
    m_model->execute(row(CandidateActions::RunWorkflow{noteCommand, "牛乳"}, CandidateKind::workflow));
    waitWhileWorking();
    EXPECT_EQ(m_effects->alerts.size(), 1);
}

// A Notion step with no token stored or no destination set fails with the step's own message,
// before any request; the service's message for a missing token is not what it says.
TEST_F(LauncherCaptureTest, ANotionStepWithoutTokenOrDestinationSaysWhereToSetItUp)
{
    const QString setUp = "Notionへ直接保存 でNotionの保存先を設定してください。";
    struct Case {
        bool tokenStored;
        QString destination;
        std::optional<QString> reason; // none: the capture reaches Notion
    };
    const Case cases[] = {
        {false, "", setUp},
        {false, "0123456789abcdef0123456789abcdef", setUp},
        {true, " \t", setUp},
        {true, "0123456789abcdef0123456789abcdef", std::nullopt},
    };
    m_server.setResponse({200, "{}"});
    for (const Case& row : cases) {
        FakeSecretStore secrets;
        if (row.tokenStored) {
            secrets.set(NotionService::tokenService(), NotionService::tokenAccount(), "secret_step");
        }
        NotionService notion{secrets, m_network, m_server.baseUrl()};
        m_settings.setNotionTargetIdentifier(row.destination);
        LauncherCaptureActions actions(m_settings, *m_effects, m_notes, notion);
        std::optional<std::optional<WorkflowStepError>> result;
        const qsizetype requestsBefore = m_server.requests().size();
        actions.builtInHandler([](WorkflowStep::Kind, const QString&, WorkflowExecutor::StepCompletion) {
            ADD_FAILURE() << "a Notion step went to the other steps";
        })(WorkflowStep::Kind::saveToNotion, "会議のまとめ",
           [&result](std::optional<WorkflowStepError> error) { result = error; });
        const std::string name = (row.tokenStored ? "token, " : "no token, ") + row.destination.toStdString();
        ASSERT_TRUE(eventually([&result] { return result.has_value(); })) << name;
        EXPECT_EQ(result->has_value() ? std::optional<QString>((*result)->errorDescription()) : std::nullopt,
                  row.reason)
            << name;
        EXPECT_EQ(m_server.requests().size() - requestsBefore, row.reason ? 0 : 1) << name;
    }
}

} // namespace
