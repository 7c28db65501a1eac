#include "Platform/Linux/VdirSchedulingBackend.h"
#include "Platform/Linux/PathComponent.h"
#include "Services/EventKitService.h"

#include "Support/FakeUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <libical/ical.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeCalendarFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class VdirSchedulingBackendTest : public ::testing::Test {
protected:
    QStringList itemFiles() const
    {
        QStringList files;
        for (const QString& folder : QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QString& name : QDir(m_root + "/" + folder).entryList({"*.ics"}, QDir::Files)) {
                files.append(folder + "/" + name);
            }
        }
        return files;
    }
    // Runs a reader of the vdir with a home of its own; its standard output.
    QByteArray run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", m_dir.path());
        environment.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        environment.insert("XDG_DATA_HOME", m_dir.filePath("data"));
        environment.insert("XDG_CACHE_HOME", m_dir.filePath("cache"));
        environment.insert("TZ", "Asia/Tokyo");
        environment.insert("LANG", "C.UTF-8");
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    // The to-dos todoman lists from the vdir.
    QJsonArray todomanList(const QString& todoman)
    {
        writeCalendarFile(m_dir.filePath("todoman.py"),
                          "path = \"" + m_root.toUtf8() +
                              "/*\"\ndate_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\n"
                              "cache_path = \"" +
                              m_dir.filePath("todoman.sqlite").toUtf8() + "\"\n");
        return QJsonDocument::fromJson(
                   run(todoman, {"--config", m_dir.filePath("todoman.py"), "--porcelain", "list"}))
            .array();
    }

    QTemporaryDir m_dir;
    QString m_root = m_dir.filePath("Calendars");
    VdirSchedulingBackend m_backend{m_root};
    FakeUserDefaults m_defaults;
    EventKitService m_service{m_backend, m_defaults};
};

TEST_F(VdirSchedulingBackendTest, ANewRootHasOneCalendarAndOneList)
{
    using Kind = SchedulingPermissionKind;
    EXPECT_EQ(m_backend.calendars(Kind::calendar),
              QList<SchedulingCalendar>({{"カレンダー", "カレンダー", true}}));
    EXPECT_EQ(m_backend.calendars(Kind::reminders),
              QList<SchedulingCalendar>({{"リマインダー", "リマインダー", true}}));
    EXPECT_EQ(m_service.calendarDestinations().defaultTitle, "カレンダー");
    EXPECT_EQ(m_service.reminderDestinations().titles, QStringList({"リマインダー"}));
    EXPECT_EQ(readAll(m_root + "/カレンダー/displayname"), "カレンダー");
}

