#include "App/SettingsWindowController.h"
#include "Models/AppSettings.h"
#include "Services/WorkflowStore.h"
#include "Support/AsciiText.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/RingPixels.h"
#include "Support/TestPalettes.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Builder/WorkflowListPane.h"
#include "Views/Settings/SettingsSidebar.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/WindowModalBox.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

// A page with edits of its own that answers the window's question as told, and counts the asks.
class GuardedPage : public QLabel, public SettingsPageLeaveGuard {
public:
    GuardedPage(bool* answer, int* asked) : QLabel("guarded"), m_answer(answer), m_asked(asked) {}
    void confirmLeave(std::function<void()> leave) override
    {
        ++*m_asked;
        if (*m_answer) {
            leave();
        }
    }
    bool hasUnsavedChanges() const override { return true; }

private:
    bool* m_answer;
    int* m_asked;
};

struct SettingsKeyboardTest : ::testing::Test {
    FakeUserDefaults defaults;
    AppSettings settings{defaults};
    SettingsPageRegistry registry;
    SettingsContext context{settings};
    bool leaveAnswer = true;
    int leaveAsked = 0;

    void SetUp() override
    {
        registry.add(SettingsPage::dock, [this](SettingsContext&, SettingsPageHost&) -> QWidget* {
            return new GuardedPage(&leaveAnswer, &leaveAsked);
        });
    }

    static QWidget* focused() { return QApplication::focusWidget(); }

    // The files page as one field, "page-field", that can hold the keyboard.
    void addFieldPage()
    {
        registry.add(SettingsPage::files, [](SettingsContext&, SettingsPageHost&) -> QWidget* {
            auto* field = new QLineEdit;
            field->setObjectName(QStringLiteral("page-field"));
            return field;
        });
    }

    // The window shown and active, on the page whose edits are guarded.
    static SettingsView* showGuardedPage(SettingsWindowController& controller)
    {
        controller.show();
        QApplication::setActiveWindow(controller.window());
        controller.view()->selectPage(SettingsPage::dock);
        return controller.view();
    }
};

TEST_F(SettingsKeyboardTest, ArrowsInTheSidebarChooseThePagesAndTheFocusFollows)
{
    SettingsWindowController controller(context, registry);
    controller.show();
    QApplication::setActiveWindow(controller.window());
    SettingsView* view = controller.view();
    SettingsSidebar* sidebar = view->sidebar();
    // The window opens with the keyboard on the page shown.
    ASSERT_EQ(focused(), sidebar->row(SettingsPage::settings));

    struct Step {
        Qt::Key key;
        SettingsPage page;
    };
    const Step steps[] = {
        {Qt::Key_Up, SettingsPage::guide},          {Qt::Key_Up, SettingsPage::dock},
        {Qt::Key_Down, SettingsPage::guide},        {Qt::Key_Home, SettingsPage::scheduling},
        {Qt::Key_Up, SettingsPage::scheduling}, // the first row stays the first
        {Qt::Key_Down, SettingsPage::applications}, {Qt::Key_End, SettingsPage::settings},
        {Qt::Key_Down, SettingsPage::settings},
    };
    for (const Step& step : steps) {
        QTest::keyClick(focused(), step.key);
        EXPECT_EQ(view->selectedPage(), step.page) << toRaw(step.page).toStdString();
        EXPECT_EQ(focused(), sidebar->row(step.page)) << toRaw(step.page).toStdString();
        EXPECT_TRUE(sidebar->row(step.page)->isSelected());
    }
}

// A page chosen by the program (a guide's or a dashboard's button, another opening) while the
// keyboard is on the sidebar: the keyboard goes to the chosen page's row, not staying on a row that
// is no longer chosen; with the keyboard in the page, the sidebar leaves it there.
TEST_F(SettingsKeyboardTest, APageChosenByTheProgramTakesTheSidebarsKeyboardWithIt)
{
    SettingsWindowController controller(context, registry);
    controller.show();
    QApplication::setActiveWindow(controller.window());
    SettingsView* view = controller.view();
    ASSERT_EQ(focused(), view->sidebar()->row(SettingsPage::settings));
    view->selectPage(SettingsPage::files);
    EXPECT_EQ(focused(), view->sidebar()->row(SettingsPage::files));

    auto* field = new QLineEdit(view);
    field->show();
    field->setFocus();
    ASSERT_EQ(focused(), field);
    view->selectPage(SettingsPage::guide);
    EXPECT_EQ(focused(), field);
}

