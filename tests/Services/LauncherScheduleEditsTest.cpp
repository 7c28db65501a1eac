#include "Services/EventKitService.h"
#include "Services/Launcher/LauncherModel.h"
#include "Support/FakeSchedulingBackend.h"
#include "Support/LauncherStoresTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

SearchCandidate scheduleRow(CandidateAction action)
{
    SearchCandidate candidate;
    candidate.id = "callword:schedule";
    candidate.title = "予定";
    candidate.kind = CandidateKind::integration;
    candidate.action = std::move(action);
    return candidate;
}

// The launcher model with the real scheduling service over a calendar store in memory.
class LauncherScheduleEditsTest : public LauncherStoresTest {
protected:
    LauncherScheduleEditsTest()
    {
        m_backend.eventCalendars = {{"work", "仕事", true}};
        m_backend.reminderLists = {{"inbox", "リマインダー", true}};
        m_backend.defaultEventCalendar = "work";
        m_backend.defaultReminderList = "inbox";
        m_effects->preferences.insert("preferredCalendarTitle", "仕事");
        LauncherServiceComposition composition{m_effects, nullptr, nullptr};
        composition.eventKit = &m_eventKit;
        m_model =
            std::make_unique<LauncherModel>(launcherServices(std::make_shared<NoSearch>(), composition));
    }

    CalendarEditDraft openEvent()
    {
        const QDateTime start(QDate(2026, 6, 12), QTime(15, 0), QTimeZone("Asia/Tokyo"));
        m_model->execute(scheduleRow(
            CandidateActions::CreateCalendarEvent{CalendarDraft{"会議",
                                                                start,
                                                                start.addSecs(3600),
                                                                QUrl("https://example.com/a"),
                                                                false,
                                                                {QUrl::fromLocalFile("/tmp/a.pdf")}}}));
        return *m_model->pendingCalendarEdit();
    }

    FakeSchedulingBackend m_backend;
    EventKitService m_eventKit{m_backend, m_defaults};
    std::unique_ptr<LauncherModel> m_model;
};

TEST_F(LauncherScheduleEditsTest, RowsOpenPrefilledEditorsAndSavesReport)
{
    m_settings.setReminderAlertEnabled(false);
    m_model->execute(scheduleRow(CandidateActions::CreateReminder{
        ReminderDraft{"牛乳", std::nullopt, false, std::nullopt, {QUrl::fromLocalFile("/tmp/a.pdf")}}}));
    ASSERT_TRUE(m_model->pendingReminderEdit());
    const ReminderEditDraft reminder = *m_model->pendingReminderEdit();
    // No date: the editor starts at today's midnight with the due date off; files stay behind.
    EXPECT_FALSE(reminder.hasDueDate);
    EXPECT_EQ(reminder.dueDate, QDateTime(QDate(2026, 6, 11), QTime(0, 0), QTimeZone("Asia/Tokyo")));
    EXPECT_TRUE(reminder.attachmentURLs.isEmpty());
    EXPECT_FALSE(reminder.addsAlert);
    m_model->saveReminderEdit(reminder);
    EXPECT_FALSE(m_model->pendingReminderEdit());
    ASSERT_EQ(m_backend.savedReminders.size(), 1);
    EXPECT_FALSE(m_backend.savedReminders.first().first.due);
    EXPECT_EQ(m_model->statusMessage(), "「リマインダー」へリマインダーを登録しました");

    const CalendarEditDraft event = openEvent();
    EXPECT_EQ(event.calendarTitle, "仕事");
    EXPECT_EQ(event.urlString, "https://example.com/a");
    EXPECT_EQ(event.attachmentURLs.size(), 1);
    m_model->saveCalendarEdit(event);
    ASSERT_EQ(m_backend.savedEvents.size(), 1);
    EXPECT_EQ(m_backend.savedEvents.first().second, "work");
    EXPECT_EQ(m_model->statusMessage(), "「仕事」へ予定を登録しました");
    EXPECT_FALSE(m_model->isWorking());

    // The English interface says it in English; the calendar's name stays as it is.
    m_settings.setAppLanguage(AppLanguage::english);
    m_model->saveCalendarEdit(openEvent());
    EXPECT_EQ(m_model->statusMessage(), "Saved the event to “仕事”");
}

