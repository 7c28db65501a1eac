#include "Support/RunningQuorlin.h"
#include "Support/StoredCommand.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

namespace {

using e2e::RunningQuorlin;

class PasteEndToEndTest;

// Every editable multi-line field of the program, reached as a user reaches it, with nobody owning
// the clipboard on the X server: the paste keys leave the program running and the field editable.
struct PastedField {
    const char* name;
    // What the home holds before the program starts, and whether the settings window opens with it.
    void (*prepare)(PasteEndToEndTest& test);
    bool showSettings;
    // Puts the keyboard in the field.
    void (*reach)(PasteEndToEndTest& test, RunningQuorlin& quorlin);
    // Typed after the paste keys, then what shows that the typing reached the field.
    const char* typed;
    bool (*tookTyping)(PasteEndToEndTest& test, RunningQuorlin& quorlin);
};

void PrintTo(const PastedField& field, std::ostream* out)
{
    *out << field.name;
}

class PasteEndToEndTest : public TemporaryHomeTest, public ::testing::WithParamInterface<PastedField> {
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

void installZephyr(PasteEndToEndTest& test)
{
    test.m_home.writeFile(".local/share/applications/zephyr-marker.desktop",
                          "[Desktop Entry]\nType=Application\nName=Zephyr Marker\nExec=/usr/bin/true\n");
}

void reachLauncher(PasteEndToEndTest& test, RunningQuorlin& quorlin)
{
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(test.key("super+space"));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
}

bool launcherTookTyping(PasteEndToEndTest&, RunningQuorlin& quorlin)
{
    return quorlin.firstRowFor("zephyr") == "Zephyr Marker";
}

// The event sheet a calendar call word opens, its title holding the keyboard.
void reachSheetTitle(PasteEndToEndTest& test, RunningQuorlin& quorlin)
{
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(test.key("super+space"));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(e2e::typeText(test.m_x.display(), "c 会議 明日 15時"));
    ASSERT_FALSE(quorlin.firstRowFor("c 会議 明日 15時").isEmpty()) << quorlin.output().toStdString();
    ASSERT_TRUE(test.key("Return"));
    ASSERT_TRUE(quorlin.waitForText("event editor: \"会議\"")) << quorlin.output().toStdString();
    QThread::msleep(500);
}

// Return saves the sheet, and the event keeps the typed title.
bool sheetTitleTookTyping(PasteEndToEndTest& test, RunningQuorlin& quorlin)
{
    return test.key("Return") && quorlin.waitForText("launcher status: 「カレンダー」へ予定を登録しました") &&
           PasteEndToEndTest::waitForFolderText(test.m_home.dataFolder() + "/Calendars/カレンダー",
                                                "SUMMARY:会議zq");
}

// The step text of a command's "save as a note" step in the command builder.
void storeNoteCommand(PasteEndToEndTest& test)
{
    ASSERT_TRUE(storeOnlyCommand(test.m_home.dataFolder(), "user.note", "Note",
                                 {{WorkflowStep::Kind::saveAppleNote, "hello"}}));
}

void reachBuilderStepText(PasteEndToEndTest& test, RunningQuorlin& quorlin)
{
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.clickControl("settings-sidebar-commands")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.clickControl("stepCard")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.clickControl("templateEditor")) << quorlin.output().toStdString();
    ASSERT_TRUE(test.key("ctrl+End"));
}

bool builderStepTextTookTyping(PasteEndToEndTest& test, RunningQuorlin&)
{
    return PasteEndToEndTest::waitForFileText(test.m_home.dataFolder() + "/Workflows/user.note.json",
                                              "hellozq");
}

// The sheet "一括" opens on the websites page.
void reachBulkImportSheet(PasteEndToEndTest&, RunningQuorlin& quorlin)
{
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.clickControl("settings-sidebar-websites")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.clickControl("websites-bulk-import")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.focusWindow("Webサイトを一括登録"));
}

// The typed line is a site; Ctrl+Return registers it.
bool bulkImportSheetTookTyping(PasteEndToEndTest& test, RunningQuorlin&)
{
    return test.key("ctrl+Return") &&
           PasteEndToEndTest::waitForFileText(test.m_home.dataFolder() + "/websites.json", "zq.example");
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

} // namespace
