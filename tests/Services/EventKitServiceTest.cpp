/*
 * These tests run EventKitService against a fake calendar backend and fake preferences, so no real
 * calendar or permission prompt is involved. A test sets the backend's calendars, permission
 * states and refusals, calls the service, and then checks both the returned outcome or error and
 * what reached the backend's saved lists. A save passes the permission check first, then the
 * choice of a destination, then the backend, and each stage has its own failures. The service sees
 * backend changes made between two calls, which many tests rely on.
 */
#include "Services/EventKitService.h"

#include "Support/FakeSchedulingBackend.h"
#include "Support/FakeUserDefaults.h"

#include <gtest/gtest.h>

namespace {

using PermissionKind = SchedulingPermissionKind;
using State = SchedulingPermissionState;

// A local time in March 2026. The arguments are day, hour, minute, second, so local(5, 9, 5) is
// 09:05 on the 5th, not five seconds past nine.
QDateTime local(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

// The backend and preferences are declared before the service because members are built in that
// order and the service is constructed from them. The constructor body fills the backend after the
// service exists.
class EventKitServiceTest : public ::testing::Test {
protected:
    EventKitServiceTest()
    {
        // The last value says whether the calendar can be written to: Shared is the read-only one.
        // Home is the default although Work comes first, so a test can tell the default from the
        // first in the list.
        backend.eventCalendars = {
            {"work", "Work", true}, {"home", "Home", true}, {"shared", "Shared", false}};
        backend.reminderLists = {{"todo", "ToDo", true}, {"errands", "Errands", true}};
        backend.defaultEventCalendar = "home";
        backend.defaultReminderList = "todo";
    }

    // An empty title and no title are different requests. QString(), the default here, names no
    // calendar and leads to the backend's default one, while std::nullopt makes the service look
    // up the saved preference.
    SchedulingSaveOutcome savedEvent(const CalendarDraft& draft,
                                     const std::optional<QString>& title = QString())
    {
        const auto result = service.createCalendarEvent(draft, title);
        EXPECT_TRUE(std::holds_alternative<SchedulingSaveOutcome>(result));
        // EXPECT_TRUE does not stop the test, so a result of the wrong kind gives an empty outcome
        // instead of std::get throwing.
        return std::holds_alternative<SchedulingSaveOutcome>(result) ? std::get<SchedulingSaveOutcome>(result)
                                                                     : SchedulingSaveOutcome{};
    }
    // The counterpart of savedEvent for calls that must fail. An unexpected success is recorded
    // and an empty error returned.
    SchedulingSaveError failure(const EventKitService::SaveResult& result)
    {
        EXPECT_TRUE(std::holds_alternative<SchedulingSaveError>(result));
        return std::holds_alternative<SchedulingSaveError>(result) ? std::get<SchedulingSaveError>(result)
                                                                   : SchedulingSaveError{};
    }

    FakeSchedulingBackend backend;
    FakeUserDefaults defaults;
    EventKitService service{backend, defaults};
};

TEST_F(EventKitServiceTest, EventDatesFollowTheAllDayAndMinimumLengthRules)
{
    // The stored end of an all-day event is the midnight after its last day: 2 March 10:00 to 4
    // March 09:00 becomes 2 March 00:00 to 5 March 00:00. An end before the start leaves one whole
    // day. A timed event whose end is not after its start gets five minutes, 09:00 to 09:05.
    struct Case {
        const char* name;
        bool allDay;
        QDateTime start, end, storedStart, storedEnd;
    } cases[] = {
        // Monday 2 March to Wednesday 4 March covers three whole days.
        {"all day over three days", true, local(2, 10), local(4, 9), local(2, 0), local(5, 0)},
        {"all day ending before it starts", true, local(4, 10), local(2, 9), local(4, 0), local(5, 0)},
        {"timed, end equal to start", false, local(5, 9), local(5, 9), local(5, 9), local(5, 9, 5)},
        {"timed, end before start", false, local(5, 9), local(5, 8), local(5, 9), local(5, 9, 5)},
        {"timed", false, local(5, 9), local(5, 10, 30), local(5, 9), local(5, 10, 30)},
    };
    for (const Case& c : cases) {
        // Cleared for each row so that the size check shows exactly one save per call.
        backend.savedEvents.clear();
        savedEvent(CalendarDraft{"Trip", c.start, c.end, std::nullopt, c.allDay, {}});
        ASSERT_EQ(backend.savedEvents.size(), 1) << c.name;
        const SchedulingEvent& event = backend.savedEvents.first().first;
        EXPECT_EQ(event.start, c.storedStart) << c.name;
        EXPECT_EQ(event.end, c.storedEnd) << c.name;
        EXPECT_EQ(event.isAllDay, c.allDay) << c.name;
    }
}

TEST_F(EventKitServiceTest, FullAccessFallsBackWithANoticeAndUsesThePreference)
{
    const CalendarDraft draft{"Meeting",    local(5, 9),
                              local(5, 10), QUrl("https://example.com"),
                              false,        {QUrl::fromLocalFile("/tmp/plan.pdf")}};
    // Spaces around the requested title are ignored. An exact match brings no notice, and the
    // calendar is handed to the backend by its id, not its title.
    EXPECT_EQ(savedEvent(draft, QString(" Work ")), (SchedulingSaveOutcome{"Work", std::nullopt}));
    EXPECT_EQ(backend.savedEvents.last().second, "work");
    EXPECT_EQ(backend.savedEvents.last().first.url, QUrl("https://example.com"));
    EXPECT_TRUE(backend.savedEvents.last().first.notes.value_or("").contains("plan.pdf"));

    // A read-only calendar is treated like a missing one: the event still gets saved, in the
    // default calendar, and the notice names both.
    const SchedulingSaveOutcome readOnly = savedEvent(draft, QString("Shared"));
    EXPECT_EQ(readOnly.title, "Home");
    ASSERT_TRUE(readOnly.notice);
    EXPECT_EQ(readOnly.notice->japanese(),
              "保存していたカレンダー「Shared」が見つからないため、「Home」に登録しました。"
              "設定の「予定・メモ」で登録先を選び直せます。");

    // With no title given, the preference decides, ahead of the default calendar Home.
    defaults.setString("preferredCalendarTitle", "Work");
    EXPECT_EQ(savedEvent(draft, std::nullopt).title, "Work");

    // Now the default is read-only and no title is asked for, so the first writable calendar in
    // the list is taken. The notice blames the default calendar, since there was no choice to
    // fail.
    backend.defaultEventCalendar = "shared";
    const SchedulingSaveOutcome notDefault = savedEvent(draft, QString());
    EXPECT_EQ(notDefault.title, "Work");
    EXPECT_EQ(notDefault.notice.value_or(FailureReason()).japanese(),
              "既定のカレンダーに書き込めないため、「Work」に登録しました。");

    // A preference saved with a composed accent finds the calendar whose title carries a combining one.
    backend.eventCalendars = {{"home", "Home", true}, {"cafe", "Cafe\u0301", true}};
    backend.defaultEventCalendar = "home";
    // The outcome carries the title as the calendar spells it, not as it was asked for.
    EXPECT_EQ(savedEvent(draft, QString("Caf\u00e9")), (SchedulingSaveOutcome{"Cafe\u0301", std::nullopt}));
    EXPECT_EQ(backend.savedEvents.last().second, "cafe");

    // Titles need not be unique. The first calendar with the title wins, so the same request keeps
    // going to the same place.
    backend.eventCalendars = {{"a", "Same", true}, {"b", "Same", true}};
    savedEvent(draft, QString("Same"));
    EXPECT_EQ(backend.savedEvents.last().second, "a");

    // With no writable calendar there is nothing to fall back on, so this is an error instead of a
    // notice and nothing may be saved.
    backend.eventCalendars = {{"shared", "Shared", false}};
    backend.savedEvents.clear();
    const SchedulingSaveError none = failure(service.createCalendarEvent(draft, QString("Shared")));
    EXPECT_EQ(none, SchedulingSaveError::noWritableTarget(PermissionKind::calendar));
    EXPECT_EQ(none.title(), "登録できるカレンダーがありません");
    EXPECT_TRUE(backend.savedEvents.isEmpty());
}

TEST_F(EventKitServiceTest, WriteOnlyCalendarsGoToTheDefaultCalendar)
{
    // Write-only access is enough to add an event, even with the backend set to answer an access
    // request with false.
    backend.states[PermissionKind::calendar] = State::writeOnly;
    backend.answer = {false, std::nullopt};
    const CalendarDraft draft{"Lunch", local(5, 12), local(5, 13), std::nullopt, false, {}};
    // The destination is always the default calendar under this permission. Asking for Home, which
    // is the default, or for nothing gives no notice, but asking for Work does, because the event
    // lands elsewhere.
    EXPECT_EQ(savedEvent(draft, QString("Home")), (SchedulingSaveOutcome{"Home", std::nullopt}));
    EXPECT_EQ(savedEvent(draft, std::nullopt).notice, std::nullopt);
    EXPECT_EQ(
        savedEvent(draft, QString("Work")).notice.value_or(FailureReason()).japanese(),
        "カレンダーが「追加のみ」の許可のため、選んだカレンダーではなく既定のカレンダーに登録しました。");
    EXPECT_EQ(backend.savedEvents.last().second, "home");

    // Calendars cannot be listed with write-only access, so titles and default are empty and the
    // guidance tells the reason.
    const SchedulingDestinationList list = service.calendarDestinations();
    EXPECT_TRUE(list.titles.isEmpty());
    EXPECT_EQ(list.defaultTitle, std::nullopt);
    EXPECT_EQ(list.permission,
              SchedulingPermissionPolicy::guidance(PermissionKind::calendar, State::writeOnly));

    // Without a default calendar a write-only save has no destination left, the same error as
    // having no writable calendar.
    backend.defaultEventCalendar.reset();
    EXPECT_EQ(failure(service.createCalendarEvent(draft, std::nullopt)),
              SchedulingSaveError::noWritableTarget(PermissionKind::calendar));
}

TEST_F(EventKitServiceTest, PermissionProblemsStopBeforeAnythingIsSaved)
{
    const CalendarDraft event{"x", local(5, 9), local(5, 10), std::nullopt, false, {}};
    // A denied state is final: the error comes straight from it, with the link to the system
    // settings, and the request count stays 0 because asking again would achieve nothing.
    backend.states[PermissionKind::calendar] = State::denied;
    const SchedulingSaveError denied = failure(service.createCalendarEvent(event, std::nullopt));
    EXPECT_EQ(denied.title(), "カレンダーへのアクセスが許可されていません");
    EXPECT_EQ(denied.errorDescription(),
              SchedulingPermissionPolicy::guidance(PermissionKind::calendar, State::denied).message);
    EXPECT_EQ(denied.systemSettingsURL(),
              SchedulingPermissionKinds::systemSettingsURL(PermissionKind::calendar));
    EXPECT_EQ(backend.requests, 0);

    // A request that grants nothing while the state stays undecided counts as a refusal.
    backend.states[PermissionKind::reminders] = State::notDetermined;
    backend.answer = {false, std::nullopt};
    const ReminderDraft reminder{"milk", std::nullopt, false, std::nullopt, {}};
    EXPECT_EQ(failure(service.createReminder(reminder, std::nullopt, false)).guidance.state, State::denied);

    // Reminders need full access.
    backend.stateAfterRequest = State::writeOnly;
    // The state was still undecided, so this call asks again, and the request now ends in
    // write-only. That suffices for events but not for reminders, and the error reports the state
    // reached.
    EXPECT_EQ(failure(service.createReminder(reminder, std::nullopt, false)).guidance.state,
              State::writeOnly);
    EXPECT_TRUE(backend.savedEvents.isEmpty());
    EXPECT_TRUE(backend.savedReminders.isEmpty());

    // A first grant starts over with a fresh store.
    backend.states[PermissionKind::reminders] = State::notDetermined;
    backend.stateAfterRequest = State::granted;
    backend.answer = {true, std::nullopt};
    EXPECT_TRUE(service.requestAccess(PermissionKind::reminders));
    // One reopen over the whole test: the two requests above that granted too little did not
    // reopen the store.
    EXPECT_EQ(backend.reopens, 1);
    EXPECT_EQ(service.reminderAuthorizationLabel(), "許可済み");
}

TEST_F(EventKitServiceTest, RemindersKeepTheirDueRulesAndAlerts)
{
    // An all-day due date loses its time, 15:20 becoming 00:00, and gets no alarm even when one is
    // asked for. A timed one loses only its seconds, 15:20:42 becoming 15:20:00, and has an alarm
    // only on request. Without a due date there is nothing to attach an alarm to.
    struct Case {
        const char* name;
        std::optional<QDateTime> due;
        bool allDay;
        bool addsAlert;
        std::optional<QDateTime> storedDue;
        bool alarm;
    } cases[] = {
        {"no due date", std::nullopt, false, true, std::nullopt, false},
        {"all day", local(6, 15, 20), true, true, local(6, 0), false},
        {"timed with alert", local(6, 15, 20, 42), false, true, local(6, 15, 20), true},
        {"timed without alert", local(6, 15, 20), false, false, local(6, 15, 20), false},
    };
    for (const Case& c : cases) {
        service.createReminder(ReminderDraft{"milk", c.due, c.allDay, std::nullopt, {}}, QString("Errands"),
                               c.addsAlert);
        // The saved list is not cleared between rows, so each row looks at the last entry.
        ASSERT_FALSE(backend.savedReminders.isEmpty()) << c.name;
        const SchedulingReminder& saved = backend.savedReminders.last().first;
        EXPECT_EQ(saved.due, c.storedDue) << c.name;
        EXPECT_EQ(saved.dueIsAllDay, c.due && c.allDay) << c.name;
        EXPECT_EQ(saved.hasAlarm, c.alarm) << c.name;
        EXPECT_EQ(backend.savedReminders.last().second, "errands") << c.name;
    }
}

TEST_F(EventKitServiceTest, DestinationsAreWritableUniqueAndInNameOrder)
{
    // Five calendars give three titles: Locked is dropped as read-only and the two Homes become
    // one. Sorting ignores case and reads digits as numbers, which puts work 2 before Work 10.
    // Plain character order would do the opposite.
    backend.eventCalendars = {{"1", "Work 10", true},
                              {"2", "work 2", true},
                              {"3", "Home", true},
                              {"4", "Home", true},
                              {"5", "Locked", false}};
    // The backend names its default by id, while the list returns the title, which is what a
    // chooser can match against its entries.
    backend.defaultEventCalendar = "2";
    const SchedulingDestinationList list = service.calendarDestinations();
    EXPECT_EQ(list.titles, QStringList({"Home", "work 2", "Work 10"}));
    EXPECT_EQ(list.defaultTitle, "work 2");
    EXPECT_EQ(list.permission.state, State::granted);
}

TEST_F(EventKitServiceTest, StoreRefusalsAreExplained)
{
    const QString domain = SchedulingBackendError::storeDomain();
    // A code has meaning only within its domain. Code 4 from the store's own domain is explained
    // as a problem with the dates, but from another domain it gets the general text with domain
    // and number. Code 29 shows that an unexplained code of the store's domain falls back to that
    // general text too.
    struct Case {
        QString domain;
        int code;
        QString text;
    } cases[] = {
        {"Other", 4, "macOSが保存を受け付けませんでした（Other 4）。時間をおいてもう一度お試しください。"},
        {domain, 9, "日時の指定をmacOSが受け付けませんでした。日付を確認してください。"},
        {domain, 23, "選んだ登録先は書き込みできません。別のカレンダー（リスト）を選んでください。"},
        {domain, 1, "登録先が見つかりません。設定の「予定・メモ」で登録先を選び直してください。"},
        {domain, 24, "登録先が見つかりません。設定の「予定・メモ」で登録先を選び直してください。"},
        {domain, 4, "開始と終了の日時を確認してください。終了は開始より後にしてください。"},
        {domain, 29,
         "macOSが保存を受け付けませんでした（EventKit 29）。時間をおいてもう一度お試しください。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventKitErrorDescription::describe(c.domain, c.code).japanese(), c.text) << c.code;
    }
    // The refusal happens at the save itself, with permission granted and a list found. Code 6
    // gets the same explanation as code 23 in the third row, which is why that row's text is
    // reused below.
    backend.refusal = SchedulingBackendError{domain, 6};
    const SchedulingSaveError error = failure(service.createReminder(
        ReminderDraft{"x", std::nullopt, false, std::nullopt, {}}, std::nullopt, false));
    EXPECT_EQ(error.title(), "リマインダーへ登録できませんでした");
    EXPECT_EQ(error.errorDescription(), cases[2].text);
    // System settings cannot help here, unlike after a denied permission, so no link is offered.
    EXPECT_EQ(error.systemSettingsURL(), std::nullopt);
}

} // namespace
