#include "Support/RunningQuorlin.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace {

using e2e::RunningQuorlin;

class UnreadableDataEndToEndTest : public TemporaryHomeTest {};

// The bytes of the data file `name`, wherever the program left it: in its place, or kept aside
// under "NAME.unreadable-…"; empty when it is gone.
QStringList unreadableDataCopies(const QString& folder, const QString& name)
{
    QStringList found;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(
             {name, name + ".unreadable-*"}, QDir::AllEntries | QDir::System | QDir::Hidden)) {
        found.append(entry.fileName());
    }
    return found;
}

// A home whose quick commands are a link to itself and whose websites file is damaged JSON: the
// program starts on defaults and says so once, in the interface's language, in one alert naming
// both files and where they are kept; both old files are still on disk as they were.
TEST_F(UnreadableDataEndToEndTest, UnreadableDataFilesAreToldOnceAndKeptAside)
{
    XvfbSession x;
    ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
    struct Language {
        const char* code;
        const char* title;
        const char* keptAside;
    };
    for (const Language language : {Language{"ja", "読み込めなかったデータがあります", "として残します"},
                                    Language{"en", "Some of your data could not be read", "kept aside"}}) {
        SCOPED_TRACE(language.code);
        const QString folder = m_home.dataFolder();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        m_home.writeFile(
            ".config/Quorlin/preferences.json",
            QStringLiteral(R"({"schemaVersion": 1, "values": {"appLanguage": {"string": "%1"}}})")
                .arg(language.code)
                .toUtf8());
        const QByteArray damaged = R"({"schemaVersion": 1, "websites": [{"name": "Mine", )";
        m_home.writeFile(QDir(m_home.home()).relativeFilePath(folder + "/websites.json"), damaged);
        ASSERT_EQ(
            ::symlink("quick-commands.json", QFile::encodeName(folder + "/quick-commands.json").constData()),
            0);
        QFile::remove(m_home.home() + "/alert.png");

        RunningQuorlin quorlin(x, m_home);
        ASSERT_TRUE(quorlin.process().waitForStarted(5000));
        ASSERT_TRUE(quorlin.waitForText("Quorlin: alert drawn: " + QString::fromUtf8(language.title), 20000))
            << quorlin.output().toStdString();
        ASSERT_TRUE(quorlin.waitForText("Quorlin: alert picture saved")) << quorlin.output().toStdString();
        // One alert for both files.
        ASSERT_TRUE(quorlin.waitForText("telling the user of unreadable data: "))
            << quorlin.output().toStdString();
        const QString told =
            quorlin.output().section("telling the user of unreadable data: ", 1).section('\n', 0, 0);
        EXPECT_TRUE(told.contains("quick-commands.json")) << told.toStdString();
        EXPECT_TRUE(told.contains("websites.json")) << told.toStdString();
        EXPECT_EQ(quorlin.output().count("telling the user of unreadable data"), 1);
        EXPECT_TRUE(quorlin.output().contains(QString::fromUtf8(language.keptAside)))
            << quorlin.output().toStdString();

        const QString picture = e2e::screenshotsFolder() + "/unreadable-data-" + language.code + ".png";
        QFile::remove(picture);
        EXPECT_TRUE(QFile::copy(m_home.home() + "/alert.png", picture));

        // Nothing the user had is lost: the link and the damaged bytes are on disk as they were.
        const QStringList links = unreadableDataCopies(folder, "quick-commands.json");
        ASSERT_EQ(links.size(), 1) << links.join(", ").toStdString();
        EXPECT_EQ(QFileInfo(folder + "/" + links.first()).symLinkTarget(),
                  QFileInfo(folder + "/quick-commands.json").absoluteFilePath());
        const QStringList sites = unreadableDataCopies(folder, "websites.json");
        EXPECT_TRUE(std::any_of(sites.cbegin(), sites.cend(), [&](const QString& name) {
            return readWholeFile(folder + "/" + name) == damaged;
        })) << sites.join(", ").toStdString();
    }
}