TEST_F(SettingsKeyboardTest, TheSidebarIsOneTabStopBetweenItsRowAndThePage)
{
    for (const SettingsPage page : {SettingsPage::files, SettingsPage::commands}) {
        registry.add(page, [](SettingsContext&, SettingsPageHost&) -> QWidget* {
            auto* widget = new QWidget;
            auto* column = new QVBoxLayout(widget);
            for (const char* name : {"first-field", "second-field"}) {
                auto* field = new QLineEdit(widget);
                field->setObjectName(QString::fromLatin1(name));
                column->addWidget(field);
            }
            return widget;
        });
    }
    const auto name = [] { return focused() ? focused()->objectName() : QString(); };
    for (const AppLanguage language : AppLanguage::allCases()) {
        settings.setAppLanguage(language);
        SettingsWindowController controller(context, registry);
        controller.show();
        QApplication::setActiveWindow(controller.window());
        SettingsView* view = controller.view();
        view->selectPage(SettingsPage::commands);
        view->sidebar()->focusSelectedRow();

        // Down moves to the next page; one Tab leaves the sidebar for that page's first control.
        QTest::keyClick(focused(), Qt::Key_Down);
        ASSERT_EQ(view->selectedPage(), SettingsPage::files);
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_EQ(name(), QStringLiteral("first-field"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_EQ(name(), QStringLiteral("second-field"));
        // Back: past the first control to the current page's row, not the last row of the list.
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(name(), QStringLiteral("first-field"));
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), view->sidebar()->row(SettingsPage::files));
        for (SettingsSidebarRow* row : view->findChildren<SettingsSidebarRow*>()) {
            EXPECT_EQ(row->focusPolicy() == Qt::TabFocus, row->page() == SettingsPage::files)
                << toRaw(row->page()).toStdString();
        }
        QCoreApplication::processEvents();
        saveScreenshot(*controller.window(),
                       QStringLiteral("settings-sidebar-back-from-page-%1").arg(language.rawValue()));
    }
}

TEST_F(SettingsKeyboardTest, TheFocusedRowDrawsARingInLightAndDark)
{
    for (const bool dark : {false, true}) {
        SettingsView view(context, registry);
        if (dark) {
            view.setPalette(darkTestPalette());
        }
        view.resize(1160, 700);
        view.show();
        QApplication::setActiveWindow(&view);
        view.selectPage(SettingsPage::commands);
        SettingsSidebarRow* commands = view.sidebar()->row(SettingsPage::commands);
        SettingsSidebarRow* files = view.sidebar()->row(SettingsPage::files);
        const QColor ring = QuorlinVisualTheme::focusRing(dark ? ColorScheme::dark : ColorScheme::light);
        commands->setFocus(Qt::TabFocusReason);
        EXPECT_GT(pixelsNear(commands->grab().toImage(), ring), 40) << dark;
        EXPECT_EQ(pixelsNear(files->grab().toImage(), ring), 0) << dark;
        files->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(pixelsNear(commands->grab().toImage(), ring), 0) << "the selection alone draws no ring";
        EXPECT_GT(pixelsNear(files->grab().toImage(), ring), 40) << dark;
    }
}

TEST_F(SettingsKeyboardTest, EscapeAndCtrlWPutTheWindowAway)
{
    SettingsWindowController controller(context, registry);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        controller.show();
        QApplication::setActiveWindow(controller.window());
        ASSERT_TRUE(controller.window()->isVisible());
        ASSERT_TRUE(focused());
        QTest::keySequence(focused(), key);
        EXPECT_FALSE(controller.window()->isVisible()) << key.toString().toStdString();
    }
    // The same window comes back, on the page it showed.
    controller.view()->selectPage(SettingsPage::files);
    controller.show();
    EXPECT_EQ(controller.view()->selectedPage(), SettingsPage::files);
}

