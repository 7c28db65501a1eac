#include "Support/RunningQuorlin.h"
#include "Support/TemporaryHome.h"
#include "Support/X11TestClient.h"
#include "Support/XvfbSession.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using e2e::RunningQuorlin;

class ScheduleEditorEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    QString calendars() const { return m_home.dataFolder() + "/Calendars"; }

    // Opens the panel, types the query and presses Return on its first row.
    void chooseFirstRow(RunningQuorlin& quorlin, const QString& typed)
    {
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
        ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+a", "BackSpace"}));
        ASSERT_TRUE(e2e::typeText(m_x.display(), typed));
        ASSERT_FALSE(quorlin.firstRowFor(typed).isEmpty()) << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    }

    QByteArray run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(30000);
        return process.readAllStandardOutput() + process.readAllStandardError();
    }

    XvfbSession m_x;
};

// The real program under X: a calendar call word opens the prefilled event sheet, Return saves it,
// and khal reads the event from the same folders; a reminder goes the same way to todoman. A save
// the calendar store refuses brings the sheet back with the user's text and the reason.
TEST_F(ScheduleEditorEndToEndTest, CallWordsOpenTheSheetsAndSavesReachTheCalendarTools)
{
    const QString khal = QStandardPaths::findExecutable("khal");
    const QString todoman = QStandardPaths::findExecutable("todoman");
    if (khal.isEmpty() || todoman.isEmpty()) {
        GTEST_SKIP() << "khal and todoman are installed by scripts/setup";
    }
    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    const QDate tomorrow = QDate::currentDate().addDays(1);
    const QString day = tomorrow.toString(Qt::ISODate);

    chooseFirstRow(quorlin, "c 会議 明日 15時");
    ASSERT_TRUE(
        quorlin.waitForText(QStringLiteral("event editor: \"会議\" %1T15:00:00 - %1T16:00:00").arg(day)))
        << quorlin.output().toStdString();
    // Keys for the sheet just shown: nothing logged says when it has the keyboard.
    QThread::msleep(500);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(quorlin.waitForText("launcher status: 「カレンダー」へ予定を登録しました"))
        << quorlin.output().toStdString();

    const QString khalConfig = m_home.writeFile(
        "khal.conf", "[calendars]\n[[quorlin]]\npath = " + calendars().toUtf8() +
                         "/*\ntype = discover\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                         "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                         "longdatetimeformat = %Y-%m-%d %H:%M\n[sqlite]\npath = " +
                         m_home.home().toUtf8() + "/khal.db\n");
    const QString events = QString::fromUtf8(run(khal, {"-c", khalConfig, "list", "--once", "--day-format",
                                                        "", "--format", "{title}|{start}|{end}", day, "1d"}));
    EXPECT_TRUE(events.contains(QStringLiteral("会議|%1 15:00|%1 16:00").arg(day))) << events.toStdString();

    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
    ASSERT_TRUE(quorlin.waitForPanel(false));
    chooseFirstRow(quorlin, "r 牛乳を買う 明日");
    ASSERT_TRUE(quorlin.waitForText("reminder editor: \"牛乳を買う\"")) << quorlin.output().toStdString();
    // Keys for the sheet just shown: nothing logged says when it has the keyboard.
    QThread::msleep(500);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(quorlin.waitForText("launcher status: 「リマインダー」へリマインダーを登録しました"))
        << quorlin.output().toStdString();
    const QString todoConfig =
        m_home.writeFile("todoman.py", "path = \"" + calendars().toUtf8() +
                                           "/*\"\ndate_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\n"
                                           "cache_path = \"" +
                                           m_home.home().toUtf8() + "/todoman.sqlite\"\n");
    const QJsonArray todos =
        QJsonDocument::fromJson(run(todoman, {"--config", todoConfig, "--porcelain", "list"})).array();
    ASSERT_EQ(todos.size(), 1);
    EXPECT_EQ(todos.first()["summary"].toString(), "牛乳を買う");
    const QDateTime due = QDateTime::fromSecsSinceEpoch(todos.first()["due"].toInteger());
    EXPECT_EQ(due.date(), tomorrow) << due.toString(Qt::ISODate).toStdString();

    // A plain file where the calendar's folder was: the store cannot write the event (a read-only
    // folder would not stop a test run as root).
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
    ASSERT_TRUE(quorlin.waitForPanel(false));
    const QString calendarFolder = calendars() + "/カレンダー";
    ASSERT_TRUE(QDir(calendarFolder).removeRecursively());
    m_home.writeFile(QDir(m_home.home()).relativeFilePath(calendarFolder), "not a folder");
    // The typing helper gives each character a key of its own, so the text reuses earlier ones.
    chooseFirstRow(quorlin, "c 会議 明日 10時");
    const QString opened = QStringLiteral("event editor: \"会議\" %1T10:00:00").arg(day);
    ASSERT_TRUE(quorlin.waitForText(opened)) << quorlin.output().toStdString();
    // Keys for the sheet just shown: nothing logged says when it has the keyboard.
    QThread::msleep(500);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    // The alert explains; closing it brings the sheet back with the text and the reason. Keys for
    // the alert just shown: nothing logged says when it has the keyboard.
    QThread::msleep(800);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    QString reopened;
    ASSERT_TRUE(quorlin.waitForLine([&reopened, &opened](const QString& line) {
        if (line.contains(opened) && !line.endsWith("failure: ")) {
            reopened = line;
        }
        return !reopened.isEmpty();
    })) << quorlin.output().toStdString();
    EXPECT_TRUE(reopened.contains("登録できるカレンダーがありません")) << reopened.toStdString();
}

