#include "Models/AppSettings.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Support/FakeUserDefaults.h"
#include "Support/RunningQuorlin.h"
#include "Support/TemporaryHome.h"
#include "Support/X11TestClient.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPoint>
#include <QRegularExpression>
#include <QThread>

#include <optional>

namespace {

using e2e::RunningQuorlin;

class DashboardEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    // A month of use of two installed applications, and three runs in the activity history.
    void generateHistory()
    {
        for (const char* name : {"Notes Pad", "Sketch Board"}) {
            const QString id = QString::fromLatin1(name).remove(' ').toLower();
            m_home.writeFile(".local/share/applications/" + id + ".desktop",
                             QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=/bin/true\n")
                                 .arg(name)
                                 .toUtf8());
        }
        FakeUserDefaults defaults;
        AppSettings settings(defaults);
        UsageStore usage(m_home.dataFolder());
        UsageActivityStore activity(settings, m_home.dataFolder());
        const QDateTime now = QDateTime::currentDateTime();
        for (int day = 0; day < 30; ++day) {
            for (int use = 0; use < (day % 7 == 1 ? 4 : 2); ++use) {
                const QDateTime at = now.addDays(-day).addSecs(-3600 * (use + 1));
                const QString id = use % 3 == 0 ? "app:sketchboard.desktop" : "app:notespad.desktop";
                usage.record(id, QString(), at);
                activity.record(id, at);
            }
        }
        ActivityHistoryStore history(settings, m_home.dataFolder());
        for (const char* input : {"notes", "sketch", "notes pad"}) {
            ASSERT_TRUE(history.record(input, "Open", "application"));
        }
        m_historyFile = history.filePath();
    }

    qsizetype historyItems() const
    {
        return QJsonDocument::fromJson(readWholeFile(m_historyFile)).array().size();
    }

    static std::optional<QPoint> lastPosition(RunningQuorlin& quorlin, const QString& name)
    {
        const QRegularExpression line(QStringLiteral("settings control %1 at (\\d+),(\\d+)").arg(name));
        std::optional<QPoint> found;
        auto matches = line.globalMatch(quorlin.output());
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            found = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
        }
        return found;
    }

    // Clicks a control the program said is on screen, once it has said so.
    bool clickControl(RunningQuorlin& quorlin, const QString& name)
    {
        const QString said = QStringLiteral("settings control %1 at").arg(name);
        if (!quorlin.waitForText(said, 20000)) {
            return false;
        }
        // The program says where its controls are together, once the window has been still for a
        // moment: the last position said counts, read with the rest of what was said with it.
        if (!quorlin.waitForTextAt(QStringLiteral("settings places said"),
                                   quorlin.output().lastIndexOf(said))) {
            return false;
        }
        const QPoint point = *lastPosition(quorlin, name);
        return runXdotool(m_x.display(), {"mousemove", QString::number(point.x()), QString::number(point.y()),
                                          "click", "1"});
    }

    bool windowNamed(const QString& name)
    {
        return runXdotool(m_x.display(), {"search", "--onlyvisible", "--name", name});
    }

    XvfbSession m_x;
    QString m_historyFile;
};

