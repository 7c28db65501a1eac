#include "App/AppComposition.h"
#include "App/SettingsWindowController.h"
#include "Models/AppSettings.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/SearchCoordinator.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Support/FakeAppEnvironment.h"
#include "Support/TemporaryHome.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Builder/ApplicationPickerSheet.h"
#include "Views/Builder/BuilderInsertionPoint.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Builder/WorkflowCanvasPane.h"
#include "Views/Builder/WorkflowListPane.h"
#include "Views/Permissions/AccessibilityPermissionHelpSheet.h"
#include "Views/Settings/SettingsView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

class CommandBuilderTest : public TemporaryHomeTest {
protected:
    FakeAppEnvironment m_fakes;
};

// The whole road: a command made in the builder's window is called from the launcher by its name
// and runs its two steps with the typed text.
TEST_F(CommandBuilderTest, ACommandMadeInTheBuilderRunsFromTheLauncher)
{
    const QString entry = m_home.dataHome() + "/applications/org.example.Translator.desktop";
    QDir().mkpath(m_home.dataHome() + "/applications");
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Translator\nExec=true\n");
    file.close();
    m_fakes.applications->applications = {
        IndexedApplication("Translator", "org.example.Translator.desktop", QUrl::fromLocalFile(entry)),
        IndexedApplication(
            "Editor", "org.example.Editor.desktop",
            QUrl::fromLocalFile(m_home.dataHome() + "/applications/org.example.Editor.desktop"))};
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());
    AppComposition composition(environment);
    QSignalSpy scanned(&composition.searchCoordinator(), &SearchCoordinator::applicationsRefreshed);
    composition.searchCoordinator().refreshApplications();
    ASSERT_TRUE(scanned.wait(5000));

    composition.settingsWindow().show();
    composition.settingsWindow().view()->selectPage(SettingsPage::commands);
    auto* builder = qobject_cast<WorkflowBuilderView*>(composition.settingsWindow().view()->currentPage());
    ASSERT_NE(builder, nullptr);
    WorkflowBuilderSession& session = builder->session();
    const qsizetype before = composition.stores().workflows->workflows().size();

    QTest::mouseClick(builder->listPane().addButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(composition.stores().workflows->workflows().size(), before + 1);
    QLineEdit* name = builder->listPane().renameField();
    ASSERT_NE(name, nullptr);
    // Typed through the input method, as Japanese is.
    name->selectAll();
    QInputMethodEvent typed;
    typed.setCommitString("翻訳");
    QApplication::sendEvent(name, &typed);
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(session.statusMessage(), "保存しました");

    // The first step opens the application picked from the launcher's own application list.
    builder->pickApplication(ResourcePickerTarget::firstOpen());
    auto* picker = builder->findChild<ApplicationPickerSheet*>("applicationPicker");
    ASSERT_NE(picker, nullptr);
    picker->setSearchText("transl");
    ASSERT_EQ(picker->shownTitles(), QStringList{"Translator"});
    picker->choose(0);
    settle();

    // The new command's paste step is replaced through the insert menu, as a user would.
    const QUuid paste = session.draft()->steps.last().id;
    session.removeStep(paste);
    const QList<BuilderInsertionPoint*> points = builder->canvasPane().findChildren<BuilderInsertionPoint*>();
    ASSERT_EQ(points.size(), 2);
    QAction* pasteAction = nullptr;
    for (QAction* action : points.last()->menu()->actions()) {
        if (action->text() == "入力文を貼り付ける") {
            pasteAction = action;
        }
    }
    ASSERT_NE(pasteAction, nullptr);
    pasteAction->trigger();
    settle();
    ASSERT_EQ(session.draft()->steps.size(), 2);
    EXPECT_TRUE(builder->canvasPane().timingBanner()->isVisibleTo(builder));

    // Leaving the page stores the edits at once.
    composition.settingsWindow().view()->selectPage(SettingsPage::settings);
    settle();
    const WorkflowDefinition stored = composition.stores().workflows->workflows().last();
    EXPECT_EQ(stored.name, "翻訳");
    ASSERT_EQ(stored.steps.size(), 2);
    EXPECT_EQ(stored.steps[0], (WorkflowStep{WorkflowStep::Kind::openApplication, entry}));
    EXPECT_EQ(stored.steps[1], (WorkflowStep{WorkflowStep::Kind::pasteText, "{query}"}));

    LauncherModel& launcher = composition.launcherModel();
    launcher.queryEdited("翻訳 hello");
    qsizetype row = -1;
    QElapsedTimer searching;
    searching.start();
    while (row < 0 && searching.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (qsizetype i = 0; i < launcher.results().size(); ++i) {
            if (launcher.results()[i].id == "workflow:" + stored.id) {
                row = i;
            }
        }
    }
    ASSERT_GE(row, 0) << launcher.results().first().id.toStdString();
    launcher.select(row);
    launcher.executeSelected();
    QElapsedTimer timer;
    timer.start();
    while (launcher.isWorking() && timer.elapsed() < 10'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_FALSE(m_fakes.applications->launched.isEmpty())
        << launcher.statusMessage().value_or("").toStdString();
    EXPECT_EQ(m_fakes.applications->launched.first().first, entry);
    EXPECT_EQ(m_fakes.clipboard->text(), "hello");
}

// Without the right to send keys, the builder's help button opens the same help sheet as the other
// pages' permission buttons, over the settings window.
TEST_F(CommandBuilderTest, ThePermissionButtonOpensTheHelpSheet)
{
    m_fakes.trust->trusted = false;
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());
    AppComposition composition(environment);
    composition.settings().setInitialSetupCompleted(true); // no tutorial over the window
    composition.settingsWindow().show();
    composition.settingsWindow().view()->selectPage(SettingsPage::commands);
    auto* builder = qobject_cast<WorkflowBuilderView*>(composition.settingsWindow().view()->currentPage());
    ASSERT_NE(builder, nullptr);
    auto* help = builder->findChild<QPushButton*>("builder-permission-help");
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisibleTo(builder));

    // The sheet opens as a sheet of the settings window, without a loop of its own: the click
    // returns with it open.
    help->click();
    QDialog* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QDialog*>(window)) {
            shown = qobject_cast<QDialog*>(window);
        }
    }
    ASSERT_NE(shown, nullptr);
    const bool helpShown = qobject_cast<AccessibilityPermissionHelpSheet*>(shown) != nullptr;
    QWidget* parent = shown->parentWidget();
    EXPECT_EQ(shown->windowModality(), Qt::WindowModal);
    shown->close();
    EXPECT_TRUE(helpShown);
    EXPECT_EQ(parent, composition.settingsWindow().window());
}

