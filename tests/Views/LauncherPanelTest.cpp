#include "App/LauncherPanel.h"
#include "App/LauncherPanelController.h"
#include "Models/InterfaceText.h"
#include "Support/Eventually.h"
#include "Support/FakePanelWindowSystem.h"
#include "Support/HeldClipboardReader.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Launcher/LauncherLayout.h"
#include "Views/Launcher/LauncherResultList.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Launcher/LauncherView.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/TextPaste.h"

#include "LauncherTestFixture.h"
#include "Support/FakePanelWindowSystem.h"
#include "Support/TestPalettes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

namespace {

namespace A = CandidateActions;

using Roles = LauncherResultListModel;
using Part = LauncherResultList::Part;

QVariant role(const LauncherResultList& list, int row, int role)
{
    return list.listModel().index(row).data(role);
}

void click(LauncherResultList& list, int row, Part part)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.partRect(row, part).center());
}

QString screenshotFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    return folder;
}

void type(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent event(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &event);
    }
}

class LauncherPanelTest : public LauncherViewsTest {
protected:
    void SetUp() override
    {
        m_search->byQuery[QString()] = {
            launcherRow(
                "app:org.example.Editor.desktop", "テキストエディタ", CandidateKind::application,
                A::OpenApplication{QUrl::fromLocalFile("/usr/share/applications/org.example.Editor.desktop")},
                "エディタ"),
            launcherRow("website:1", "天気予報", CandidateKind::website,
                        A::OpenWeb{QUrl("https://weather.example.jp/")}, "weather.example.jp"),
        };
        m_search->byQuery["て"] = {
            launcherRow("app:org.example.Editor.desktop", "テキストエディタ", CandidateKind::application,
                        A::OpenApplication{
                            QUrl::fromLocalFile("/usr/share/applications/org.example.Editor.desktop")}),
            launcherRow("workflow:user.1", "定型文を貼り付け", CandidateKind::workflow),
        };
    }
    void TearDown() override { m_controller.reset(); }

    LauncherPanelController& controller()
    {
        if (!m_controller) {
            m_controller = std::make_unique<LauncherPanelController>(
                model(), m_settings, std::make_unique<FakePanelWindowSystem>(m_windowSystem));
        }
        return *m_controller;
    }
    LauncherView& view() { return *controller().view(); }
    LauncherSearchField& field() { return *view().searchField(); }

    std::shared_ptr<FakePanelWindowSystem::Log> m_windowSystem =
        std::make_shared<FakePanelWindowSystem::Log>();
    std::unique_ptr<LauncherPanelController> m_controller;
};

TEST_F(LauncherPanelTest, ShowTakesTheKeyboard)
{
    controller().show();
    EXPECT_TRUE(controller().isVisible());
    ASSERT_TRUE(eventually([this] { return controller().panel()->isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), &field());
    EXPECT_EQ(m_effects->captures, 1) << "the application in front is remembered first";

    // So keys typed at once land in the field and reach the model.
    type(&field(), "て");
    EXPECT_EQ(model().query(), QStringLiteral("て"));
    EXPECT_EQ(view().resultList()->entryCount(), 2);
}

// The window system hands the panel the keyboard a moment after it is shown. Nothing runs under
// show() meanwhile (a timer, a socket, a close): the panel waits for the keyboard from the event loop.
TEST_F(LauncherPanelTest, ShowWaitsForTheKeyboardWithoutALoopOfItsOwn)
{
    bool ranUnderShow = false;
    QTimer::singleShot(0, [&ranUnderShow] { ranUnderShow = true; });
    controller().show();
    EXPECT_FALSE(ranUnderShow) << "show() handled events of others";
    EXPECT_TRUE(eventually([this] {
        return controller().panel()->isActiveWindow() && QApplication::focusWidget() == &field();
    }));
}

TEST_F(LauncherPanelTest, TheHotKeyShowsAndThenHides)
{
    controller().handleHotKey();
    EXPECT_TRUE(controller().isVisible());
    controller().handleHotKey();
    EXPECT_FALSE(controller().isVisible());
    controller().handleHotKey();
    EXPECT_TRUE(controller().isVisible());
    EXPECT_EQ(model().presentationID(), 2);
}

TEST_F(LauncherPanelTest, EscapeAndTheModelsDismissalHideThePanel)
{
    controller().show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&field(), &escape);
    EXPECT_FALSE(controller().isVisible());
}

TEST_F(LauncherPanelTest, HidingDiscardsAnOpenComposition)
{
    controller().show();
    type(&field(), "て");
    QInputMethodEvent compose(QStringLiteral("すと"), {});
    QApplication::sendEvent(&field(), &compose);
    controller().hide();
    EXPECT_FALSE(field().hasMarkedText());
    EXPECT_EQ(field().text(), QStringLiteral("て"));
}