TEST_F(VdirSchedulingBackendTest, SavedItemsReadBackInKhalAndTodoman)
{
    const QString khal = QStandardPaths::findExecutable("khal");
    const QString todoman = QStandardPaths::findExecutable("todoman");
    if (khal.isEmpty() || todoman.isEmpty()) {
        GTEST_SKIP() << "khal and todoman are installed by scripts/setup";
    }
    const auto saved = [](const EventKitService::SaveResult& result) {
        return std::holds_alternative<SchedulingSaveOutcome>(result);
    };
    const QDateTime due(QDate(2026, 3, 6), QTime(15, 20));
    ASSERT_TRUE(saved(m_service.createReminder(ReminderDraft{"牛乳を買う", due, false, std::nullopt, {}},
                                               QString(), true)));
    ASSERT_TRUE(saved(m_service.createCalendarEvent(CalendarDraft{"合宿",
                                                                  QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
                                                                  QDateTime(QDate(2026, 3, 4), QTime(9, 0)),
                                                                  QUrl("https://example.com/camp"),
                                                                  true,
                                                                  {}},
                                                    QString())));
    ASSERT_TRUE(saved(m_service.createCalendarEvent(CalendarDraft{"打ち合わせ",
                                                                  QDateTime(QDate(2026, 3, 10), QTime(14, 0)),
                                                                  QDateTime(QDate(2026, 3, 10), QTime(13, 0)),
                                                                  std::nullopt,
                                                                  false,
                                                                  {}},
                                                    QString())));
    ASSERT_EQ(itemFiles().size(), 3);

    writeCalendarFile(m_dir.filePath("khal.conf"),
                      "[calendars]\n[[quorlin]]\npath = " + m_root.toUtf8() +
                          "/*\ntype = discover\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                          "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                          "longdatetimeformat = %Y-%m-%d %H:%M\nlocal_timezone = Asia/Tokyo\n"
                          "default_timezone = Asia/Tokyo\n[sqlite]\npath = " +
                          m_dir.filePath("khal.db").toUtf8() + "\n");
    const QString events =
        QString::fromUtf8(run(khal, {"-c", m_dir.filePath("khal.conf"), "list", "--once", "--day-format", "",
                                     "--format", "{title}|{start}|{end}", "2026-03-01", "30d"}));
    // An all-day event lists its last day; an end before the start becomes five minutes.
    EXPECT_TRUE(events.contains("合宿|2026-03-02|2026-03-04")) << events.toStdString();
    EXPECT_TRUE(events.contains("打ち合わせ|2026-03-10 14:00|2026-03-10 14:05")) << events.toStdString();

    const QJsonArray todos = todomanList(todoman);
    ASSERT_EQ(todos.size(), 1);
    EXPECT_EQ(todos.first()["summary"].toString(), "牛乳を買う");
    EXPECT_EQ(todos.first()["due"].toInteger(), due.toSecsSinceEpoch());
    const QString reminderFile = itemFiles().filter("リマインダー/").value(0);
    const QByteArray reminder = readAll(m_root + "/" + reminderFile);
    EXPECT_TRUE(reminder.contains("BEGIN:VALARM")) << reminder.toStdString();
    EXPECT_TRUE(reminder.contains("TRIGGER;VALUE=DATE-TIME:20260306T062000Z")) << reminder.toStdString();
}

// A title pasted with a NUL, a vertical tab, a line break and the text engine's frame mark is saved
// whole, as one line of valid iCalendar text: todoman reads it back, and libical parses every item.
TEST_F(VdirSchedulingBackendTest, ATitleWithControlCharactersIsSavedWholeAsOneValidLine)
{
    const QString todoman = QStandardPaths::findExecutable("todoman");
    if (todoman.isEmpty()) {
        GTEST_SKIP() << "todoman is installed by scripts/setup";
    }
    const QString title = QStringLiteral("牛乳") + QChar(u'\0') + "を" + QChar(u'\v') + "買う" +
                          QChar(u'\n') + "x" + QChar(0xFDD0) + "y" + QChar(u'\t') + "z";
    const auto saved = m_service.createReminder(
        ReminderDraft{title, QDateTime(QDate(2026, 3, 6), QTime(15, 20)), false, std::nullopt, {}}, QString(),
        true);
    ASSERT_TRUE(std::holds_alternative<SchedulingSaveOutcome>(saved));
    const QString expected = QStringLiteral("牛乳 を 買う x y z");

    const QString file = itemFiles().filter("リマインダー/").value(0);
    const QByteArray text = readAll(m_root + "/" + file);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u >= 0x20 || c == '\r' || c == '\n') << "control character " << int(u) << " in\n"
                                                         << text.toStdString();
    }
    icalcomponent* calendar = icalparser_parse_string(text.constData());
    ASSERT_NE(calendar, nullptr);
    icalcomponent* todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
    ASSERT_NE(todo, nullptr);
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(todo)), expected);
    icalcomponent_free(calendar);

    const QJsonArray todos = todomanList(todoman);
    ASSERT_EQ(todos.size(), 1);
    EXPECT_EQ(todos.first()["summary"].toString(), expected);
}