// Going from the hot keys page to the command builder, the builder borrows the library the hot
// keys page read: with tens of thousands of mirrored websites a second reading takes seconds and
// leaves the heaps it ran in scattered with what it freed.
TEST_F(CommandBuilderTest, TheBuilderBorrowsTheLibraryTheHotKeysPageRead)
{
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());
    AppComposition composition(environment);
    composition.settings().setInitialSetupCompleted(true); // no tutorial over the window
    SettingsView* view = composition.settingsWindow().view();
    composition.settingsWindow().show();
    const auto libraryShown = [&](SettingsPage page) -> WorkflowShortcutLibraryStore* {
        view->selectPage(page);
        WorkflowShortcutLibraryStore* store = nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] {
                store = view->currentPage() ? view->currentPage()->findChild<WorkflowShortcutLibraryStore*>()
                                            : nullptr;
                return store && store->isLoaded();
            },
            10000);
        return loaded ? store : nullptr;
    };

    WorkflowShortcutLibraryStore* hotkeys = libraryShown(SettingsPage::hotkeys);
    ASSERT_NE(hotkeys, nullptr);
    const std::shared_ptr<const ShortcutLibraryContents> read = hotkeys->library()->decoded();
    WorkflowShortcutLibraryStore* builder = libraryShown(SettingsPage::commands);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->library()->decoded(), read);
}

} // namespace