TEST_F(LauncherScheduleEditsTest, ALinkThatIsNotWebKeepsTheEditorOpen)
{
    CalendarEditDraft event = openEvent();
    event.urlString = "ftp://example.com/file";
    m_model->saveCalendarEdit(event);
    EXPECT_TRUE(m_model->pendingCalendarEdit());
    EXPECT_TRUE(m_backend.savedEvents.isEmpty());
    EXPECT_EQ(m_model->statusMessage(), "URLを確認してください。httpまたはhttpsのリンクだけ登録できます。");

    // A bare host name is completed to https and accepted.
    event.urlString = "example.com/agenda";
    m_model->saveCalendarEdit(event);
    ASSERT_EQ(m_backend.savedEvents.size(), 1);
    EXPECT_EQ(m_backend.savedEvents.first().first.url, QUrl("https://example.com/agenda"));
}

// A reminder or an event whose title holds a password is asked about first, as the relay asks;
// declined, nothing is saved and the editor comes back with the text. A link with a password is
// refused for that reason.
TEST_F(LauncherScheduleEditsTest, ATitleWithAPasswordIsAskedAboutBeforeItIsSaved)
{
    const QString secret = u"\u200Bhttps://user:secret@wiki.example/"_qs;
    m_model->execute(scheduleRow(
        CandidateActions::CreateReminder{ReminderDraft{secret, std::nullopt, false, std::nullopt, {}}}));
    ASSERT_TRUE(m_model->pendingReminderEdit());
    const ReminderEditDraft reminder = *m_model->pendingReminderEdit();
    m_effects->confirmAnswer = false;
    m_model->saveReminderEdit(reminder);
    ASSERT_EQ(m_effects->alerts.size(), 1);
    EXPECT_EQ(m_effects->alerts.first().title, "秘密情報の可能性があります。外部アプリへ渡しますか？");
    EXPECT_EQ(m_effects->alerts.first().detail,
              "パスワード、APIキー、秘密鍵などが含まれていないか確認してください。");
    EXPECT_TRUE(m_backend.savedReminders.isEmpty());
    ASSERT_TRUE(m_model->pendingReminderEdit());
    EXPECT_EQ(m_model->pendingReminderEdit()->title, secret);
    EXPECT_NE(m_model->pendingReminderEdit()->id, reminder.id) << "a new editor opens";

    CalendarEditDraft event = openEvent();
    event.title = "https://user:secret@wiki.example/";
    m_model->saveCalendarEdit(event);
    EXPECT_EQ(m_effects->alerts.size(), 2);
    EXPECT_TRUE(m_backend.savedEvents.isEmpty());
    EXPECT_EQ(m_model->pendingCalendarEdit()->title, event.title);

    m_effects->confirmAnswer = true;
    m_model->saveCalendarEdit(*m_model->pendingCalendarEdit());
    EXPECT_EQ(m_backend.savedEvents.size(), 1);
    m_model->saveReminderEdit(reminder);
    EXPECT_EQ(m_backend.savedReminders.size(), 1);
    EXPECT_EQ(m_effects->alerts.size(), 4);

    // A plain title asks nothing; a link with a password says why it is refused.
    event = openEvent();
    event.urlString = "https://user:secret@wiki.example/";
    m_model->saveCalendarEdit(event);
    EXPECT_EQ(m_effects->alerts.size(), 4);
    EXPECT_EQ(m_backend.savedEvents.size(), 1);
    EXPECT_EQ(m_model->statusMessage(), "関連リンクにユーザー名やパスワードを含めないでください。");
}

TEST_F(LauncherScheduleEditsTest, AFailedSaveReopensTheEditorWithTheUsersEditsAndTheReason)
{
    CalendarEditDraft event = openEvent();
    event.title = "書き直した会議";
    m_backend.refusal = SchedulingBackendError{"NSPOSIXErrorDomain", 13};
    QSignalSpy working(m_model.get(), &LauncherModel::isWorkingChanged);
    m_model->saveCalendarEdit(event);

    ASSERT_TRUE(m_model->pendingCalendarEdit());
    EXPECT_EQ(m_model->pendingCalendarEdit()->title, "書き直した会議");
    EXPECT_NE(m_model->pendingCalendarEdit()->id, event.id); // a new sheet
    ASSERT_TRUE(m_model->pendingEditFailure());
    ASSERT_EQ(m_effects->alerts.size(), 1);
    EXPECT_EQ(m_effects->alerts.first().kind, "failure");
    EXPECT_TRUE(m_model->pendingEditFailure()->startsWith(m_effects->alerts.first().title));
    EXPECT_EQ(m_model->statusMessage(), m_effects->alerts.first().title);
    EXPECT_FALSE(m_model->isWorking());
    EXPECT_EQ(working.size(), 2);

    // Closing the editor drops the draft and its failure.
    m_model->discardPendingEditors();
    EXPECT_FALSE(m_model->pendingEditFailure());
}

} // namespace