// Escape in the command list's rename field ends the rename as Return does (the typed name is
// stored, the keyboard goes back to the list) and goes no further: the window stays. Escape on the
// list then puts the window away as anywhere else.
TEST_F(SettingsKeyboardTest, EscapeInTheCommandRenameFieldEndsTheRenameAndKeepsTheWindow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WorkflowStore store(folder.path());
    WorkflowDefinition command;
    command.id = "user.a";
    command.name = "Alpha";
    command.steps = {{WorkflowStep::Kind::copyText, "1"}};
    ASSERT_EQ(store.add(command), std::nullopt);
    QPointer<WorkflowBuilderView> builder;
    registry.add(SettingsPage::commands, [&](SettingsContext&, SettingsPageHost&) -> QWidget* {
        builder = new WorkflowBuilderView(WorkflowBuilderView::Services(store));
        return builder;
    });
    SettingsWindowController controller(context, registry);
    controller.show();
    QApplication::setActiveWindow(controller.window());
    controller.view()->selectPage(SettingsPage::commands);
    ASSERT_TRUE(builder);
    WorkflowListPane& list = builder->listPane();
    list.beginRenaming("user.a");
    ASSERT_TRUE(eventually([&] { return list.renameField() != nullptr; }));
    QPointer<QLineEdit> field = list.renameField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "Renamed");

    QTest::keyClick(field, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_EQ(list.renameField(), nullptr);
    EXPECT_EQ(store.workflows().first().name, "Renamed");

    QTest::keyClick(list.list(), Qt::Key_Escape);
    EXPECT_FALSE(controller.window()->isVisible());
}

