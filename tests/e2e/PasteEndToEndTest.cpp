#include "Support/RunningQuorlin.h"
#include "Support/StoredCommand.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace {

using e2e::RunningQuorlin;

class PasteEndToEndBase;

// Every editable multi-line field of the program, reached as a user reaches it, with nobody owning
// the clipboard on the X server: the paste keys leave the program running and the field editable.
struct PastedField {
    const char* name;
    // What the home holds before the program starts, and whether the settings window opens with it.
    void (*prepare)(PasteEndToEndBase& test);
    bool showSettings;
    // Puts the keyboard in the field.
    void (*reach)(PasteEndToEndBase& test, RunningQuorlin& quorlin);
    // Typed after the paste keys, then what shows that the typing reached the field.
    const char* typed;
    bool (*tookTyping)(PasteEndToEndBase& test, RunningQuorlin& quorlin);
};

void PrintTo(const PastedField& field, std::ostream* out)
{
    *out << field.name;
}

class PasteEndToEndBase : public TemporaryHomeTest {
public:
    using TemporaryHomeTest::m_home;

    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    bool key(const QString& keys) const { return runXdotool(m_x.display(), {"key", "--delay", "100", keys}); }

    // True when an X program can read the clipboard, that is when somebody owns it.
    bool clipboardOwned() const
    {
        QProcess reader;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_x.display());
        reader.setProcessEnvironment(env);
        reader.start("xclip", {"-o", "-selection", "clipboard"}); // installed by scripts/setup
        return reader.waitForFinished(5000) && reader.exitStatus() == QProcess::NormalExit &&
               reader.exitCode() == 0;
    }

    // Makes xclip own the clipboard with `text`, as another program's copy does; xclip keeps it
    // until another program takes the clipboard.
    bool ownClipboard(const QByteArray& text) const
    {
        QProcess owner;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_x.display());
        owner.setProcessEnvironment(env);
        owner.start("xclip", {"-i", "-selection", "clipboard"});
        if (!owner.waitForStarted(5000)) {
            return false;
        }
        owner.write(text);
        owner.closeWriteChannel();
        return owner.waitForFinished(5000) && clipboardOwned();
    }

    static bool waitForFileText(const QString& path, const QString& text, int timeoutMs = 10000)
    {
        for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(100)) {
            if (QString::fromUtf8(readWholeFile(path)).contains(text)) {
                return true;
            }
        }
        return false;
    }

    // The texts of the files in `folder`, read until one holds `text`.
    static bool waitForFolderText(const QString& folder, const QString& text, int timeoutMs = 10000)
    {
        for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(100)) {
            const QStringList files = QDir(folder).entryList(QDir::Files);
            for (const QString& file : files) {
                if (QString::fromUtf8(readWholeFile(folder + "/" + file)).contains(text)) {
                    return true;
                }
            }
        }
        return false;
    }

    XvfbSession m_x;
};

class PasteEndToEndTest : public PasteEndToEndBase, public ::testing::WithParamInterface<PastedField> {};

void installZephyr(PasteEndToEndBase& test)
{
    test.m_home.writeFile(".local/share/applications/zephyr-marker.desktop",
                          "[Desktop Entry]\nType=Application\nName=Zephyr Marker\nExec=/usr/bin/true\n");
}

void reachLauncher(PasteEndToEndBase& test, RunningQuorlin& quorlin)
{
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(test.key("super+space"));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
}

bool launcherTookTyping(PasteEndToEndBase&, RunningQuorlin& quorlin)
{
    return quorlin.firstRowFor("zephyr") == "Zephyr Marker";
}

// The event sheet a calendar call word opens, its title holding the keyboard.
void reachSheetTitle(PasteEndToEndBase& test, RunningQuorlin& quorlin)
{
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(test.key("super+space"));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(e2e::typeText(test.m_x.display(), "c 会議 明日 15時"));
    ASSERT_FALSE(quorlin.firstRowFor("c 会議 明日 15時").isEmpty()) << quorlin.output().toStdString();
    ASSERT_TRUE(test.key("Return"));
    ASSERT_TRUE(quorlin.waitForText("event editor: \"会議\"")) << quorlin.output().toStdString();
    // Keys for the sheet just shown: nothing logged says when it has the keyboard.
    QThread::msleep(500);
}

