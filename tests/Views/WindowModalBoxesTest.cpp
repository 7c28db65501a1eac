/*
 * Opens questions, alerts, file dialogs, pickers and sheets one at a time over a plain window and
 * checks how each behaves while it waits and when it closes. A table pairs a name with a function
 * that opens the box; one parameterized test runs its whole sequence on each entry, with a second
 * top-level line edit standing in for the launcher panel. The sequence finds the new box, checks
 * its modality and chain of parents, types into the panel, then closes the box. A separate test
 * covers an answer arriving after its owner was deleted.
 */
#include "Core/IndexedApplication.h"
#include "Models/AppLanguage.h"
#include "Services/AccessibilityPermissionMonitor.h"
#include "Services/AppleNotesService.h"
#include "Services/EventKitService.h"
#include "Services/WorkflowStore.h"
#include "Support/FakeNotesBackend.h"
#include "Support/FakeSchedulingBackend.h"
#include "Support/FakeUserDefaults.h"
#include "Views/Builder/CommandFileTransfer.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Builder/WorkflowListPane.h"
#include "Views/Dashboard/ShareCardSheet.h"
#include "Views/Permissions/PermissionSetupSheet.h"
#include "Views/Scheduling/AttachmentPickerCard.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Shared/WindowModalBox.h"
#include "Views/ShortcutLibrary/ShortcutLibraryApplicationPicker.h"
#include "Views/ShortcutLibrary/ShortcutLibraryEditorSheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// A box opened over `window` the way the program opens it; `answered` is set once its answer came.
struct BoxCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    // Cases that leave `answered` unnamed never set it, so for them the check that the box is
    // still visible carries the weight.
    std::function<void(QWidget* window, bool& answered)> open;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* out)
{
    *out << c.name;
}

// Members are initialized in declaration order, so the fakes must stay above the services that are
// constructed from them.
struct PermissionServices {
    FakeNotesBackend notesBackend;
    FakeSchedulingBackend scheduling;
    FakeUserDefaults defaults;
    AppleNotesService notes{notesBackend};
    EventKitService eventKit{scheduling, defaults};
    AccessibilityPermissionMonitor monitor{[] { return false; }, false};
};

const BoxCase kBoxCases[] = {
    {"settingsQuestion",
     [](QWidget* window, bool& answered) {
         SettingsWidgets::ask(window, "削除しますか？", "元に戻せません。", "削除", "キャンセル", true,
                              [&answered] { answered = true; });
     }},
    {"settingsAlert", [](QWidget* window, bool&) { SettingsWidgets::tell(window, "使えません", "理由"); }},
    {"builderDeleteQuestion",
     [](QWidget* window, bool&) {
         // Both are static because the builder goes on living in the window after this function
         // returns. The folder comes first, so it is destroyed after the store that uses its path.
         static QTemporaryDir folder;
         static WorkflowStore store(folder.path());
         auto* builder = new WorkflowBuilderView(WorkflowBuilderView::Services(store), window);
         // Relies on the test having given the window a layout before it calls `open`.
         window->layout()->addWidget(builder);
         builder->session().loadInitialWorkflow();
         // The id is read through the draft, so the initial workflow has to be loaded first.
         builder->listPane().deleteWithConfirmation(builder->session().draft()->id);
     }},
    {"shareCardSaveDialog",
     [](QWidget* window, bool& answered) {
         ShareCardSheet::askSavePath(window, "画像を保存", QDir::tempPath() + "/card.png",
                                     [&answered](const QString&) { answered = true; });
     }},
    {"commandFileSaveDialog",
     [](QWidget* window, bool& answered) {
         CommandFileTransfer::widgetDialogs(window, AppLanguage::japanese)
             .chooseSavePath("a.quorlin-workflow.json", [&answered](const QString&) { answered = true; });
     }},
    {"commandFileOpenDialog",
     [](QWidget* window, bool& answered) {
         CommandFileTransfer::widgetDialogs(window, AppLanguage::japanese)
             .chooseOpenPath([&answered](const QString&) { answered = true; });
     }},
    {"commandImportReview",
     [](QWidget* window, bool& answered) {
         CommandFileTransfer::widgetDialogs(window, AppLanguage::japanese)
             .confirmImport("読み込みますか？", "概要", "全文", [&answered](bool) { answered = true; });
     }},
    {"libraryDeleteQuestion",
     [](QWidget* window, bool& answered) {
         ShortcutLibrarySheetDialogs::standard(window, AppLanguage::japanese)
             .confirmDelete("削除しますか？", "元に戻せません。", [&answered] { answered = true; });
     }},
    {"libraryImportDialog",
     [](QWidget* window, bool& answered) {
         ShortcutLibrarySheetDialogs::standard(window, AppLanguage::english)
             .openJSON("Import", [&answered](const QString&) { answered = true; });
     }},
    {"libraryApplicationPicker",
     [](QWidget* window, bool& answered) {
         ShortcutLibraryApplicationPicker::pick(window, {IndexedApplication("Editor", "editor", QUrl())},
                                                AppLanguage::japanese,
                                                [&answered](const IndexedApplication&) { answered = true; });
     }},
    {"attachmentDialog",
     [](QWidget* window, bool& answered) {
         AttachmentFileDialog::choose(window, [&answered](const QList<QUrl>&) { answered = true; });
     }},
    {"permissionHelpOverTheSetupSheet",
     [](QWidget* window, bool&) {
         // Static for the same reason as the store above: the sheet outlives this call.
         static PermissionServices services;
         auto* setup = new PermissionSetupSheet(services.notes, services.eventKit, services.monitor,
                                                AppLanguage::japanese, {}, window);
         // The sheet is opened first so that the help comes up as a second box over it, which
         // makes this the case with a longer chain of parents.
         WindowModalBox::open(setup, window);
         setup->showAccessibilityHelp();
     }},
};

