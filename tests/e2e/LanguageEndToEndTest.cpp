/*
 * Runs the real program on a virtual X server and checks that the launcher's own wording follows
 * the language set in the preferences, while the activity history keeps its Japanese text. Each
 * test writes its files into a temporary home first, then starts the program, waits for its
 * applications to be indexed, opens the panel by shortcut and types through xdotool. Results are
 * read from the program's printed output, from the picture it saves and from the history file. The
 * order matters: keys go out only after the panel has the focus.
 */
#include "Support/RunningQuorlin.h"
#include "Support/TemporaryHome.h"
#include "Support/X11TestClient.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using e2e::RunningQuorlin;
using e2e::screenshotsFolder;

class LanguageEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    // Waits for the rows of `query` to hold every one of `titles`, then for the picture taken after
    // them, and keeps it as `name`.
    void expectRowsAndPicture(RunningQuorlin& quorlin, const QString& query, const QStringList& titles,
                              const QString& name)
    {
        // The closing quote and colon are part of the prefix, so rows printed for a partly typed
        // "kar" are not taken for those of "kare".
        const QString prefix = QStringLiteral("Quorlin: launcher rows for \"%1\": ").arg(query);
        qsizetype rowsAt = -1;
        const bool shown = quorlin.waitForLine(
            [&](const QString& line) {
                if (!line.startsWith(prefix)) {
                    return false;
                }
                const QStringList rows = line.mid(prefix.size()).split(QStringLiteral(" | "));
                // Titles must equal whole rows, but extra rows and a different order are accepted.
                for (const QString& title : titles) {
                    if (!rows.contains(title)) {
                        return false;
                    }
                }
                // Remembers where the matching rows stand in the output, so the search below skips
                // any picture message for the same query printed before them.
                rowsAt = quorlin.output().indexOf(line);
                return true;
            },
            20000);
        // A fatal assertion returns from this helper only; the calling test carries on with its
        // next statement.
        ASSERT_TRUE(shown) << query.toStdString() << "\n" << quorlin.output().toStdString();
        const QString saved = QStringLiteral("launcher picture for \"%1\" saved").arg(query);
        QDeadlineTimer deadline(10000);
        while (quorlin.output().indexOf(saved, rowsAt) < 0 && !deadline.hasExpired()) {
            quorlin.process().waitForReadyRead(100);
        }
        ASSERT_GE(quorlin.output().indexOf(saved, rowsAt), 0) << quorlin.output().toStdString();
        const QString picture = screenshotsFolder() + "/" + name + ".png";
        // QFile::copy refuses to overwrite, so a picture left by an earlier run has to go first.
        // The result is ignored because there may be none.
        QFile::remove(picture);
        EXPECT_TRUE(QFile::copy(m_home.home() + "/launcher.png", picture));
    }

    XvfbSession m_x;
};

// The rows the launcher makes up from the typed text read in the interface language; an application
// row says what its desktop entry says it is for, and a file row shows its folder from "~". The
// Japanese run uses a Japanese session locale, so its pictures show the interface's type too.
TEST_F(LanguageEndToEndTest, PanelRowsReadInTheInterfaceLanguage)
{
    m_home.writeFile(".local/share/applications/zenith-editor.desktop",
                     "[Desktop Entry]\nType=Application\nName=Zenith Editor\n"
                     "Comment=Edit plain text files\nExec=/usr/bin/true\n");
    // Shares the word "zenith" with the application above, so one query has to bring up both kinds
    // of row.
    m_home.writeFile("Documents/zenith-notes.txt", "notes");
    struct Case {
        const char* language;
        const char* locale;
        // Whole row texts with the typed word inside, so they must change together with the "kare"
        // typed below.
        QStringList generated;
    } cases[] = {
        {"ja", "ja_JP.UTF-8", {"Googleで「kare」を検索", "Appleメモに保存", "「kare」をリマインダーに登録"}},
        {"en", "C.UTF-8", {"Search Google for “kare”", "Save to Notes", "Add “kare” to Reminders"}},
    };
    const QByteArray sessionLocale = qgetenv("LANG");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        m_home.writeFile(".config/Quorlin/preferences.json",
                         QStringLiteral(R"({"schemaVersion": 1, "values": {"appLanguage": {"string": "%1"},
                             "fileSearchEnabled": {"bool": true}}})")
                             .arg(QLatin1String(c.language))
                             .toUtf8());
        // The case's locale is in the environment only while the program object is constructed;
        // the test's own value is put back straight after.
        qputenv("LANG", c.locale);
        RunningQuorlin quorlin(m_x, m_home);
        qputenv("LANG", sessionLocale);
        ASSERT_TRUE(quorlin.process().waitForStarted(5000));
        ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
        ASSERT_TRUE(quorlin.waitForPanel(true));
        ASSERT_TRUE(quorlin.waitForPanelFocus());

        ASSERT_TRUE(runXdotool(m_x.display(), {"type", "kare"}));
        expectRowsAndPicture(quorlin, "kare", c.generated,
                             QStringLiteral("launcher-rows-generated-%1").arg(QLatin1String(c.language)));

        // Empties the field first; otherwise the next word would be appended, giving "karezenith",
        // and no rows line for "zenith" would come.
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "--delay", "100", "ctrl+a", "BackSpace"}));
        ASSERT_TRUE(runXdotool(m_x.display(), {"type", "zenith"}));
        expectRowsAndPicture(
            quorlin, "zenith", {"Zenith Editor", "zenith-notes.txt"},
            QStringLiteral("launcher-rows-application-file-%1").arg(QLatin1String(c.language)));
        EXPECT_EQ(quorlin.process().state(), QProcess::Running);
    }
}

// A row the launcher words itself is shown in English and goes into the activity history under its
// Japanese name, as the history keeps its texts.
TEST_F(LanguageEndToEndTest, TheHistoryKeepsTheJapaneseNameOfARowShownInEnglish)
{
    m_home.writeFile(".config/Quorlin/preferences.json",
                     R"({"schemaVersion": 1, "values": {"appLanguage": {"string": "en"}}})");
    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "Quorlin Settings"}));
    // Return acts on the selected row, so the expected one must be first before the key is sent.
    ASSERT_EQ(quorlin.firstRowFor("Quorlin Settings"), "Quorlin Settings") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));

    const QString history = m_home.dataFolder() + "/activity-history.json";
    QJsonArray items;
    QDeadlineTimer deadline(10000);
    // A file that is missing, incomplete or not a JSON array yields an empty array, so the loop
    // reads again until an entry appears or ten seconds pass.
    while (items.isEmpty() && !deadline.hasExpired()) {
        QFile file(history);
        if (file.open(QIODevice::ReadOnly)) {
            items = QJsonDocument::fromJson(file.readAll()).array();
        }
        quorlin.process().waitForReadyRead(100);
    }
    ASSERT_EQ(items.size(), 1) << quorlin.output().toStdString();
    EXPECT_EQ(items.at(0)["actionTitle"].toString(), "Quorlinの設定");
    EXPECT_EQ(items.at(0)["input"].toString(), "Quorlin Settings");
}

} // namespace