// Many unreadable files at once, on a small screen and on a common one: the alert stays on the
// screen whole, its list scrolling inside, its button in view.
TEST_F(UnreadableDataEndToEndTest, AnAlertOfManyFilesFitsTheScreen)
{
    struct Screen {
        const char* size;
        const char* language;
        QSize visible;
    };
    for (const Screen screen :
         {Screen{"800x600x24", "en", {800, 600}}, Screen{"800x600x24", "ja", {800, 600}},
          Screen{"1440x900x24", "ja", {1440, 900}}, Screen{"1440x900x24", "en", {1440, 900}}}) {
        SCOPED_TRACE(std::string(screen.size) + " " + screen.language);
        XvfbSession x({}, screen.size);
        ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
        const QString folder = m_home.dataFolder();
        QDir(folder).removeRecursively();
        m_home.writeFile(
            ".config/Quorlin/preferences.json",
            QStringLiteral(R"({"schemaVersion": 1, "values": {"appLanguage": {"string": "%1"}}})")
                .arg(screen.language)
                .toUtf8());
        const QStringList names{
            "websites.json",       "website-icon-rules.json",  "quick-commands.json",
            "usage.json",          "pinned-candidates.json",   "recommendation-exclusions.json",
            "dock.json",           "call-words.json",          "snippets.json",
            "draft.json",          "clipboard.json",           "activity-history.json",
            "usage-activity.json", "application-aliases.json", "Workflows/.workflow-order.json",
            "Workflows/mine.json"};
        for (const QString& name : names) {
            m_home.writeFile(QDir(m_home.home()).relativeFilePath(folder + "/" + name), "{ damaged");
        }

        RunningQuorlin quorlin(x, m_home);
        ASSERT_TRUE(quorlin.process().waitForStarted(5000));
        QRegularExpressionMatch frame;
        const QRegularExpression line(R"(alert frame (\d+)x(\d+) at (-?\d+),(-?\d+) on a screen of)");
        ASSERT_TRUE(quorlin.waitForLine(
            [&](const QString& text) {
                frame = line.match(text);
                return frame.hasMatch();
            },
            20000))
            << quorlin.output().toStdString();
        const QRect drawn(frame.captured(3).toInt(), frame.captured(4).toInt(), frame.captured(1).toInt(),
                          frame.captured(2).toInt());
        EXPECT_TRUE(QRect(QPoint(0, 0), screen.visible).contains(drawn))
            << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
        // A file read after the first alert is told in a later line of its own. (The shortcut library is
        // read only when the hot keys page, the builder or a change of the websites needs it; the
        // stores' own tests cover it.)
        const auto told = [&] {
            QString all;
            const QStringList parts = quorlin.output().split("telling the user of unreadable data: ");
            for (qsizetype i = 1; i < parts.size(); ++i) {
                all += parts[i].section('\n', 0, 0) + '\n';
            }
            return all;
        };
        quorlin.waitForLine(
            [&](const QString&) {
                const QString all = told();
                return std::all_of(names.cbegin(), names.cend(), [&](const QString& name) {
                    return all.contains(QFileInfo(name).fileName());
                });
            },
            10000);
        for (const QString& name : names) {
            EXPECT_TRUE(told().contains(QFileInfo(name).fileName())) << name.toStdString() << " was not told";
        }
        ASSERT_TRUE(quorlin.waitForText("Quorlin: alert picture saved")) << quorlin.output().toStdString();
        const QString picture = e2e::screenshotsFolder() + "/unreadable-data-many-" + screen.language + "-" +
                                QString(screen.size).section('x', 0, 1) + ".png";
        QFile::remove(picture);
        EXPECT_TRUE(QFile::copy(m_home.home() + "/alert.png", picture));
    }
}

} // namespace