// Escape asks as leaving the page does: staying keeps the window and the page; otherwise the
// window goes, and the edits left unsaved go with the page.
TEST_F(SettingsKeyboardTest, EscapeOnAPageWithUnsavedChangesAsksFirst)
{
    SettingsWindowController controller(context, registry);
    SettingsView* view = showGuardedPage(controller);
    QPointer<QWidget> page = view->currentPage();
    view->sidebar()->focusSelectedRow();

    leaveAnswer = false;
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_EQ(leaveAsked, 1);
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_EQ(view->currentPage(), page.data());

    leaveAnswer = true;
    QTest::keySequence(focused(), QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(leaveAsked, 2);
    EXPECT_FALSE(controller.window()->isVisible());
    EXPECT_EQ(view->selectedPage(), SettingsPage::dock);
    EXPECT_TRUE(page.isNull());
}

TEST_F(SettingsKeyboardTest, APageWithUnsavedChangesIsAskedBeforeTheWindowLeavesIt)
{
    SettingsWindowController controller(context, registry);
    SettingsView* view = showGuardedPage(controller);
    QPointer<QWidget> page = view->currentPage();
    view->sidebar()->row(SettingsPage::dock)->setFocus(Qt::TabFocusReason);

    // The user stays: by the sidebar's arrows or a click, the page, its row and the focus stay.
    leaveAnswer = false;
    QTest::keyClick(focused(), Qt::Key_Down);
    view->sidebar()->row(SettingsPage::files)->click();
    EXPECT_EQ(leaveAsked, 2);
    EXPECT_EQ(view->selectedPage(), SettingsPage::dock);
    EXPECT_EQ(view->currentPage(), page.data());
    EXPECT_TRUE(view->sidebar()->row(SettingsPage::dock)->isSelected());
    EXPECT_FALSE(view->sidebar()->row(SettingsPage::files)->isSelected());
    EXPECT_EQ(focused(), view->sidebar()->row(SettingsPage::dock));

    // The user saved or discarded: the window goes on.
    leaveAnswer = true;
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(leaveAsked, 3);
    EXPECT_EQ(view->selectedPage(), SettingsPage::guide);
    EXPECT_TRUE(page.isNull());
}

// The page already shown, chosen again by Space on its row or a click: no page change happens, so
// nothing is asked and the edit stays.
TEST_F(SettingsKeyboardTest, ChoosingTheShownPageAgainKeepsItsUnsavedEdit)
{
    SettingsWindowController controller(context, registry);
    SettingsView* view = showGuardedPage(controller);
    QPointer<QWidget> page = view->currentPage();
    SettingsSidebarRow* row = view->sidebar()->row(SettingsPage::dock);
    row->setFocus(Qt::TabFocusReason);

    leaveAnswer = true;
    QTest::keyClick(row, Qt::Key_Space);
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(leaveAsked, 0);
    EXPECT_EQ(view->currentPage(), page.data());
    EXPECT_FALSE(page.isNull());
    EXPECT_TRUE(row->isSelected());
    EXPECT_EQ(focused(), row);
}

// A page chosen while the keyboard is on a control far down another page (a site row, the site
// editor's picture button): the new page opens at its top, its heading in view, whether it was
// chosen by a click on its row or by the program (a dashboard's button), and the keyboard waits
// on the page's row rather than on a control at the same Tab place there, scrolled to.
TEST_F(SettingsKeyboardTest, APageChosenFromAControlFarDownAnotherOpensAtItsTop)
{
    for (const SettingsPage page : {SettingsPage::applications, SettingsPage::files}) {
        registry.add(page, [](SettingsContext&, SettingsPageHost&) -> QWidget* {
            auto* widget = new QWidget;
            auto* column = new QVBoxLayout(widget);
            for (int i = 0; i < 40; ++i) {
                auto* field = new QLineEdit(widget);
                field->setObjectName(QStringLiteral("field-%1").arg(i));
                column->addWidget(field);
            }
            return widget;
        });
    }
    const auto scrolledPane = [](SettingsView* view) {
        return view->findChild<QScrollArea*>(QStringLiteral("settings-page-scroll"));
    };
    for (const bool byClick : {true, false}) {
        for (const AppLanguage language : AppLanguage::allCases()) {
            settings.setAppLanguage(language);
            SettingsWindowController controller(context, registry);
            controller.show();
            QApplication::setActiveWindow(controller.window());
            SettingsView* view = controller.view();
            // From the files page itself scrolled down, then from a wide page.
            for (const SettingsPage from : {SettingsPage::files, SettingsPage::applications}) {
                view->selectPage(from);
                QWidget* deep = view->currentPage()->findChild<QWidget*>(QStringLiteral("field-30"));
                ASSERT_TRUE(deep);
                deep->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
                if (from == SettingsPage::files) {
                    ASSERT_GT(scrolledPane(view)->verticalScrollBar()->value(), 0);
                    view->selectPage(SettingsPage::commands);
                    continue;
                }
                if (byClick) {
                    QTest::mouseClick(view->sidebar()->row(SettingsPage::files), Qt::LeftButton);
                } else {
                    view->selectPage(SettingsPage::files);
                }
                QCoreApplication::processEvents();
                ASSERT_EQ(view->selectedPage(), SettingsPage::files);
                QScrollArea* pane = scrolledPane(view);
                ASSERT_TRUE(pane);
                EXPECT_EQ(pane->verticalScrollBar()->value(), 0) << (byClick ? "click" : "program");
                const QWidget* header = pane->findChild<QWidget*>(QStringLiteral("settings-page-header"));
                ASSERT_TRUE(header);
                EXPECT_TRUE(pane->viewport()->rect().contains(
                    QRect(header->mapTo(pane->viewport(), QPoint()), header->size())));
                EXPECT_EQ(focused(), view->sidebar()->row(SettingsPage::files));
            }
            if (byClick) {
                saveScreenshot(*controller.window(),
                               QStringLiteral("settings-page-opened-at-top-%1").arg(language.rawValue()));
            }
        }
    }
}

TEST_F(SettingsKeyboardTest, PicturesOfTheSidebarFocus)
{
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        for (const bool dark : {false, true}) {
            settings.setAppLanguage(language);
            SettingsView view(context, registry);
            if (dark) {
                view.setPalette(darkTestPalette());
            }
            view.resize(1160, 700);
            view.show();
            QApplication::setActiveWindow(&view);
            view.selectPage(SettingsPage::websites);
            view.sidebar()->row(SettingsPage::websites)->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            saveScreenshot(view, QStringLiteral("settings-sidebar-focus-%1%2")
                                     .arg(language.rawValue(), dark ? QStringLiteral("-dark") : QString()));
        }
    }
}

} // namespace