// Return saves the sheet, and the event keeps the typed title.
bool sheetTitleTookTyping(PasteEndToEndBase& test, RunningQuorlin& quorlin)
{
    return test.key("Return") && quorlin.waitForText("launcher status: 「カレンダー」へ予定を登録しました") &&
           PasteEndToEndBase::waitForFolderText(test.m_home.dataFolder() + "/Calendars/カレンダー",
                                                "SUMMARY:会議zq");
}

// The step text of a command's "save as a note" step in the command builder.
void storeNoteCommand(PasteEndToEndBase& test)
{
    ASSERT_TRUE(storeOnlyCommand(test.m_home.dataFolder(), "user.note", "Note",
                                 {{WorkflowStep::Kind::saveAppleNote, "hello"}}));
}

void reachBuilderStepText(PasteEndToEndBase& test, RunningQuorlin& quorlin)
{
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.clickControl("settings-sidebar-commands")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.clickControl("stepCard")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.clickControl("templateEditor")) << quorlin.output().toStdString();
    ASSERT_TRUE(test.key("ctrl+End"));
}

bool builderStepTextTookTyping(PasteEndToEndBase& test, RunningQuorlin&)
{
    return PasteEndToEndBase::waitForFileText(test.m_home.dataFolder() + "/Workflows/user.note.json",
                                              "hellozq");
}

// The sheet "一括" opens on the websites page.
void reachBulkImportSheet(PasteEndToEndBase&, RunningQuorlin& quorlin)
{
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.clickControl("settings-sidebar-websites")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.clickControl("websites-bulk-import")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.focusWindow("Webサイトを一括登録"));
}

// The typed line is a site; Ctrl+Return registers it.
bool bulkImportSheetTookTyping(PasteEndToEndBase& test, RunningQuorlin&)
{
    return test.key("ctrl+Return") &&
           PasteEndToEndBase::waitForFileText(test.m_home.dataFolder() + "/websites.json", "zq.example");
}

TEST_P(PasteEndToEndTest, PasteKeysWithNoClipboardOwnerLeaveTheProgramRunningAndTheFieldEditable)
{
    const PastedField& field = GetParam();
    if (field.prepare) {
        field.prepare(*this);
        ASSERT_FALSE(HasFatalFailure());
    }
    RunningQuorlin quorlin(m_x, m_home,
                           field.showSettings ? QStringList{"--ui-testing-show-settings"} : QStringList());
    field.reach(*this, quorlin);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_FALSE(clipboardOwned());

    for (const char* keys : {"ctrl+v", "shift+Insert"}) {
        ASSERT_TRUE(key(keys));
        EXPECT_FALSE(quorlin.process().waitForFinished(1000))
            << keys << " ended the program"
            << (quorlin.process().exitStatus() == QProcess::CrashExit ? " with signal " : " with exit code ")
            << quorlin.process().exitCode() << "\n"
            << quorlin.output().toStdString();
        ASSERT_EQ(quorlin.process().state(), QProcess::Running) << keys;
    }
    ASSERT_TRUE(e2e::typeText(m_x.display(), field.typed));
    EXPECT_TRUE(field.tookTyping(*this, quorlin)) << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    EditableMultiLineFields, PasteEndToEndTest,
    ::testing::Values(PastedField{"LauncherField", installZephyr, false, reachLauncher, "zephyr",
                                  launcherTookTyping},
                      PastedField{"SheetTitle", nullptr, false, reachSheetTitle, "zq", sheetTitleTookTyping},
                      PastedField{"BuilderStepText", storeNoteCommand, true, reachBuilderStepText, "zq",
                                  builderStepTextTookTyping},
                      PastedField{"BulkImportSheet", nullptr, true, reachBulkImportSheet,
                                  "Zq https://zq.example", bulkImportSheetTookTyping}),
    [](const ::testing::TestParamInfo<PastedField>& info) { return std::string(info.param.name); });

// The one-line fields where a stray paste used to blank a name: with nobody owning the clipboard,
// the paste keys over the selected name keep it, and the name typed on after it is saved.
struct SelectedNameField {
    const char* name;
    void (*prepare)(PasteEndToEndBase& test);
    // Puts the keyboard in the field with its whole text selected.
    void (*reach)(PasteEndToEndBase& test, RunningQuorlin& quorlin);
    // True once the name ending "zq" after the kept one is saved.
    bool (*savedKeptName)(PasteEndToEndBase& test, RunningQuorlin& quorlin);
};