TEST_F(DashboardEndToEndTest, PeriodShareCardAndClearingTheHistory)
{
    generateHistory();
    ASSERT_EQ(historyItems(), 3);
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));

    ASSERT_TRUE(clickControl(quorlin, "settings-sidebar-dashboard")) << quorlin.output().toStdString();
    // Thirty days at first; seven once chosen.
    ASSERT_TRUE(quorlin.waitForText("settings control dashboard-period-days30 at", 20000))
        << quorlin.output().toStdString();
    EXPECT_TRUE(
        quorlin.output().contains(QRegularExpression("dashboard-period-days30 at \\d+,\\d+ checked")));
    ASSERT_TRUE(clickControl(quorlin, "dashboard-period-days7"));
    // A window manager lets the click through only after handling it; the Tab must not overtake it.
    QThread::msleep(500);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Tab"})); // a focus change has the controls told again
    EXPECT_TRUE(quorlin.waitForLine([](const QString& line) {
        return line.contains(QRegularExpression("dashboard-period-days7 at \\d+,\\d+ checked"));
    })) << quorlin.output().toStdString();

    // The share card sheet opens over the window and closes with Escape.
    ASSERT_TRUE(clickControl(quorlin, "dashboard-share"));
    EXPECT_TRUE(quorlin.waitForText("settings control share-card-save at", 20000))
        << quorlin.output().toStdString();
    EXPECT_TRUE(windowNamed("シェア用カード"));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
    EXPECT_TRUE(e2e::waitUntil([&] { return !windowNamed("シェア用カード"); }));

    // The history's copy keys as the window dispatches them: a click chooses a row and gives the list
    // the keyboard; Ctrl+C and Ctrl+Insert copy the input of the row chosen, newest first.
    ASSERT_TRUE(clickControl(quorlin, "settings-sidebar-settings"));
    ASSERT_TRUE(clickControl(quorlin, "settings-category-history")) << quorlin.output().toStdString();
    ASSERT_TRUE(clickControl(quorlin, "activity-history-list")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.waitForText("click taken")) << quorlin.output().toStdString();
    const auto copiedAfter = [&](const QStringList& keys, const QString& expected) {
        QString copied;
        EXPECT_TRUE(runXdotool(m_x.display(), keys));
        EXPECT_TRUE(e2e::waitUntil([&] {
            copied = QString::fromUtf8(
                e2e::programOutput(m_x.display(), "xclip", {"-o", "-selection", "clipboard"}));
            return copied == expected;
        })) << copied.toStdString()
            << " copied after " << keys.join(' ').toStdString();
    };
    copiedAfter({"key", "Home", "ctrl+c"}, "notes pad");
    copiedAfter({"key", "End", "ctrl+Insert"}, "notes");

    // Clearing asks first; Return answers "clear all", which empties the list and the file.
    ASSERT_TRUE(clickControl(quorlin, "activity-history-clear")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.waitForText("settings control activity-history-clear-confirm at", 20000))
        << quorlin.output().toStdString();
    EXPECT_EQ(historyItems(), 3);
    ASSERT_TRUE(windowNamed("実行履歴をすべて消去しますか？"));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    EXPECT_TRUE(quorlin.waitForText("settings control activity-history-empty at", 20000))
        << quorlin.output().toStdString();
    EXPECT_EQ(historyItems(), 0);
}

// The share card is saved under the name typed in the save dialog, with ".png" added to a name
// with another ending ("pic.jpg" is written as "pic.jpg.png", never PNG data in a ".jpg"); an
// existing file of that final name is asked about first, and declining keeps it.
TEST_F(DashboardEndToEndTest, AShareCardNamedWithAnotherEndingIsSavedAsPNG)
{
    generateHistory();
    e2e::WindowManagerSession windowManager(m_x, m_home);
    ASSERT_TRUE(windowManager.waitUntilRunning());
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(clickControl(quorlin, "settings-sidebar-dashboard")) << quorlin.output().toStdString();
    ASSERT_TRUE(clickControl(quorlin, "dashboard-share")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.waitForText("settings control share-card-save at", 20000))
        << quorlin.output().toStdString();

    const QString typed = m_home.home() + "/pic.jpg";
    const QString written = typed + ".png";
    const QString dialogTitle = QStringLiteral("画像を保存…");
    // Return on the sheet opens the save dialog; the name is typed over the proposed one.
    const auto saveAsTyped = [&] {
        EXPECT_TRUE(quorlin.focusWindow("シェア用カード"));
        EXPECT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
        EXPECT_TRUE(quorlin.focusWindow(dialogTitle));
        EXPECT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+a"}));
        EXPECT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "30", typed}));
        // Qt's file dialog takes the typed name in before Return.
        QThread::msleep(300);
        EXPECT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    };

    saveAsTyped();
    // Whole once the dialog is gone.
    ASSERT_TRUE(e2e::waitForFile(written, 10000)) << quorlin.output().toStdString();
    EXPECT_TRUE(e2e::waitUntil([&] { return !windowNamed(dialogTitle); }));
    EXPECT_TRUE(e2e::waitUntil([&] { return !QImage(written, "PNG").isNull(); }));
    EXPECT_FALSE(QFileInfo::exists(typed)) << "PNG data written to a .jpg";

    // Again: the file now there is asked about; Return answers "No" and the dialog stays open.
    m_home.writeFile("pic.jpg.png", "the user's own picture");
    saveAsTyped();
    const auto dialogs = [&] {
        return e2e::xdotoolLines(m_x.display(), {"search", "--onlyvisible", "--name", dialogTitle}).size();
    };
    ASSERT_TRUE(e2e::waitUntil([&] { return dialogs() == 2; })) << "no question before replacing the file";
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    // The question goes, the dialog stays; Escape then closes it without writing.
    ASSERT_TRUE(e2e::waitUntil([&] { return dialogs() == 1; }));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
    EXPECT_TRUE(e2e::waitUntil([&] { return dialogs() == 0; }));
    EXPECT_EQ(readWholeFile(written), "the user's own picture");
    EXPECT_FALSE(QFileInfo::exists(typed));
}

} // namespace