// A calendar folder written "~/mycal" on the scheduling page lives in the home folder. A collection
// that a sync tool adds there later ("personal" sorts first) takes nothing over: a typed event goes
// to the calendar and a reminder to the list, and the event's written length stays out of its start.
TEST_F(ScheduleEditorEndToEndTest, TypedItemsKeepTheirFoldersAndTheirTimes)
{
    const QString khal = QStandardPaths::findExecutable("khal");
    if (khal.isEmpty()) {
        GTEST_SKIP() << "khal is installed by scripts/setup";
    }
    m_home.writeFile(".config/Quorlin/preferences.json",
                     R"({"schemaVersion": 1, "values": {"calendarFolderPath": {"string": "~/mycal"}}})");
    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    const QString vdir = m_home.home() + "/mycal";
    ASSERT_TRUE(QFileInfo(vdir + "/カレンダー").isDir());
    ASSERT_TRUE(QFileInfo(vdir + "/リマインダー").isDir());
    m_home.writeFile("mycal/personal/displayname", "personal");
    m_home.writeFile("mycal/personal/synced.ics",
                     "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:synced\r\n"
                     "DTSTAMP:20260101T000000Z\r\nDTSTART:20260101T010000Z\r\nDTEND:20260101T020000Z\r\n"
                     "SUMMARY:synced\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const QDate tomorrow = QDate::currentDate().addDays(1);
    const QString day = tomorrow.toString(Qt::ISODate);

    chooseFirstRow(quorlin, "c 打合せ 明日 10時 2時間");
    ASSERT_TRUE(
        quorlin.waitForText(QStringLiteral("event editor: \"打合せ\" %1T10:00:00 - %1T12:00:00").arg(day)))
        << quorlin.output().toStdString();
    // Keys for the sheet just shown: nothing logged says when it has the keyboard.
    QThread::msleep(500);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(quorlin.waitForText("launcher status: 「カレンダー」へ予定を登録しました"))
        << quorlin.output().toStdString();

    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
    ASSERT_TRUE(quorlin.waitForPanel(false));
    chooseFirstRow(quorlin, "r 牛乳 明日");
    ASSERT_TRUE(quorlin.waitForText("reminder editor: \"牛乳\"")) << quorlin.output().toStdString();
    // Keys for the sheet just shown: nothing logged says when it has the keyboard.
    QThread::msleep(500);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(quorlin.waitForText("launcher status: 「リマインダー」へリマインダーを登録しました"))
        << quorlin.output().toStdString();

    EXPECT_EQ(QDir(vdir + "/personal").entryList({"*.ics"}, QDir::Files), QStringList({"synced.ics"}));
    const QStringList events = QDir(vdir + "/カレンダー").entryList({"*.ics"}, QDir::Files);
    const QStringList reminders = QDir(vdir + "/リマインダー").entryList({"*.ics"}, QDir::Files);
    ASSERT_EQ(events.size(), 1);
    ASSERT_EQ(reminders.size(), 1);
    EXPECT_TRUE(readWholeFile(vdir + "/リマインダー/" + reminders.first()).contains("BEGIN:VTODO"));

    // khal sees the event in the calendar, from ten to twelve.
    const QString khalConfig = m_home.writeFile(
        "khal.conf", "[calendars]\n[[mycal]]\npath = " + vdir.toUtf8() +
                         "/*\ntype = discover\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                         "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                         "longdatetimeformat = %Y-%m-%d %H:%M\n[sqlite]\npath = " +
                         m_home.home().toUtf8() + "/khal.db\n");
    const QString listed =
        QString::fromUtf8(run(khal, {"-c", khalConfig, "list", "--once", "--day-format", "", "--format",
                                     "{title}|{start}|{end}|{calendar}", day, "1d"}));
    EXPECT_TRUE(listed.contains(QStringLiteral("打合せ|%1 10:00|%1 12:00|カレンダー").arg(day)))
        << listed.toStdString();
}

} // namespace