TEST_F(LauncherPanelTest, TheFrameIsSavedAndTheTopLeftCornerRestored)
{
    controller().show();
    controller().panel()->move(200, 150);
    controller().hide();
    const auto saved = m_defaults.stringValue(AppSettings::launcherWindowFrameKey);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(LauncherPanelController::frameFromText(*saved)->topLeft(), QPoint(200, 150));
    m_controller.reset();

    // A saved frame of another height: the corner is kept, the size is today's.
    m_settings.setLauncherWindowFrame(QStringLiteral("10 20 780 999 0 0 800 600"));
    controller().show();
    EXPECT_EQ(controller().panel()->geometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(controller().panel()->size(), view().panelSize());
}

TEST_F(LauncherPanelTest, TheRowSettingResizesThePanelBelowItsTopEdge)
{
    // The offscreen screen is 600 high, so the panel is sized down rather than up.
    controller().show();
    const QRect before = controller().panel()->geometry();
    m_settings.setEmptyStateVisibleRows(m_settings.emptyStateVisibleRows() - 5);
    QCoreApplication::processEvents();
    const QRect after = controller().panel()->geometry();
    EXPECT_EQ(before.height() - after.height(), 5 * 47);
    EXPECT_EQ(after.width(), 780);
    EXPECT_EQ(after.top(), before.top());
}

TEST_F(LauncherPanelTest, AnOutsideClickHidesOnlyWhenItShould)
{
    controller().show();
    const QRect frame = controller().panel()->frameGeometry();
    const QPoint inside = frame.center();
    const QPoint outside = frame.bottomRight() + QPoint(40, 40);

    controller().hideAfterOutsideClickIfNeeded(inside);
    EXPECT_TRUE(controller().isVisible());

    m_settings.setDismissOnOutsideClick(false);
    controller().hideAfterOutsideClickIfNeeded(outside);
    EXPECT_TRUE(controller().isVisible());
    m_settings.setDismissOnOutsideClick(true);

    QInputMethodEvent compose(QStringLiteral("か"), {});
    QApplication::sendEvent(&field(), &compose);
    controller().hideAfterOutsideClickIfNeeded(outside);
    EXPECT_TRUE(controller().isVisible()) << "never while a composition is open";
    field().discardComposition();

    QDialog alert;
    alert.setModal(true);
    alert.show();
    controller().hideAfterOutsideClickIfNeeded(outside);
    EXPECT_TRUE(controller().isVisible()) << "answering an alert is no outside click";
    alert.hide();

    controller().hideAfterOutsideClickIfNeeded(outside);
    EXPECT_FALSE(controller().isVisible());
}

// The window manager may pass the keyboard to a window of its own before the panel, just shown,
// has it: the focus goes nowhere in this program meanwhile, with the pointer outside the panel, and
// that is no click elsewhere.
TEST_F(LauncherPanelTest, TheFocusGoingNowhereWhileThePanelWaitsForTheKeyboardKeepsItShown)
{
    controller().show();
    // Nothing of the window system's is handled yet: the panel waits for the keyboard.
    ASSERT_FALSE(controller().panel()->isActiveWindow());
    QCursor::setPos(controller().panel()->frameGeometry().bottomRight() + QPoint(40, 40));
    QCoreApplication::sendPostedEvents(); // the outside clicks watched, as once the show is handled
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    emit qGuiApp->focusWindowChanged(nullptr);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(controller().isVisible());
    EXPECT_TRUE(eventually([this] {
        return controller().panel()->isActiveWindow() && QApplication::focusWidget() == &field();
    }));
    EXPECT_TRUE(controller().isVisible());
}

TEST_F(LauncherPanelTest, SheetsAndChildWindowsOfThePanelAreProtected)
{
    controller().show();
    QMenu menu(controller().panel());
    menu.addAction(QStringLiteral("x"));
    menu.popup(controller().panel()->frameGeometry().bottomRight() + QPoint(100, 100));
    const LauncherWindowNode node = controller().windowNode();
    ASSERT_EQ(node.childNodes.size(), 1);
    controller().hideAfterOutsideClickIfNeeded(menu.geometry().center());
    EXPECT_TRUE(controller().isVisible());
    menu.hide();
}

TEST_F(LauncherPanelTest, SpaceOnAnEmptyQueryMovesTheSelection)
{
    controller().show();
    EXPECT_EQ(model().selectedIndex(), 0);
    type(&field(), " ");
    EXPECT_EQ(model().selectedIndex(), 1);
    EXPECT_EQ(model().query(), QString());
    const LauncherResultList& list = *view().resultList();
    EXPECT_FALSE(role(list, 0, Roles::SelectedRole).toBool());
    EXPECT_TRUE(role(list, 1, Roles::SelectedRole).toBool());
}

TEST_F(LauncherPanelTest, TheFooterShowsHintsOrTheStatusLine)
{
    controller().show();
    // The selected application can be shown in the file manager.
    EXPECT_EQ(view().footerTexts(),
              (QStringList{"↑↓ / Space 移動", "↩ / クリック 実行", "⌘↩ Finder", "esc 閉じる"}));
    model().moveSelection(1);
    EXPECT_EQ(view().footerTexts(), (QStringList{"↑↓ / Space 移動", "↩ / クリック 実行", "esc 閉じる"}));

    model().forgetRecommendation(model().presentedResults().at(1));
    EXPECT_EQ(view().footerTexts(),
              (QStringList{"「天気予報」をおすすめから外しました（削除はしていません）", "元に戻す"}));
    QCoreApplication::processEvents();
    controller().panel()->grab().toImage().save(screenshotFolder() + "/launcher-status-undo-ja.png");
    view().undoButton()->click();
    EXPECT_FALSE(model().undoableDismissal().has_value());
    EXPECT_EQ(view().footerTexts().size(), 3) << "the hints are back; the website shows no file-manager hint";
    QCoreApplication::processEvents();
    controller().panel()->grab().toImage().save(screenshotFolder() + "/launcher-footer-hints-ja.png");
}

// Rows shown while the websites are still read are not the whole answer: the footer says so, in the
// interface's language, until they are in.
TEST_F(LauncherPanelTest, TheFooterSaysTheWebsitesAreLoadingUntilTheyArrive)
{
    m_search->pending = true;
    controller().show();
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        m_settings.setAppLanguage(language);
        model().recomputePresentedResults();
        EXPECT_EQ(view().footerTexts(),
                  QStringList{language == AppLanguage::english ? "Loading your websites…"
                                                               : "登録したWebサイトを読み込んでいます…"});
        QCoreApplication::processEvents();
        controller().panel()->grab().toImage().save(
            screenshotFolder() + (language == AppLanguage::english ? "/launcher-websites-loading-en.png"
                                                                   : "/launcher-websites-loading-ja.png"));
    }
    m_search->pending = false;
    ASSERT_TRUE(m_search->arrived);
    m_search->arrived();
    EXPECT_FALSE(model().rowsPending());
    EXPECT_EQ(view().footerTexts().size(), 4) << "the hints are back";
}