namespace {

// The settings page built again under the keyboard (its category tab or the language chosen from
// the keyboard): the keyboard stays on the same control of the page built anew, so that Escape and
// Ctrl+W still reach the window, and never lands on nothing or in the sidebar.
struct PageRebuildCase {
    const char* name;
    const char* focused;
    std::function<void(AppSettings&, QWidget* focus)> act;
};

void PrintTo(const PageRebuildCase& c, std::ostream* os)
{
    *os << asciiText(c.name);
}

class SettingsPageRebuildTest : public SettingsKeyboardTest,
                                public ::testing::WithParamInterface<PageRebuildCase> {};

TEST_P(SettingsPageRebuildTest, TheKeyboardStaysOnItsControlInThePageBuiltAnew)
{
    const PageRebuildCase& shape = GetParam();
    SettingsWindowController controller(context, registry);
    controller.show();
    QApplication::setActiveWindow(controller.window());
    SettingsView* view = controller.view();
    QPointer<QWidget> before = view->findChild<QWidget*>(QString::fromLatin1(shape.focused));
    ASSERT_TRUE(before);
    before->setFocus(Qt::TabFocusReason);
    shape.act(settings, before);
    QCoreApplication::processEvents();
    EXPECT_TRUE(before.isNull()) << "the page was not built again";
    QWidget* focus = focused();
    ASSERT_TRUE(focus) << "nothing has the keyboard";
    EXPECT_EQ(focus->objectName(), QString::fromLatin1(shape.focused));
    EXPECT_FALSE(view->sidebar()->isAncestorOf(focus));
    // The window's keys still answer.
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(controller.window()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Rebuilds, SettingsPageRebuildTest,
                         ::testing::Values(PageRebuildCase{"categoryTab", "settings-category-history",
                                                           [](AppSettings&, QWidget* focus) {
                                                               QTest::keyClick(focus, Qt::Key_Space);
                                                           }},
                                           PageRebuildCase{"language", "settings-category-basic",
                                                           [](AppSettings& settings, QWidget*) {
                                                               settings.setAppLanguage(AppLanguage::english);
                                                           }}),
                         [](const ::testing::TestParamInfo<PageRebuildCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SettingsKeyboardTest, AClickedRowAndAnotherOpeningTakeTheKeyboardToTheRow)
{
    addFieldPage();
    SettingsWindowController controller(context, registry);
    controller.show();
    QApplication::setActiveWindow(controller.window());
    SettingsView* view = controller.view();
    SettingsSidebar* sidebar = view->sidebar();

    // A click on a row: the keyboard goes with it, so the arrows go on from there.
    QTest::mouseClick(sidebar->row(SettingsPage::files), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(view->selectedPage(), SettingsPage::files);
    EXPECT_EQ(focused(), sidebar->row(SettingsPage::files));
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(view->selectedPage(), SettingsPage::commands);

    // Chosen again while open, with a control of the page holding the keyboard.
    view->selectPage(SettingsPage::files);
    QWidget* field = view->findChild<QWidget*>(QStringLiteral("page-field"));
    ASSERT_TRUE(field);
    field->setFocus();
    ASSERT_EQ(focused(), field);
    controller.show();
    EXPECT_EQ(focused(), sidebar->row(SettingsPage::files));
}

// Chosen again ("設定…" in the tray or the panel) while a box of the window is open: the window
// comes forward with the box over it and the keyboard stays in the box, where typing goes on; the
// sidebar behind it is left alone.
TEST_F(SettingsKeyboardTest, AnotherOpeningBringsTheWindowsOpenBoxForwardWithTheKeyboardInIt)
{
    addFieldPage();
    SettingsWindowController controller(context, registry);
    controller.show();
    QApplication::setActiveWindow(controller.window());
    SettingsView* view = controller.view();
    view->selectPage(SettingsPage::files);
    QWidget* page = view->currentPage();

    // A sheet with a field of its own, with a question over it.
    auto* sheet = new QDialog(page);
    auto* typed = new QLineEdit(sheet);
    WindowModalBox::open(sheet, page);
    QApplication::setActiveWindow(sheet);
    typed->setFocus();
    QTest::keyClicks(typed, "aaa");
    ASSERT_EQ(focused(), typed);

    // The window is activated as the user sees it: a turn of the event loop later.
    const auto activeAfterShowing = [&controller](QWidget* expected) {
        QApplication::setActiveWindow(controller.window());
        controller.show();
        return QTest::qWaitFor([expected] { return QApplication::activeWindow() == expected; }, 5000);
    };
    EXPECT_TRUE(activeAfterShowing(sheet));
    EXPECT_EQ(focused(), typed);
    QTest::keyClicks(focused(), "bbb");
    EXPECT_EQ(typed->text(), "aaabbb");

    QMessageBox* box = SettingsWidgets::tell(sheet, "使えません", "理由");
    ASSERT_EQ(QApplication::activeModalWidget(), box);
    EXPECT_TRUE(activeAfterShowing(box));
    ASSERT_TRUE(focused() && box->isAncestorOf(focused()));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&box] { return !box->isVisible(); }, 5000))
        << "the alert closes by its keys";
}

} // namespace