void PrintTo(const SelectedNameField& field, std::ostream* out)
{
    *out << field.name;
}

class PasteOverSelectionEndToEndTest : public PasteEndToEndBase,
                                       public ::testing::WithParamInterface<SelectedNameField> {};
class PastedTitleEndToEndTest : public PasteEndToEndBase {};

void reachWebsiteName(PasteEndToEndBase& test, RunningQuorlin& quorlin)
{
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.clickControl("settings-sidebar-websites")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.clickControl("website-name")) << quorlin.output().toStdString();
    ASSERT_TRUE(test.key("ctrl+a"));
}

// True once a site's stored name matches `name` (a pattern).
bool websiteStoredName(PasteEndToEndBase& test, RunningQuorlin&, const QString& name)
{
    const QRegularExpression kept(QStringLiteral("\"name\" *: *\"%1\"").arg(name));
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(100)) {
        if (kept.match(QString::fromUtf8(readWholeFile(test.m_home.dataFolder() + "/websites.json")))
                .hasMatch()) {
            return true;
        }
    }
    return false;
}

bool websiteKeptName(PasteEndToEndBase& test, RunningQuorlin& quorlin)
{
    return websiteStoredName(test, quorlin, QStringLiteral("[^\"]+zq"));
}

// A double click on the command's row renames it in place, its name selected.
void reachBuilderRename(PasteEndToEndBase& test, RunningQuorlin& quorlin)
{
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.clickControl("settings-sidebar-commands")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.waitForText("builder shows \"Note\"")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.clickControl("builder-row-0", 0, 2)) << quorlin.output().toStdString();
    // Keys for the step just opened: nothing logged says when its field has the keyboard.
    QThread::msleep(500);
    (void)test;
}

bool builderKeptName(PasteEndToEndBase& test, RunningQuorlin&)
{
    return PasteEndToEndBase::waitForFileText(test.m_home.dataFolder() + "/Workflows/user.note.json",
                                              "\"Notezq\"");
}

TEST_P(PasteOverSelectionEndToEndTest, PasteKeysWithNoClipboardOwnerKeepTheSelectedName)
{
    const SelectedNameField& field = GetParam();
    if (field.prepare) {
        field.prepare(*this);
        ASSERT_FALSE(HasFatalFailure());
    }
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    field.reach(*this, quorlin);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_FALSE(clipboardOwned());
    ASSERT_TRUE(key("ctrl+v"));
    ASSERT_TRUE(key("shift+Insert"));
    ASSERT_TRUE(key("End"));
    ASSERT_TRUE(e2e::typeText(m_x.display(), "zq"));
    ASSERT_TRUE(key("Return"));
    EXPECT_TRUE(field.savedKeptName(*this, quorlin)) << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    OneLineFields, PasteOverSelectionEndToEndTest,
    ::testing::Values(SelectedNameField{"WebsiteName", nullptr, reachWebsiteName, websiteKeptName},
                      SelectedNameField{"BuilderRename", storeNoteCommand, reachBuilderRename,
                                        builderKeptName}),
    [](const ::testing::TestParamInfo<SelectedNameField>& info) { return std::string(info.param.name); });

// Typed text, a paste from another program, then Ctrl+Z: the paste alone is undone, and what is
// typed after it goes on from the typed text.
struct UndonePasteField {
    const char* name;
    // Puts the keyboard in the field, its text selected (typing replaces it).
    void (*reach)(PasteEndToEndBase& test, RunningQuorlin& quorlin);
    bool showSettings;
    // True once the field holds (or the program has stored) `text`.
    bool (*holds)(PasteEndToEndBase& test, RunningQuorlin& quorlin, const QString& text);
};

void PrintTo(const UndonePasteField& field, std::ostream* out)
{
    *out << field.name;
}

class PasteThenUndoEndToEndTest : public PasteEndToEndBase,
                                  public ::testing::WithParamInterface<UndonePasteField> {};

bool launcherHolds(PasteEndToEndBase&, RunningQuorlin& quorlin, const QString& text)
{
    return quorlin.waitForText(QStringLiteral("launcher rows for \"%1\"").arg(text));
}