TEST_F(LauncherPanelTest, TheClearButtonShowsForAnyTextAndEmptiesIt)
{
    controller().show();
    EXPECT_FALSE(view().clearButton()->isVisibleTo(&view()));
    type(&field(), "a");
    EXPECT_TRUE(view().clearButton()->isVisibleTo(&view()));
    model().setQuery("  ");
    EXPECT_EQ(field().text(), QStringLiteral("  "));
    EXPECT_TRUE(view().isInitialMode()) << "blank text keeps the small rows";
    EXPECT_TRUE(view().clearButton()->isVisibleTo(&view()));
    EXPECT_EQ(view().clearButton()->toolTip(), QStringLiteral("入力をすべて消去"));
    view().clearButton()->click();
    EXPECT_EQ(model().query(), QString());
    EXPECT_EQ(field().text(), QString());
}

TEST_F(LauncherPanelTest, RowsCarrySlotsAndMenusForWhatTheyAre)
{
    controller().show();
    LauncherResultList& list = *view().resultList();
    ASSERT_EQ(list.entryCount(), 2);
    EXPECT_EQ(list.partRect(0, Part::pin).size(), QSize(32, 32)) << "compact slots on the empty query";
    EXPECT_TRUE(role(list, 0, Roles::PinnableRole).toBool());
    EXPECT_EQ(role(list, 0, Roles::PinHelpRole), QStringLiteral("よく使う項目としてピン留め"));
    EXPECT_EQ(role(list, 0, Roles::ActionHelpRole), QStringLiteral("その他の操作"));
    EXPECT_EQ(role(list, 1, Roles::ActionHelpRole),
              QStringLiteral("おすすめから外す（登録内容は削除しません）"));
    EXPECT_EQ(role(list, 1, Roles::ActionAccessibilityRole), QStringLiteral("天気予報をおすすめから外す"));

    QMenu* appMenu = list.contextMenu(list.listModel().candidate(0), nullptr);
    EXPECT_EQ(menuTexts(appMenu), (QStringList{"Finderで表示", "パスをコピー", "-",
                                               "おすすめから外す（登録内容は削除しません）"}));
    delete appMenu;
    QMenu* siteMenu = list.contextMenu(list.listModel().candidate(1), nullptr);
    EXPECT_EQ(menuTexts(siteMenu), QStringList{"URLをコピー"});
    delete siteMenu;

    click(list, 0, Part::pin);
    EXPECT_EQ(model().pinnedCandidateIDs(), QStringList{"app:org.example.Editor.desktop"});
    EXPECT_TRUE(role(list, 0, Roles::PinnedRole).toBool());
    EXPECT_EQ(role(list, 0, Roles::PinHelpRole), QStringLiteral("ピン留めを外す"));
    EXPECT_EQ(model().selectedIndex(), 0) << "the pin is not the row: nothing ran";
    EXPECT_TRUE(m_usage.records().isEmpty());

    type(&field(), "て");
    ASSERT_EQ(list.entryCount(), 2);
    EXPECT_EQ(list.partRect(0, Part::pin).size(), QSize(36, 36));
    EXPECT_FALSE(role(list, 1, Roles::PinnableRole).toBool()) << "a command has no pin";
    EXPECT_EQ(role(list, 1, Roles::ActionSlotRole), int(LauncherResultList::ActionSlot::empty))
        << "nor further actions";
    EXPECT_EQ(list.partRect(1, Part::pin).x(), list.partRect(0, Part::pin).x())
        << "empty slots keep their room";
    click(list, 1, Part::pin);
    EXPECT_TRUE(m_usage.records().isEmpty()) << "an empty slot takes no click";
    QMenu* commandMenu = list.contextMenu(list.listModel().candidate(1), nullptr);
    EXPECT_TRUE(commandMenu->isEmpty());
    delete commandMenu;
    QMenu* searchingAppMenu = list.contextMenu(list.listModel().candidate(0), nullptr);
    EXPECT_FALSE(menuTexts(searchingAppMenu).contains("おすすめから外す（登録内容は削除しません）"));
    delete searchingAppMenu;
}