class WindowModalBoxesTest : public testing::TestWithParam<BoxCase> {};

// Every box, sheet and file dialog waits as a box of its window: modal to that window only, opened
// without a loop of its own (the call that opens it returns at once, unanswered), so that the
// launcher panel, another window, takes what is typed meanwhile; closed, it goes.
TEST_P(WindowModalBoxesTest, BlocksItsWindowOnlyAndLeavesThePanelTheKeys)
{
    const BoxCase& c = GetParam();
    QWidget window;
    window.setWindowTitle(QStringLiteral("settings"));
    new QVBoxLayout(&window);
    window.resize(900, 640);
    window.show();
    QLineEdit panel;
    panel.setWindowTitle(QStringLiteral("panel"));
    panel.show();
    // Records which windows are visible before the box opens, so that a box left by an earlier
    // case can't be mistaken for the new one.
    const QWidgetList shownBefore = QApplication::topLevelWidgets();
    QSet<QWidget*> before;
    for (QWidget* shown : shownBefore) {
        if (shown->isVisible()) {
            before.insert(shown);
        }
    }

    bool answered = false;
    c.open(&window, answered);

    // The last window that opened: a box over a sheet is what takes the keys.
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_TRUE(box && !before.contains(box));
    ASSERT_TRUE(box->isVisible());
    // An application-modal box would block the panel too, since that modality covers every window
    // of the program.
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(box->testAttribute(Qt::WA_DeleteOnClose));
    QWidget* over = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    // Climbs from window to window until it reaches the test's own. For help parented to the setup
    // sheet, `over` is first the sheet, whose modality is checked, and then `window`, which ends
    // the loop. A chain that misses `window` ends in null and fails the check below.
    while (over && over != &window) {
        EXPECT_EQ(over->windowModality(), Qt::WindowModal) << over->metaObject()->className();
        over = over->parentWidget() ? over->parentWidget()->window() : nullptr;
    }
    EXPECT_EQ(over, &window) << "not a box of its window";

    // The panel takes the keys while the box waits; the box stays unanswered.
    for (const char key : QByteArray("gpt hello")) {
        // Keys go to the native window, not the widget, because Qt drops key events there when a
        // modal window blocks it. The handle exists because the panel has been shown.
        QTest::keyClick(panel.windowHandle(), key);
    }
    // Return is the key that would press a default button, so a box that wrongly received it would
    // probably be answered or gone by the checks below.
    QTest::keyClick(panel.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(panel.text(), QStringLiteral("gpt hello"));
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(answered);

    // The pointer turns null once the box is destroyed. Delete-on-close defers that to the event
    // loop, so the test processes events for up to 10 seconds rather than checking straight after
    // `close()`.
    QPointer<QWidget> closing(box);
    box->close();
    EXPECT_TRUE(QTest::qWaitFor([&closing] { return closing.isNull(); }, 10000)) << "a closed box stays";
}

INSTANTIATE_TEST_SUITE_P(Boxes, WindowModalBoxesTest, testing::ValuesIn(kBoxCases),
                         [](const testing::TestParamInfo<BoxCase>& info) {
                             return std::string(info.param.name);
                         });

// The answer of a box whose owner went meanwhile is dropped: nothing runs for a place that is gone.
TEST(WindowModalBoxTest, AnAnswerForAnOwnerThatIsGoneIsDropped)
{
    QWidget window;
    window.show();
    // Has no parent and is not the box's parent either, so deleting it leaves the box alive and
    // able to finish.
    auto* owner = new QObject;
    auto* box = new QDialog(&window);
    bool answered = false;
    WindowModalBox::open(box, owner, [&answered](int) { answered = true; });
    delete owner;
    // `accept()` emits the dialog's finished signal before it returns, so the flag can be checked
    // on the next line without waiting.
    box->accept();
    EXPECT_FALSE(answered);
}

} // namespace