// Return saves the site; its stored name is the field's text.
bool websiteNameHolds(PasteEndToEndBase& test, RunningQuorlin& quorlin, const QString& text)
{
    return test.key("Return") && websiteStoredName(test, quorlin, QRegularExpression::escape(text)) &&
           !QString::fromUtf8(readWholeFile(test.m_home.dataFolder() + "/websites.json")).contains("XYZ");
}

TEST_P(PasteThenUndoEndToEndTest, UndoAfterAPasteTakesBackThePasteAlone)
{
    const UndonePasteField& field = GetParam();
    RunningQuorlin quorlin(m_x, m_home,
                           field.showSettings ? QStringList{"--ui-testing-show-settings"} : QStringList());
    field.reach(*this, quorlin);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(e2e::typeText(m_x.display(), "abc"));
    ASSERT_TRUE(ownClipboard("XYZ"));
    ASSERT_TRUE(key("ctrl+v"));
    ASSERT_TRUE(key("ctrl+z"));
    ASSERT_TRUE(e2e::typeText(m_x.display(), "zq"));
    EXPECT_TRUE(field.holds(*this, quorlin, "abczq")) << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PasteThenUndoEndToEndTest,
    ::testing::Values(UndonePasteField{"LauncherField", reachLauncher, false, launcherHolds},
                      UndonePasteField{"WebsiteName", reachWebsiteName, true, websiteNameHolds}),
    [](const ::testing::TestParamInfo<UndonePasteField>& info) { return std::string(info.param.name); });

// A reminder's title pasted with a NUL, a vertical tab and the text engine's frame mark is one line
// on screen and is saved whole as valid iCalendar text, as todoman reads it back.
TEST_F(PastedTitleEndToEndTest, AReminderTitlePastedWithControlCharactersIsSavedWholeAndValid)
{
    const QString todoman = QStandardPaths::findExecutable("todoman");
    if (todoman.isEmpty()) {
        GTEST_SKIP() << "todoman is installed by scripts/setup";
    }
    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(key("super+space"));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(e2e::typeText(m_x.display(), "r 牛乳 明日"));
    ASSERT_FALSE(quorlin.firstRowFor("r 牛乳 明日").isEmpty()) << quorlin.output().toStdString();
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(quorlin.waitForText("reminder editor: \"牛乳\"")) << quorlin.output().toStdString();
    // Keys for the sheet just shown: nothing logged says when it has the keyboard.
    QThread::msleep(500);

    ASSERT_TRUE(ownClipboard(
        QByteArray("\xE7\x89\x9B\xE4\xB9\xB3\0\xE3\x82\x92\v\xE8\xB2\xB7\xE3\x81\x86\xEF\xB7\x90x", 21)));

    ASSERT_TRUE(key("ctrl+a"));
    ASSERT_TRUE(key("ctrl+v"));
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(quorlin.waitForText("launcher status: 「リマインダー」へリマインダーを登録しました"))
        << quorlin.output().toStdString();

    const QString folder = m_home.dataFolder() + "/Calendars/リマインダー";
    const QStringList files = QDir(folder).entryList({"*.ics"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QByteArray saved = readWholeFile(folder + "/" + files.first());
    for (const char c : saved) {
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\r' || c == '\n')
            << "control character " << int(c) << " in\n"
            << saved.toStdString();
    }
    const QString config = m_home.writeFile("todoman.py", "path = \"" + m_home.dataFolder().toUtf8() +
                                                              "/Calendars/*\"\ndate_format = \"%Y-%m-%d\"\n"
                                                              "time_format = \"%H:%M\"\ncache_path = \"" +
                                                              m_home.home().toUtf8() + "/todoman.sqlite\"\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_x.display());
    QProcess reader;
    reader.setProcessEnvironment(env);
    reader.start(todoman, {"--config", config, "--porcelain", "list"});
    ASSERT_TRUE(reader.waitForFinished(60000));
    const QJsonArray todos = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    ASSERT_EQ(todos.size(), 1) << reader.readAllStandardError().toStdString();
    EXPECT_EQ(todos.first()["summary"].toString(), QStringLiteral("牛乳 を 買う x"));
}

} // namespace