// The keyboard never leaves the search field, so the keys for a context menu (Shift+F10, and the
// Menu key, which the toolkit turns into a keyboard's context menu event) open the selected row's
// menu under the row, with the pin and the recommendation's removal that only the pointer reached.
TEST_F(LauncherPanelTest, TheKeysForAContextMenuOpenTheSelectedRowsMenuUnderTheRow)
{
    const auto openedMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    const auto menuKey = [this] {
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint(2000, 2000));
        QApplication::sendEvent(&field(), &menuKey);
    };
    const QString forget = "おすすめから外す（登録内容は削除しません）";
    controller().show();
    ASSERT_TRUE(eventually([this] { return QApplication::focusWidget() == &field(); }));
    LauncherResultList& list = *view().resultList();
    ASSERT_EQ(model().selectedIndex(), 0);

    QTest::keyClick(&field(), Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = openedMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menuTexts(menu),
              (QStringList{"よく使う項目としてピン留め", "-", "Finderで表示", "パスをコピー", "-", forget}));
    const QPoint under = list.viewport()->mapToGlobal(list.partRect(0, Part::row).bottomLeft());
    EXPECT_LE((menu->pos() - under).manhattanLength(), 8) << "under the row, not at the pointer";
    EXPECT_EQ(menu->activeAction(), menu->actions().first());
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(model().pinnedCandidateIDs(), QStringList{"app:org.example.Editor.desktop"});
    EXPECT_FALSE(openedMenu());
    EXPECT_EQ(QApplication::focusWidget(), &field());

    // The Menu key: the pin is taken off again from the same menu.
    menuKey();
    menu = openedMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().first()->text(), "ピン留めを外す");
    menu->actions().first()->trigger();
    menu->close();
    EXPECT_TRUE(model().pinnedCandidateIDs().isEmpty());

    // A site's removal from the recommendations, its slot's button otherwise.
    QTest::keyClick(&field(), Qt::Key_Down);
    ASSERT_EQ(model().selectedIndex(), 1);
    menuKey();
    menu = openedMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menuTexts(menu).mid(1), (QStringList{"-", "URLをコピー", "-", forget}));
    menu->actions().last()->trigger();
    menu->close();
    EXPECT_TRUE(model().undoableDismissal().has_value());

    // A row with nothing to offer (a command): the field's own menu, at the caret.
    type(&field(), "て");
    model().moveSelection(1);
    ASSERT_EQ(list.listModel().candidate(int(model().selectedIndex())).kind, CandidateKind::workflow);
    menuKey();
    menu = openedMenu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menuTexts(menu).contains(forget));
    EXPECT_NE(menu->pos(), QPoint(2000, 2000));
    menu->close();
}

// Pictures of the row's menu opened by the keys, in both languages, drawn over the panel.
TEST_F(LauncherPanelTest, PicturesOfTheRowMenuOpenedByTheKeys)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        controller().show();
        ASSERT_TRUE(eventually([this] { return QApplication::focusWidget() == &field(); }));
        QTest::keyClick(&field(), Qt::Key_F10, Qt::ShiftModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        settle();
        QWidget* panel = controller().panel();
        const QRect whole = panel->geometry().united(menu->geometry());
        QPixmap picture(whole.size());
        picture.fill(Qt::gray);
        QPainter painter(&picture);
        painter.drawPixmap(panel->pos() - whole.topLeft(), panel->grab());
        painter.drawPixmap(menu->pos() - whole.topLeft(), menu->grab());
        painter.end();
        picture.save(screenshotFolder() +
                     QStringLiteral("/launcher-row-menu-by-keys-%1.png").arg(language.rawValue()));
        menu->close();
        controller().hide();
    }
}

TEST_F(LauncherPanelTest, ARunningApplicationsMenuOffersQuitAndRestart)
{
    m_effects->running = {{42, "テキストエディタ", "org.example.Editor.desktop",
                           QUrl::fromLocalFile("/usr/share/applications/org.example.Editor.desktop"), 0,
                           QString()}};
    controller().show();
    model().refresh();
    LauncherResultList& list = *view().resultList();
    QMenu* menu = list.contextMenu(list.listModel().candidate(0), nullptr);
    EXPECT_EQ(menuTexts(menu), (QStringList{"終了", "再起動", "-", "Finderで表示", "パスをコピー", "-",
                                            "おすすめから外す（登録内容は削除しません）"}));
    // Gone by the time of the click: nothing is asked.
    m_effects->running.clear();
    model().refresh();
    menu->actions().at(0)->trigger();
    EXPECT_TRUE(m_effects->quits.isEmpty());
    delete menu;
}

TEST_F(LauncherPanelTest, AClickOnARowRunsIt)
{
    controller().show();
    type(&field(), "て");
    click(*view().resultList(), 1, Part::row);
    EXPECT_EQ(model().selectedIndex(), 1);
    EXPECT_EQ(m_usage.records().value("workflow:user.1").count, 1);
}

TEST_F(LauncherPanelTest, WrappingUpwardsShowsTheLastRowAtTheBottomWithNoBlankBelow)
{
    QList<SearchCandidate> many;
    for (int i = 0; i < 40; ++i) {
        many << launcherRow(QStringLiteral("workflow:%1").arg(i), QStringLiteral("コマンド %1").arg(i),
                            CandidateKind::workflow);
    }
    m_search->byQuery["c"] = many;
    controller().show();
    type(&field(), "c");
    LauncherResultList& list = *view().resultList();
    QScrollBar* bar = list.verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);

    model().moveSelection(-1);
    ASSERT_EQ(model().selectedIndex(), 39);
    EXPECT_EQ(bar->value(), bar->maximum());
    const QRect last = list.visualRect(list.listModel().index(39));
    EXPECT_LE(last.bottom(), list.viewport()->height()) << "the last row is wholly in view";
    EXPECT_GE(last.bottom(), list.viewport()->height() - 1) << "and nothing blank below it";

    model().moveSelection(1);
    EXPECT_EQ(bar->value(), 0) << "back to the first row";
    model().moveSelection(20);
    const QRect middle = list.visualRect(list.listModel().index(20));
    EXPECT_NEAR(middle.center().y(), list.viewport()->height() / 2, middle.height())
        << "the selected row sits in the middle where the list allows";
}