TEST_F(VdirSchedulingBackendTest, WritesOnlyIntoListedWritableFoldersAndNeverOverAnItem)
{
    const SchedulingEvent event{"x",
                                std::nullopt,
                                std::nullopt,
                                false,
                                QDateTime(QDate(2026, 3, 5), QTime(9, 0)),
                                QDateTime(QDate(2026, 3, 5), QTime(10, 0))};
    for (const QString& identifier :
         {QString("../outside"), QString(".hidden"), QString("missing"), QString()}) {
        EXPECT_EQ(m_backend.saveEvent(event, identifier),
                  (SchedulingBackendError{SchedulingBackendError::storeDomain(),
                                          SchedulingBackendError::noCalendar}))
            << identifier.toStdString();
    }
    EXPECT_EQ(m_backend.saveEvent(event, "リマインダー")->code,
              SchedulingBackendError::calendarDoesNotAllowEvents);

    // A folder of another program (no component file) takes both kinds; a read-only one takes none.
    QDir().mkpath(m_root + "/shared");
    QFile::setPermissions(m_root + "/shared", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(m_backend.saveEvent(event, "shared")->code, SchedulingBackendError::calendarReadOnly);
    QFile::setPermissions(m_root + "/shared",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_EQ(m_backend.saveEvent(event, "shared"), std::nullopt);
    SchedulingEvent forged = event;
    forged.title = "a\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nSUMMARY:b";
    EXPECT_EQ(m_backend.saveEvent(forged, "shared"), std::nullopt);
    const QStringList shared = itemFiles().filter("shared/");
    ASSERT_EQ(shared.size(), 2);
    // Text stays text: a title cannot add a component of its own.
    for (const QString& file : shared) {
        const QByteArray text = readAll(m_root + "/" + file);
        EXPECT_EQ(text.split('\n').count("BEGIN:VEVENT\r"), 1) << text.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("outside")));
}

// A collection another program adds ("personal" sorts before the folders made for a new root) takes
// over nothing: events go to the calendar and reminders to the list made for them, until the user
// picks another one; a reminder never lands in a folder marked for events.
TEST_F(VdirSchedulingBackendTest, AnAddedCollectionDoesNotTakeOverTheDefaults)
{
    QDir().mkpath(m_root + "/personal");
    writeCalendarFile(m_root + "/personal/displayname", "personal");
    const QDateTime start(QDate(2026, 3, 5), QTime(10, 0));
    const auto savedTo = [](const EventKitService::SaveResult& result) {
        const auto* outcome = std::get_if<SchedulingSaveOutcome>(&result);
        return outcome ? outcome->title : QString("(failed)");
    };

    EXPECT_EQ(m_service.calendarDestinations().defaultTitle, "カレンダー");
    EXPECT_EQ(m_service.reminderDestinations().defaultTitle, "リマインダー");
    EXPECT_EQ(savedTo(m_service.createCalendarEvent(
                  {"会議", start, start.addSecs(3600), std::nullopt, false, {}}, std::nullopt)),
              "カレンダー");
    EXPECT_EQ(
        savedTo(m_service.createReminder({"牛乳", start, false, std::nullopt, {}}, std::nullopt, false)),
        "リマインダー");
    EXPECT_EQ(itemFiles().filter("personal/").size(), 0);

    // The user's choice on the scheduling page wins; a list marked for events is never offered.
    m_defaults.setString("preferredCalendarTitle", "personal");
    m_defaults.setString("preferredReminderListTitle", "カレンダー");
    EXPECT_EQ(savedTo(m_service.createCalendarEvent(
                  {"会議", start, start.addSecs(3600), std::nullopt, false, {}}, std::nullopt)),
              "personal");
    EXPECT_EQ(savedTo(m_service.createReminder({"卵", start, false, std::nullopt, {}}, std::nullopt, false)),
              "リマインダー");
    EXPECT_EQ(itemFiles().filter("personal/").size(), 1);
    EXPECT_EQ(itemFiles().filter("リマインダー/").size(), 2);
}

// A vdir of the user's own, where no folder is marked: the default is a folder holding items of the
// kind (only that kind first), else an empty one, and a folder of the other kind only when nothing
// else takes the item.
TEST(VdirDefaultFolderTest, UnmarkedFoldersAreJudgedByWhatTheyHold)
{
    using Kind = SchedulingPermissionKind;
    const QByteArray event = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const QByteArray todo = "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:b\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    const struct {
        QList<std::pair<QString, QByteArray>> folders; // name, the one item in it (none when empty)
        QString calendar, list;
    } cases[] = {
        {{{"a-events", event}, {"b-tasks", todo}}, "a-events", "b-tasks"},
        {{{"a-tasks", todo}, {"b-events", event}, {"c-empty", {}}}, "b-events", "a-tasks"},
        {{{"a-events", event}, {"b-empty", {}}}, "a-events", "b-empty"},
        {{{"a-events", event}}, "a-events", "a-events"},
        {{{"a-both", event + todo}, {"b-empty", {}}}, "a-both", "a-both"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString root = dir.filePath("vdir");
        for (const auto& [name, item] : c.folders) {
            QDir().mkpath(root + "/" + name);
            if (!item.isEmpty()) {
                writeCalendarFile(root + "/" + name + "/item.ics", item);
            }
        }
        VdirSchedulingBackend backend(root);
        const QString shown = c.folders.first().first + "…";
        EXPECT_EQ(backend.defaultCalendar(Kind::calendar).value_or(SchedulingCalendar{}).identifier,
                  c.calendar)
            << shown.toStdString();
        EXPECT_EQ(backend.defaultCalendar(Kind::reminders).value_or(SchedulingCalendar{}).identifier, c.list)
            << shown.toStdString();
    }
}

// A folder that links out of the root would refuse every save: it is not listed, so it never becomes
// the default, and the calendar beside it keeps taking events.
TEST_F(VdirSchedulingBackendTest, AFolderLinkedOutOfTheRootIsNotOffered)
{
    QDir().mkpath(m_dir.filePath("elsewhere"));
    ASSERT_TRUE(QFile::link(m_dir.filePath("elsewhere"), m_root + "/linked"));
    for (const SchedulingPermissionKind kind :
         {SchedulingPermissionKind::calendar, SchedulingPermissionKind::reminders}) {
        for (const SchedulingCalendar& calendar : m_backend.calendars(kind)) {
            EXPECT_NE(calendar.identifier, "linked");
        }
    }
    EXPECT_EQ(m_service.calendarDestinations().titles, QStringList({"カレンダー"}));
    const QDateTime start(QDate(2026, 3, 5), QTime(10, 0));
    const auto result = m_service.createCalendarEvent(
        {"会議", start, start.addSecs(3600), std::nullopt, false, {}}, std::nullopt);
    ASSERT_TRUE(std::holds_alternative<SchedulingSaveOutcome>(result));
    EXPECT_EQ(std::get<SchedulingSaveOutcome>(result).title, "カレンダー");
    EXPECT_TRUE(QDir(m_dir.filePath("elsewhere")).isEmpty());
}

TEST(VdirFolderTest, TitlesBecomeSafeFolderNamesAndAnExistingRootIsNotSeededAgain)
{
    const struct {
        QString title, folder;
    } cases[] = {
        {"Work/Home", "Work_Home"}, {"..", "calendar"}, {" .hidden ", "hidden"}, {"a\\b\tc", "a_b_c"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PathComponent::fromTitle(c.title, "calendar"), c.folder) << c.title.toStdString();
    }
    QTemporaryDir dir;
    const QString root = dir.filePath("Calendars");
    VdirSchedulingBackend backend(root);
    QDir(root + "/リマインダー").removeRecursively();
    VdirSchedulingBackend again(root);
    EXPECT_TRUE(again.calendars(SchedulingPermissionKind::reminders).isEmpty());
}

} // namespace