TEST_F(LauncherPanelTest, TheColumnsStayPutWhetherTheListScrollsOrNot)
{
    controller().show();
    LauncherResultList& list = *view().resultList();
    type(&field(), "て");
    const QRect fewRows = list.partRect(0, Part::action);
    EXPECT_FALSE(list.overlayScrollBar()->isVisible());

    QList<SearchCandidate> many;
    for (int i = 0; i < 40; ++i) {
        many << launcherRow(QStringLiteral("app:%1").arg(i), QStringLiteral("アプリ %1").arg(i),
                            CandidateKind::application);
    }
    m_search->byQuery["てき"] = many;
    type(&field(), "き");
    EXPECT_TRUE(list.overlayScrollBar()->isVisible());
    EXPECT_EQ(list.partRect(0, Part::action).x(), fewRows.x());
    EXPECT_GE(list.overlayScrollBar()->geometry().left(), list.partRect(0, Part::action).right())
        << "the bar lies over the list's inset, not over the buttons";

    // The wheel and the overlay bar both move the list.
    const QPointF at = list.viewport()->rect().center();
    QWheelEvent wheel(at, list.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &wheel);
    EXPECT_GT(list.verticalScrollBar()->value(), 0);
    EXPECT_EQ(list.overlayScrollBar()->value(), list.verticalScrollBar()->value());
    list.overlayScrollBar()->setValue(list.overlayScrollBar()->maximum());
    EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
}

TEST_F(LauncherPanelTest, LongTextsStayOnTheirOwnRows)
{
    const QString paragraph = QString(300, QChar(u'字'));
    m_search->byQuery[paragraph] = {
        launcherRow("web:google", QStringLiteral("「") + paragraph + QStringLiteral("」をGoogleで検索"),
                    CandidateKind::webSearch, A::Google{paragraph}, paragraph),
        launcherRow("workflow:user.1", "定型文を貼り付け", CandidateKind::workflow),
    };
    controller().show();
    model().queryEdited(paragraph);
    LauncherResultList& list = *view().resultList();
    ASSERT_EQ(list.entryCount(), 2);
    const QRect first = list.partRect(0, Part::row);
    const QRect second = list.partRect(1, Part::row);
    EXPECT_LE(first.bottom(), second.top()) << "the first row does not reach into the second";
    EXPECT_GT(first.height(), second.height()) << "the row grows with its lines";
    // The cut title and subtitle read whole in the row's tooltip.
    QHelpEvent help(QEvent::ToolTip, first.center(), list.viewport()->mapToGlobal(first.center()));
    QCoreApplication::sendEvent(list.viewport(), &help);
    EXPECT_EQ(QToolTip::text(),
              QStringLiteral("「") + paragraph + QStringLiteral("」をGoogleで検索\n") + paragraph);
    QToolTip::hideText();

    QCoreApplication::processEvents(); // the footer's layout follows the shown hints
    const QString folder = screenshotFolder();
    EXPECT_TRUE(
        controller().panel()->grab().toImage().save(folder + QStringLiteral("/launcher-long-query.png")));
}

// Four million characters pasted into the launcher: the query holds the most the field takes, the
// status line says the paste was shortened (the query change the paste itself makes, a turn later,
// leaves the word; the next key takes it away), the panel draws at once, and the web search row's
// text ends in its column, before the badge.
TEST_F(LauncherPanelTest, AHugePasteIsCutToTheFieldsLimitWithAWordAndItsRowsStayInTheirColumns)
{
    QString huge;
    while (huge.size() < 4'000'000) {
        huge += QStringLiteral("貼り付けた文章 pasted text ");
    }
    const QString query = huge.left(SafePasteTextEdit::kDefaultMaximumLength);
    m_search->byQuery[query] = {
        launcherRow("web:google", QStringLiteral("「") + query + QStringLiteral("」をGoogleで検索"),
                    CandidateKind::webSearch, A::Google{query}, query),
        launcherRow("workflow:user.1", "定型文を貼り付け", CandidateKind::workflow),
    };
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        m_settings.setAppLanguage(language);
        controller().show();
        field().setFocus();
        QGuiApplication::clipboard()->setText(huge);
        QTest::keyClick(&field(), Qt::Key_V, Qt::ControlModifier);
        // A text this long reaches the model at the next turn of the event loop.
        ASSERT_TRUE(eventually([this, &query] { return model().query().size() == query.size(); }));
        ASSERT_TRUE(afterTimersDueWithin(50));
        EXPECT_EQ(view().footerTexts(),
                  QStringList{TextPaste::cutMessage(TextPaste::Cut::shortened, language)});
        LauncherResultList& list = *view().resultList();
        ASSERT_EQ(list.entryCount(), 2);
        EXPECT_LE(list.partRect(0, Part::row).bottom(), list.partRect(1, Part::row).top());
        QCoreApplication::processEvents();
        const QImage picture = controller().panel()->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        picture.save(screenshotFolder() + (language == AppLanguage::english ? "/launcher-huge-paste-en.png"
                                                                            : "/launcher-huge-paste-ja.png"));
        field().selectAll();
        QTest::keyClick(&field(), Qt::Key_Delete);
        ASSERT_TRUE(eventually([this] { return model().query().isEmpty(); }));
        EXPECT_EQ(model().statusMessage(), std::nullopt);
        m_controller.reset();
    }
    QGuiApplication::clipboard()->clear();
}

namespace {

// Another program's clipboard that answers at once with what a test gives.
class AnsweringPanelClipboard : public ClipboardTextReader {
public:
    explicit AnsweringPanelClipboard(Read read) : m_read(std::move(read)) {}
    Read read(Selection) override { return m_read; }

private:
    const Read m_read;
};

} // namespace

// A paste that failed says why in the status line, in the user's language; one with bytes that were
// no text goes in and says that some characters could not be read.
TEST_F(LauncherPanelTest, APasteThatFailsSaysWhyInTheStatusLine)
{
    using Outcome = ClipboardTextReader::Outcome;
    const struct {
        const char* picture;
        ClipboardTextReader::Read read;
        TextPaste::Cut told;
        QString query;
    } cases[] = {
        {"not-answered", {Outcome::noAnswer, {}}, TextPaste::Cut::notAnswered, {}},
        {"owner-gone", {Outcome::ownerGone, {}}, TextPaste::Cut::ownerGone, {}},
        {"unreadable",
         {Outcome::textWithUnreadableBytes, QStringLiteral("caf\uFFFD")},
         TextPaste::Cut::unreadableBytes,
         QStringLiteral("caf\uFFFD")},
    };
    for (const auto& each : cases) {
        for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
            SCOPED_TRACE(std::string(each.picture) + (language == AppLanguage::english ? " en" : " ja"));
            TextPaste::setClipboardReader(std::make_shared<AnsweringPanelClipboard>(each.read));
            m_settings.setAppLanguage(language);
            controller().show();
            field().setFocus();
            QTest::keyClick(&field(), Qt::Key_V, Qt::ControlModifier);
            ASSERT_TRUE(eventually([this] { return !field().isPasting(); }));
            ASSERT_TRUE(afterTimersDueWithin(50));
            EXPECT_EQ(model().query(), each.query);
            EXPECT_EQ(view().footerTexts(), QStringList{TextPaste::cutMessage(each.told, language)});
            QCoreApplication::processEvents();
            // A word this short takes one line: the status line has the footer's room up to the
            // settings button.
            const auto* status =
                controller().panel()->findChild<QLabel*>(QStringLiteral("launcher-status-line"));
            ASSERT_NE(status, nullptr);
            EXPECT_GE(status->contentsRect().width(),
                      status->fontMetrics().horizontalAdvance(status->text()));
            controller().panel()->grab().toImage().save(
                screenshotFolder() +
                QStringLiteral("/launcher-paste-%1-%2.png")
                    .arg(QLatin1String(each.picture), language == AppLanguage::english ? "en" : "ja"));
            TextPaste::setClipboardReader(nullptr);
            field().selectAll();
            QTest::keyClick(&field(), Qt::Key_Delete);
            m_controller.reset();
        }
    }
}

// Escape while another program's text is still coming over hides the panel at once; the text, coming
// later, is let go.
TEST_F(LauncherPanelTest, EscapeWhileAPasteComesOverHidesThePanelAtOnce)
{
    auto reader = std::make_shared<HeldClipboardReader>(QStringLiteral("pasted"));
    const ClipboardReaderSet set(reader);
    controller().show();
    QTest::keyClick(&field(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(reader->asked());
    QTest::keyClick(&field(), Qt::Key_Escape);
    EXPECT_FALSE(controller().isVisible());
    reader->let();
    ASSERT_TRUE(eventually([this] { return !field().isPasting(); }));
    ASSERT_TRUE(afterTimersDueWithin(50));
    EXPECT_EQ(model().query(), QString());
}

// What became of a paste is told after the keys typed while its text came over went in, and stays on
// the status line until the user's own next change: a paste dropped for typing on, and a text with
// bytes that were no text.
TEST_F(LauncherPanelTest, APastesWordStaysAfterTheKeysTypedMeanwhile)
{
    using Outcome = ClipboardTextReader::Outcome;
    const struct {
        const char* name;
        ClipboardTextReader::Read read;
        bool answers; // before the keys kept are too old
        TextPaste::Cut told;
        QString query;
    } cases[] = {
        {"dropped for typing", {Outcome::noAnswer, {}}, false, TextPaste::Cut::droppedForTyping, "xyz"},
        {"unreadable bytes",
         {Outcome::textWithUnreadableBytes, QStringLiteral("caf\uFFFD")},
         true,
         TextPaste::Cut::unreadableBytes,
         QStringLiteral("caf\uFFFDxyz")},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto reader = std::make_shared<HeldClipboardReader>(each.read);
        const ClipboardReaderSet set(reader);
        m_settings.setAppLanguage(AppLanguage::japanese);
        controller().show();
        field().setFocus();
        QTest::keyClick(&field(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(reader->asked());
        QTest::keyClicks(&field(), "xyz");
        if (each.answers) {
            reader->let();
        }
        ASSERT_TRUE(eventually([this] { return !field().isPasting(); }));
        ASSERT_TRUE(afterTimersDueWithin(50));
        EXPECT_EQ(model().query(), each.query);
        EXPECT_EQ(view().footerTexts(), QStringList{TextPaste::cutMessage(each.told, AppLanguage::japanese)});
        QTest::keyClick(&field(), Qt::Key_Q);
        ASSERT_TRUE(afterTimersDueWithin(50));
        EXPECT_EQ(model().query(), each.query + "q");
        EXPECT_NE(view().footerTexts(), QStringList{TextPaste::cutMessage(each.told, AppLanguage::japanese)});
        if (!each.answers) {
            reader->let();
        }
        field().selectAll();
        QTest::keyClick(&field(), Qt::Key_Delete);
        m_controller.reset();
    }
}

// The longest words of the status line, and one beside the undo button, read whole in both languages
// (two lines at most); the pictures show them.
TEST_F(LauncherPanelTest, LongStatusWordsReadWhole)
{
    const struct {
        const char* picture;
        std::optional<UiText> text; // none: a message far longer than two lines
    } cases[] = {
        {"copied-allow-pasting", UiText::copiedAllowPasting},
        {"owner-gone", UiText::pasteOwnerGone},
        {"dropped-for-typing", UiText::pasteDroppedForTyping},
        {"reveal-failed", UiText::revealFailed},
        {"overlong", std::nullopt},
    };
    for (const auto& each : cases) {
        for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
            SCOPED_TRACE(std::string(each.picture) + (language == AppLanguage::english ? " en" : " ja"));
            m_settings.setAppLanguage(language);
            controller().show();
            const QString message =
                each.text ? language.text(*each.text) : language.text(UiText::revealFailed).repeated(12);
            model().showFieldNotice(message, model().query());
            QCoreApplication::processEvents();
            const auto* status =
                controller().panel()->findChild<QLabel*>(QStringLiteral("launcher-status-line"));
            ASSERT_NE(status, nullptr);
            ASSERT_TRUE(status->isVisible());
            const QRect needed = status->fontMetrics().boundingRect(
                status->contentsRect(), Qt::TextWordWrap | int(status->alignment()), status->text());
            EXPECT_LE(needed.height(), status->contentsRect().height());
            EXPECT_LE(needed.height(), status->fontMetrics().lineSpacing() * 2 + 2);
            EXPECT_EQ(status->toolTip(), message) << "the message is its own help";
            EXPECT_EQ(status->text().endsWith(QStringLiteral("…")), !each.text)
                << status->text().toStdString();
            controller().panel()->grab().toImage().save(
                screenshotFolder() +
                QStringLiteral("/launcher-status-%1-%2.png")
                    .arg(QLatin1String(each.picture), language == AppLanguage::english ? "en" : "ja"));
            m_controller.reset();
        }
    }
}

// Each change of the field's font or width lays out its whole text again: for the longest paste
// that is a pause of its own. The field keeps its width when the clear button comes. A paste long enough for
// a smaller font takes it while the field still holds the text before the paste, and the panel's own sizing
// after it changes nothing more; a query the model sets (a draft, a history entry) does the same.
class LauncherPanelFontChangeLog : public QObject {
public:
    QList<int> lengths; // the field's text length at each change of font

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange) {
            lengths.append(int(static_cast<LauncherSearchField*>(watched)->text().size()));
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(LauncherPanelTest, ALongTextTakesItsFontBeforeItIsInTheField)
{
    // A paste long enough for the smaller font, and one past the long-text length, whose font also
    // leaves out the optional shaping: each still changes the font once.
    for (const int repeats : {300, 400}) {
        const QString pasted = QStringLiteral("貼り付けた長い文章 pasted text ").repeated(repeats);
        SCOPED_TRACE(pasted.size());
        const QFont font =
            LauncherLayout::inputFont(LauncherLayout::inputMetrics(pasted).fontSize, pasted.size());
        ASSERT_LT(font.pixelSize(), LauncherLayout::inputMetrics(QStringLiteral("て")).fontSize);
        controller().show();
        QCoreApplication::processEvents();
        const int width = field().width();
        type(&field(), "て");
        QCoreApplication::processEvents();
        EXPECT_EQ(field().width(), width) << "the clear button that came took no width from the field";
        LauncherPanelFontChangeLog log;
        field().installEventFilter(&log);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(&field(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(eventually([this, &pasted] { return model().query() == QStringLiteral("て") + pasted; }));
        EXPECT_EQ(field().font(), font);
        EXPECT_EQ(log.lengths, QList<int>({1}));

        field().selectAll();
        QTest::keyClick(&field(), Qt::Key_Delete);
        log.lengths.clear();
        model().setQuery(pasted);
        EXPECT_EQ(field().text(), pasted);
        EXPECT_EQ(field().font(), font);
        EXPECT_EQ(log.lengths, QList<int>({0}));
        field().removeEventFilter(&log);
        model().clearQuery();
    }
    QGuiApplication::clipboard()->clear();
}

TEST_F(LauncherPanelTest, WithoutACompositorTheWindowIsCutToTheCard)
{
    m_windowSystem->compositor = false;
    controller().show();
    LauncherPanel& panel = *controller().panel();
    EXPECT_FALSE(panel.mask().isEmpty());
    EXPECT_FALSE(panel.mask().contains(QPoint(0, 0))) << "no square corner left to show black";
    EXPECT_TRUE(panel.mask().contains(panel.rect().center()));
    EXPECT_TRUE(view().hasOpaqueBackdrop());

    controller().hide();
    m_windowSystem->compositor = true;
    controller().show();
    EXPECT_TRUE(panel.mask().isEmpty()) << "a compositor started meanwhile blends the corners";
    EXPECT_FALSE(view().hasOpaqueBackdrop());
}

TEST_F(LauncherPanelTest, AFailedRevealKeepsThePanelAndSaysWhy)
{
    controller().show();
    m_effects->revealAnswer = false;
    QKeyEvent reveal(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QApplication::sendEvent(&field(), &reveal);
    EXPECT_EQ(m_effects->revealed.size(), 1);
    EXPECT_TRUE(controller().isVisible());
    EXPECT_EQ(view().footerTexts(), QStringList{LauncherModel::revealFailureMessage(AppLanguage::japanese)});
}

TEST_F(LauncherPanelTest, EnglishTextsFollowTheLanguage)
{
    m_settings.setAppLanguage(AppLanguage::english);
    controller().show();
    EXPECT_EQ(field().placeholder(), QStringLiteral("Search apps, files, or type an action…"));
    EXPECT_EQ(view().clearButton()->toolTip(), QStringLiteral("Clear input"));
    EXPECT_EQ(view().footerTexts().last(), QStringLiteral("esc Close"));

    // The empty-query list in English, with its section titles, for people to look at.
    m_usage.togglePinned("app:org.example.Editor.desktop");
    model().refresh();
    EXPECT_EQ(role(*view().resultList(), 0, Roles::SectionRole), QStringLiteral("Pinned"));
    EXPECT_EQ(role(*view().resultList(), 1, Roles::SectionRole), QStringLiteral("Recommended"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller().panel()->grab().toImage().save(screenshotFolder() + "/launcher-panel-en.png"));
}

// Not a check: a picture of the panel with Japanese rows, for people to look at.
TEST_F(LauncherPanelTest, ScreenshotWithJapaneseResults)
{
    SearchCandidate pdf = launcherRow("file:/home/me/見積書.PDF", "見積書.PDF", CandidateKind::file,
                                      A::OpenFile{QUrl::fromLocalFile("/home/me/書類/見積書.PDF")}, "~/書類");
    SearchCandidate folder = launcherRow("file:/home/me/写真", "写真", CandidateKind::folder,
                                         A::Reveal{QUrl::fromLocalFile("/home/me/写真")}, "~/写真");
    SearchCandidate site =
        launcherRow("website:2", "東京の天気", CandidateKind::website,
                    A::OpenWeb{QUrl("https://weather.example.jp/tokyo")}, "weather.example.jp");
    site.tags = {"天気", "毎日", "仕事", "予備"};
    SearchCandidate search =
        launcherRow("web:google", "「とうきょう」をGoogleで検索", CandidateKind::webSearch,
                    A::OpenWeb{QUrl("https://www.google.com/search?q=x")});
    SearchCandidate app = launcherRow(
        "app:org.example.Terminal.desktop", "端末 (ターミナル)", CandidateKind::application,
        A::OpenApplication{QUrl::fromLocalFile("/usr/share/applications/x.desktop")}, "コマンドラインを開く");
    m_search->byQuery["とうきょう"] = {site, app, pdf, folder, search};
    m_settings.setFileSearchEnabled(true);
    m_settings.setIncludeFoldersInSearch(true);
    controller().show();
    type(&field(), "とうきょう");
    model().moveSelection(1);
    // The pointer over a row's pin and over the clear button: flat round fills, no bevelled boxes.
    LauncherResultList& list = *view().resultList();
    QTest::mouseMove(list.viewport(), list.partRect(0, Part::pin).center());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(view().clearButton(), &enter);

    const QString folderPath = screenshotFolder();
    const QImage image = controller().panel()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(folderPath + QStringLiteral("/launcher-panel-ja.png")));
}

} // namespace

namespace {

// The empty-query list's compact rows: a tagged title that fits shows whole on its line beside its
// tags, and rows without a picture show their kind's symbol; pictures in both languages and
// appearances.
TEST_F(LauncherPanelTest, CompactRowsShowATaggedTitleWholeAndSymbolsWithoutPictures)
{
    SearchCandidate slack = launcherRow("app:slack.desktop", "Slack", CandidateKind::application,
                                        A::OpenApplication{QUrl::fromLocalFile("/nowhere/slack.desktop")});
    slack.tags = {"DEV"};
    SearchCandidate notes = launcherRow("note:1", "買い物メモ", CandidateKind::note);
    notes.tags = {"dev"};
    m_search->byQuery[QString()].prepend(notes);
    m_search->byQuery[QString()].prepend(slack);
    const QPalette light = controller().panel()->palette();
    for (const bool dark : {false, true}) {
        controller().panel()->setPalette(dark ? darkTestPalette() : light);
        for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
            m_settings.setAppLanguage(language);
            controller().show();
            model().setQuery(QString());
            QCoreApplication::processEvents();
            LauncherResultList& list = *view().resultList();
            ASSERT_EQ(role(list, 0, Roles::TitleRole), QStringLiteral("Slack"));
            ASSERT_TRUE(role(list, 0, Roles::CompactRole).toBool());
            // One title line: the compact row is its 30-pixel icon and insets high.
            EXPECT_EQ(list.partRect(0, Part::row).height(), 40);
            EXPECT_EQ(list.partRect(1, Part::row).height(), 40);
            EXPECT_TRUE(controller().panel()->grab().toImage().save(
                screenshotFolder() + "/launcher-compact-rows-" + language.rawValue() +
                (dark ? "-dark.png" : "-light.png")));
            controller().hide();
        }
    }
}

// Not a check either: the empty-query list with its section titles, in the dark appearance.
TEST_F(LauncherPanelTest, ScreenshotOfTheEmptyQueryInTheDark)
{
    controller().panel()->setPalette(darkTestPalette());
    m_usage.togglePinned("app:org.example.Editor.desktop");
    controller().show();
    model().setQuery(QString());

    const QString folderPath = screenshotFolder();
    EXPECT_TRUE(
        controller().panel()->grab().toImage().save(folderPath + QStringLiteral("/launcher-panel-dark.png")));
}

} // namespace
