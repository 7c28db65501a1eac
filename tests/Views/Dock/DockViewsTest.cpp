/*
 * Drives the dock's widgets as a user would: the bar in the launcher, the settings page with its
 * picker and its question on leaving, and the bar for bulk selection. The picker adds its choices
 * to the page's draft, the page's save writes the draft to the dock store, and the launcher's dock
 * shows what the store holds. Widgets redraw on a later pass of the event loop, so the tests
 * process events between a change and reading what is shown. Several tests run once per language
 * and save pictures.
 */
#include "Core/CandidateIdentifier.h"
#include "Models/InterfaceText.h"
#include "Services/Dock/DockStore.h"
#include "Services/Dock/LauncherDock.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageActivityStore.h"
#include "Services/WebsiteStore.h"
#include "Support/CommandFixtures.h"
#include "Support/Eventually.h"
#include "Support/RingPixels.h"
#include "Support/SitesReadLater.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Dock/BulkDockPinBar.h"
#include "Views/Dock/DockItemPickerSheet.h"
#include "Views/Dock/DockSettingsPage.h"
#include "Views/Dock/DockText.h"
#include "Views/Dock/LauncherDockBar.h"
#include "Views/Dock/UsageItemIconCache.h"
#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Launcher/LauncherFooterControls.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Launcher/LauncherView.h"
#include "Views/LauncherTestFixture.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/QuorlinVisualTheme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Stores, coordinator and icon lookups are ready once the constructor ends, while the dock, the
// launcher view and the page are made on request. The test can so set the language, the stored
// list and the site store first. The dock is declared after the services it uses and is destroyed
// before them.
class DockViewsTest : public LauncherViewsTest {
protected:
    DockViewsTest()
    {
        // Each pair is a title and the icon name its desktop entry is taken to have. The index
        // becomes the number in the id, so "Calculator" is app:tool2.desktop throughout the tests.
        const char* names[][2] = {{"Terminal", "utilities-terminal"},
                                  {"Text Editor", "accessories-text-editor"},
                                  {"Calculator", "accessories-calculator"},
                                  {"Files", "system-file-manager"},
                                  {"Web Browser", "web-browser"},
                                  {"Mail", "internet-mail"},
                                  {"Music", "multimedia-audio-player"},
                                  {"Photos", "image-viewer"},
                                  {"Settings", "preferences-system"},
                                  {"Clock", "appointment-new"},
                                  {"Notes", "text-x-generic"},
                                  {"Maps", "applications-internet"}};
        for (int i = 0; i < 12; ++i) {
            const QString id = QStringLiteral("tool%1.desktop").arg(i);
            // The key is the same path that goes into the application's URL below. The icon
            // lookups are given that path, so the two must be spelled alike.
            m_iconNames.insert(m_home.dataHome() + "/applications/" + id, names[i][1]);
            m_applications << IndexedApplication(
                names[i][0], id, QUrl::fromLocalFile(m_home.dataHome() + "/applications/" + id));
        }
        // Made after the loop because it is handed the application list here, complete with its
        // twelve entries.
        m_coordinator =
            std::make_unique<SearchCoordinator>(m_settings, m_usage, &m_workflows, nullptr, nullptr, nullptr,
                                                nullptr, m_applications, m_clock.clock());
        CandidateIconProvider::installThemeFallbacks();
        m_icons = std::make_shared<CandidateIconProvider>(
            [this](const QString& path) { return m_iconNames.value(path); });
        // This cache is shared beyond the single test, so the lookup holds its own copy of the
        // names. The provider above belongs to the fixture and can read the member through this.
        UsageItemIconCache::shared().setDesktopEntryIconName(
            [names = m_iconNames](const QString& path) { return names.value(path); });
    }

    // Only numbers 0 to 11 are installed, so a count above twelve would give missing items.
    static QStringList ids(int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i) {
            list << QStringLiteral("app:tool%1.desktop").arg(i);
        }
        return list;
    }
    LauncherDock& dock()
    {
        // One dock is kept until a test resets it. A bar built on the old dock must be gone by
        // then, since it was made from a reference to it.
        if (!m_dock) {
            m_dock = std::make_unique<LauncherDock>(LauncherDock::Services{m_dockStore, m_usage, m_workflows,
                                                                           *m_coordinator, &m_activity,
                                                                           nullptr, m_clock.clock()},
                                                    model());
        }
        return *m_dock;
    }
    std::unique_ptr<LauncherView> launcherView()
    {
        auto view = std::make_unique<LauncherView>(model(), m_settings, m_icons);
        // The bar is given the language when it is made, so the language must be set before this
        // call.
        view->setDockBar(new LauncherDockBar(dock(), m_settings.appLanguage()));
        return view;
    }
    std::unique_ptr<DockSettingsPage> settingsPage()
    {
        // The page gets the site store pointer as it stands now. A test with sites sets m_websites
        // before this call and drops the page before that store goes away.
        auto page =
            std::make_unique<DockSettingsPage>(DockSettingsModel::Inputs{m_settings,
                                                                         m_dockStore,
                                                                         m_usage,
                                                                         &m_activity,
                                                                         m_websites,
                                                                         &m_workflows,
                                                                         m_clock.clock(),
                                                                         [this] { return m_applications; },
                                                                         {}});
        page->resize(760, 640);
        return page;
    }

    QHash<QString, QString> m_iconNames;
    QList<IndexedApplication> m_applications;
    DockStore m_dockStore{m_home.dataFolder()};
    UsageActivityStore m_activity{m_settings, m_home.dataFolder(), m_clock.clock()};
    std::unique_ptr<SearchCoordinator> m_coordinator;
    std::shared_ptr<CandidateIconProvider> m_icons;
    std::unique_ptr<LauncherDock> m_dock;
    // Points to a store that is local to a test, so it is not owned here and must be cleared when
    // that store ends. Null means the page is made without sites.
    WebsiteStore* m_websites = nullptr;
};

// The texts of one row of the dock page's list, whole as its labels hold them.
QStringList dockPageRowTexts(const QListWidget& rows, int row)
{
    QStringList texts;
    // Reads the full text, since a narrow label may draw a shortened one. The row must exist and
    // have a widget, because neither is checked here.
    for (const ElidedLabel* label : rows.itemWidget(rows.item(row))->findChildren<ElidedLabel*>()) {
        texts << label->fullText();
    }
    return texts;
}

TEST_F(DockViewsTest, TheBarShowsTheDockAndCtrlDigitOpensAPlace)
{
    auto view = launcherView();
    // Measured while the dock is still empty, as the base for the height comparison below.
    const QSize withoutDock = view->panelSize();
    EXPECT_FALSE(view->dockBar()->hasItems());

    // The view already exists, so this also checks that a change in the store reaches a bar that
    // is on the panel.
    m_dockStore.apply(DockMode::manual, 5, ids(12));
    QCoreApplication::processEvents();
    EXPECT_GT(view->panelSize().height(), withoutDock.height()) << "the panel makes room for the bar";
    const QList<LauncherDockButton*> buttons = view->dockBar()->buttons();
    ASSERT_EQ(buttons.size(), 12);
    EXPECT_EQ(buttons[0]->toolTip(), "Terminal（⌘1）");
    EXPECT_EQ(buttons[0]->objectName(), "launcher-dock-0");
    EXPECT_EQ(buttons[8]->shortcutText(), "⌘9");
    // From the tenth place on the shortcut text is a single space, not an empty string, and the
    // tooltip is the title alone.
    EXPECT_EQ(buttons[9]->shortcutText(), " ");
    EXPECT_EQ(buttons[9]->toolTip(), "Clock");
    // A button that takes no focus leaves the keyboard with the search field when it is clicked.
    EXPECT_EQ(buttons[0]->focusPolicy(), Qt::NoFocus);

    // Opening a place is recorded as a use of its item, and the tests take that record as the sign
    // that it was opened.
    buttons[4]->click();
    EXPECT_EQ(m_usage.records().value("app:tool4.desktop").count, 1);

    // Sent to the search field, where the user types. The digit counts from one, so Ctrl+2 opens
    // index 1, app:tool1.desktop.
    QKeyEvent ctrlTwo(QEvent::KeyPress, Qt::Key_2, Qt::ControlModifier, "2");
    QCoreApplication::sendEvent(view->searchField(), &ctrlTwo);
    EXPECT_EQ(m_usage.records().value("app:tool1.desktop").count, 1);

    // Beyond the row, Ctrl+9 is an ordinary key.
    m_dockStore.apply(DockMode::manual, 5, ids(3));
    QCoreApplication::processEvents();
    // app:tool8.desktop held the ninth place in the list of twelve, so a use of it here would mean
    // the key still followed the old list.
    QKeyEvent ctrlNine(QEvent::KeyPress, Qt::Key_9, Qt::ControlModifier, "9");
    QCoreApplication::sendEvent(view->searchField(), &ctrlNine);
    EXPECT_FALSE(ctrlNine.isAccepted() && m_usage.records().contains("app:tool8.desktop"));

    QSignalSpy settings(&model(), &LauncherModel::settingsRequested);
    view->footerControls()->settingsButton()->click();
    EXPECT_EQ(settings.count(), 1);
}

// Twenty items are wider than the panel: a mouse wheel turning up and down brings the last ones in.
TEST_F(DockViewsTest, AWheelTurnMovesAFullRowSideways)
{
    // The twelve installed applications and eight commands.
    QStringList items = ids(12);
    // Eight commands and the twelve applications make twenty items, the most the dock holds.
    for (int i = 0; i < 8; ++i) {
        const QString id = QStringLiteral("command%1").arg(i);
        ASSERT_EQ(m_workflows.add(makeCommand(id, id, {{WorkflowStep::Kind::saveAppleNote, "{input}"}})),
                  std::nullopt);
        items << QStringLiteral("workflow:") + id;
    }
    m_dockStore.apply(DockMode::manual, 5, items);
    for (AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        // The previous round's view has already been destroyed at the end of the loop body, so the
        // dock it was built on can be dropped and made again for this language.
        m_dock.reset();
        auto view = launcherView();
        // The scroll range depends on the laid-out width, so the view is shown and events are
        // processed before the range is read.
        view->show();
        QCoreApplication::processEvents();
        LauncherDockBar* bar = view->dockBar();
        ASSERT_EQ(bar->buttons().size(), 20);
        QScrollBar* along = bar->horizontalScrollBar();
        ASSERT_GT(along->maximum(), 0) << "the row is wider than the panel";
        // One step is one wheel notch, 120 in Qt's units. The sign is turned round so that
        // positive steps move towards the end: turn(1) sends -120 and turn(-100) sends +12000. The
        // event goes to the viewport, where a scroll area receives its wheel events.
        const auto turn = [bar](int steps) {
            const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
            QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(bar->viewport(), &wheel);
        };
        turn(1);
        EXPECT_GT(along->value(), 0);
        // Far more notches than the row needs, so the value has to stop at the maximum.
        turn(100);
        EXPECT_EQ(along->value(), along->maximum());
        const LauncherDockButton* last = bar->buttons().last();
        // The button's rectangle is moved into the viewport's coordinates. Reaching the maximum
        // alone would not prove that the last button is uncovered.
        const QRect shown = QRect(last->mapTo(bar->viewport(), QPoint()), last->size());
        EXPECT_TRUE(bar->viewport()->rect().contains(shown)) << "the last item is shown whole";
        saveScreenshot(*view, "dock-bar-turned-to-the-end-" + language.rawValue());
        turn(-100);
        EXPECT_EQ(along->value(), 0);
    }
}

TEST_F(DockViewsTest, PickingThreeItemsAndSavingPutsThemInTheLauncherInOrder)
{
    auto page = settingsPage();
    // Made before the save, so the titles at the end show an existing dock following the store,
    // not one that read the list when it was made.
    dock();
    DockItemPickerSheet* picker = page->openPicker();
    ASSERT_TRUE(picker);
    // Chosen in neither index nor title order, so the expected lists can only come from the order
    // of choosing.
    for (const char* id : {"app:tool2.desktop", "app:tool0.desktop", "app:tool5.desktop"}) {
        picker->toggle(id);
    }
    picker->setQuery("zzz"); // hidden by the filter, still chosen
    EXPECT_TRUE(picker->shownIDs().isEmpty());
    // The button in the sheet only adds to the page's draft. The page's own save button, pressed
    // further down, is what writes to the store.
    picker->saveBar()->saveButton()->click();
    EXPECT_EQ(page->model().draftItems(),
              QStringList({"app:tool2.desktop", "app:tool0.desktop", "app:tool5.desktop"}));
    // Only the list has them so far: the line says so, not that the dock has them.
    EXPECT_EQ(page->model().status()->text,
              "3件をリストに追加しました（未保存）。「保存」でドックに反映します。");
    QCoreApplication::processEvents(); // the page draws on the next pass
    EXPECT_TRUE(page->saveBar()->saveButton()->isEnabled());
    page->saveBar()->saveButton()->click();
    QCoreApplication::processEvents();
    // After the save the draft equals the stored list, so there is nothing more to save.
    EXPECT_FALSE(page->saveBar()->saveButton()->isEnabled());
    QStringList titles;
    for (const UsageItemInfo& item : dock().dockItems()) {
        titles << item.title;
    }
    EXPECT_EQ(titles, QStringList({"Calculator", "Terminal", "Mail"}));
}

TEST_F(DockViewsTest, AFreshPageOffersOnlyWhatCanBeDone)
{
    auto page = settingsPage();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->modeButton(DockMode::manual)->isChecked());
    EXPECT_EQ(page->counterLabel()->text(), "0 / 20");
    EXPECT_FALSE(page->saveBar()->saveButton()->isEnabled());
    EXPECT_FALSE(page->removeAllButton()->isEnabled());
    // The revert button is hidden when there is nothing to revert, while the other buttons stay in
    // view but disabled.
    EXPECT_TRUE(page->revertButton()->isHidden());
    EXPECT_FALSE(page->addTopButton()->isEnabled()) << "no usage to take from";
}

TEST_F(DockViewsTest, ThePickerIsUsedFromTheKeyboard)
{
    auto page = settingsPage();
    page->model().addToDraft({"app:tool2.desktop"}); // Calculator, the first row: already in
    DockItemPickerSheet* picker = page->openPicker();
    ASSERT_TRUE(picker);
    // A widget has keyboard focus only in the active window, so the focus checks below need the
    // sheet to be active.
    QApplication::setActiveWindow(picker);
    QCoreApplication::processEvents();
    QListView* list = picker->list();
    ASSERT_TRUE(picker->searchField()->hasFocus());
    // The row's item id is kept under this role. The displayed text is the title, which would not
    // tie the row to an application.
    const auto currentID = [list] { return list->currentIndex().data(Qt::UserRole + 1).toString(); };

    // ↓ enters the list on the first row that can be chosen, passing the one already in.
    QTest::keyClick(picker->searchField(), Qt::Key_Down);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(currentID(), "app:tool9.desktop"); // Clock
    // The ring's colour depends on the light or dark scheme, so it is taken from the list's own
    // palette.
    const QColor ring = QuorlinVisualTheme::focusRing(ColorSchemes::fromPalette(list->palette()));
    EXPECT_GT(pixelsNear(list->viewport()->grab().toImage(), ring), 40) << "the current row is drawn";
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(currentID(), "app:tool3.desktop"); // Files
    saveScreenshot(*picker, "dock-picker-keyboard-ja");
    QTest::keyClick(list, Qt::Key_Space); // Space chooses the row
    // The current row goes back from Files to Clock. Three presses of Space there leave it chosen,
    // after Files, so the selection lists app:tool3.desktop first although Clock stands higher.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Space); // and again: chosen no more
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(picker->selection(), QStringList({"app:tool3.desktop", "app:tool9.desktop"}));
    EXPECT_TRUE(picker->isVisible());

    // ↑ from the first choosable row goes back to the search, and ↓ into the list again.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_TRUE(picker->searchField()->hasFocus());
    // The ring is drawn only while the list has the focus; once the search field has it, no pixel
    // of that colour is left.
    EXPECT_EQ(pixelsNear(list->viewport()->grab().toImage(), ring), 0);
    QTest::keyClick(picker->searchField(), Qt::Key_Down);
    ASSERT_TRUE(list->hasFocus());

    // Return in the list presses "追加", as everywhere in the sheet: the rows chosen are added and
    // the sheet closes; the current row is not chosen or dropped by it.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible());
    // The item already in the draft stays first, and the new ones follow in the order they were
    // chosen.
    EXPECT_EQ(page->model().draftItems(),
              QStringList({"app:tool2.desktop", "app:tool3.desktop", "app:tool9.desktop"}));
    EXPECT_EQ(page->model().status()->text,
              "2件をリストに追加しました（未保存）。「保存」でドックに反映します。");

    // So does the search field's Return, and the keypad's Enter in the list.
    for (const bool fromList : {false, true}) {
        picker = page->openPicker();
        QApplication::setActiveWindow(picker);
        QCoreApplication::processEvents();
        // In the second round this item is already in the draft from the first, and the final list
        // still holds it just once.
        picker->toggle("app:tool5.desktop");
        QWidget* target = picker->searchField();
        if (fromList) {
            picker->toggle("app:tool6.desktop");
            QTest::keyClick(picker->searchField(), Qt::Key_Down);
            target = picker->list();
        }
        // Qt reports the keypad's Enter as a key of its own, with the keypad modifier, so handling
        // Return alone would miss it.
        QTest::keyClick(target, fromList ? Qt::Key_Enter : Qt::Key_Return,
                        fromList ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_FALSE(picker->isVisible()) << fromList;
    }
    // Skips the three items added earlier in the test and leaves what the two rounds added.
    EXPECT_EQ(page->model().draftItems().mid(3), QStringList({"app:tool5.desktop", "app:tool6.desktop"}));
}

TEST_F(DockViewsTest, LeavingThePageWithUnsavedChangesAsksToSaveDiscardOrStay)
{
    // The object name of the button to press, whether the caller's action should then run, and
    // what the store should hold afterwards.
    struct Case {
        const char* button;
        bool leaves;
        QStringList stored;
    };
    const Case cases[] = {{"dock-leave-cancel", false, {}},
                          {"dock-leave-discard", true, {}},
                          {"dock-leave-save", true, {"app:tool4.desktop"}}};
    for (const Case& c : cases) {
        // Every case starts from an empty stored list, so an item found there later was put there
        // by this case's answer.
        m_dockStore.apply(DockMode::manual, 5, {});
        auto page = settingsPage();
        page->show();
        bool leaves = false;
        // With a clean draft the action runs within the call itself. The flag is cleared again
        // before the second call, or this first run would hide a missing one.
        page->confirmLeave([&leaves] { leaves = true; });
        EXPECT_TRUE(leaves) << "nothing unsaved: nothing to ask";
        page->model().addToDraft({"app:tool4.desktop"});
        QString question;
        QStringList buttons;
        leaves = false;
        page->confirmLeave([&leaves] { leaves = true; });
        // The question is a box of the page's window, open without a loop of its own.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        // With edits pending the call comes back while the question is open, so the action has to
        // wait for an answer.
        EXPECT_FALSE(leaves);
        // The text and the buttons are read before the click, because the answer closes the box.
        question = box->text();
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
        box->findChild<QAbstractButton*>(c.button)->click();
        EXPECT_EQ(leaves, c.leaves) << c.button;
        EXPECT_EQ(question, "ドックの変更を保存しますか？");
        // The order of buttons in a message box differs between platforms, so the names are sorted
        // before they are compared.
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({"キャンセル", "保存", "保存しない"}));
        EXPECT_EQ(m_dockStore.itemIDs(), c.stored) << c.button;
        // Discarding lets the user leave but does not reset the draft, so the model is still dirty
        // after it, as after cancelling. Only saving makes it clean.
        EXPECT_EQ(page->model().isDirty(), !c.leaves || QString(c.button) == "dock-leave-discard")
            << "staying keeps the edits; saving stores them";
    }

    // The question in each language, pictured.
    for (const AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        m_dockStore.apply(DockMode::manual, 5, {});
        auto page = settingsPage();
        page->show();
        page->model().addToDraft({"app:tool4.desktop"});
        QString question;
        bool leaves = false;
        page->confirmLeave([&leaves] { leaves = true; });
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        question = box->text();
        saveScreenshot(*box, "dock-leave-question-" + language.rawValue());
        // Cancelling keeps the page and its edits, so the next picture can show the unsaved item.
        box->findChild<QAbstractButton*>("dock-leave-cancel")->click();
        EXPECT_FALSE(leaves);
        EXPECT_EQ(question, language == AppLanguage::english ? "Save your changes to the Dock?"
                                                             : "ドックの変更を保存しますか？");
        QCoreApplication::processEvents();
        saveScreenshot(*page, "dock-settings-added-unsaved-" + language.rawValue());
    }
}

// The sites are put in the offer on a worker: the sheet shows the rest at once, and the sites join
// it in title order among the applications, the search typed and the rows chosen meanwhile kept.
TEST_F(DockViewsTest, SitesJoinThePickerInTitleOrderKeepingTheSearchAndTheChoices)
{
    // No such file exists yet, so the store starts empty, and the assertion further down confirms
    // that it counts as loaded before the page is made.
    WebsiteStore websites(QDir(m_home.dataFolder()).filePath("websites.json"));
    QStringList siteIDs;
    for (const char* name : {"Calendar site", "Maps site", "Alpha"}) {
        RegisteredWebsite site;
        site.id = QUuid::createUuid();
        site.name = QString::fromUtf8(name);
        // The number of ids gathered so far gives each site an address of its own: 0, 1, then 2.
        site.urlString = QStringLiteral("https://%1.example/").arg(siteIDs.size());
        websites.upsert(site);
        siteIDs << CandidateIdentifier::website(site.id);
    }
    ASSERT_TRUE(websites.isLoaded());
    m_websites = &websites;
    auto page = settingsPage();
    DockItemPickerSheet* picker = page->openPicker();
    // The search and the choice are made before waiting for the sites, so their arrival has
    // something to disturb. All the titles looked up below contain an "a".
    picker->setQuery("a");
    picker->toggle("app:tool2.desktop"); // Calculator
    ASSERT_TRUE(eventually([&] { return picker->shownIDs().contains(siteIDs[0]); }))
        << "the sites were not offered";
    QStringList titles;
    // The titles are read from the list's model in row order, so their positions are those the
    // user sees under the current search.
    for (int i = 0; i < picker->list()->model()->rowCount(); ++i) {
        titles << picker->list()->model()->index(i, 0).data().toString();
    }
    const qsizetype calculator = titles.indexOf("Calculator");
    const qsizetype maps = titles.indexOf("Maps");
    EXPECT_GE(calculator, 0);
    EXPECT_EQ(titles.indexOf("Alpha"), 0) << titles.join("|").toStdString();
    // "Calculator" sorts just before "Calendar site", and applications without an "a", such as
    // Clock, are filtered out, so the two are neighbours.
    EXPECT_EQ(titles.indexOf("Calendar site"), calculator + 1) << titles.join("|").toStdString();
    EXPECT_EQ(titles.indexOf("Maps site"), maps + 1) << titles.join("|").toStdString();
    EXPECT_EQ(picker->searchField()->text(), "a");
    EXPECT_EQ(picker->selection(), QStringList({"app:tool2.desktop"}));
    picker->close();
    // The page was given a pointer to the local site store, so it goes first, and the fixture's
    // pointer is cleared before the store leaves scope.
    page.reset();
    m_websites = nullptr;
}

// The page and its picker opened while a long list of sites is still read at start: the docked site
// says it is coming (not gone), and once the sites are in it is named and the picker offers them.
TEST_F(DockViewsTest, SitesStillReadAreComingThenNamedAndOffered)
{
    const QString path = QDir(m_home.dataFolder()).filePath("websites.json");
    const QString id = SitesReadLater::storeOneSite(path);
    m_dockStore.apply(DockMode::manual, 5, {"app:tool0.desktop", id});
    const SitesReadLater later;
    for (AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        // A new store for each language reads the file again; the previous round's store already
        // had its sites.
        WebsiteStore websites(path);
        m_websites = &websites;
        auto page = settingsPage();
        page->show();
        // Guards the checks that follow: they only mean something while the sites are not in yet.
        ASSERT_FALSE(websites.isLoaded()) << "the page waited for the sites";
        const QListWidget& rows = *page->manualList();
        // Goes through the row widgets at each call, so the same function shows the texts before
        // and after the sites arrive.
        const auto titles = [&rows] {
            QStringList texts;
            for (int i = 0; i < rows.count(); ++i) {
                texts << dockPageRowTexts(rows, i);
            }
            return texts.join("|");
        };
        EXPECT_TRUE(titles().contains(language.text(UiText::viewWebsitesLoading))) << titles().toStdString();
        // A site on its way must not set off the notice about missing items.
        EXPECT_FALSE(page->missingNoticeLabel()->isVisibleTo(page.get()));
        saveScreenshot(*page, "dock-settings-sites-coming-" + language.rawValue());
        DockItemPickerSheet* picker = page->openPicker();
        EXPECT_FALSE(picker->shownIDs().contains(id));
        // Waits for both conditions, because the store being loaded does not yet mean that the
        // open sheet has been given the sites.
        ASSERT_TRUE(eventually([&] { return websites.isLoaded() && picker->shownIDs().contains(id); }))
            << "the picker was not given the sites";
        EXPECT_TRUE(titles().contains("Mine")) << titles().toStdString();
        picker->close();
        // The list reference and the page both end here, ahead of the store declared in this
        // round.
        page.reset();
        m_websites = nullptr;
    }
}

// A site list saved over one that could not be read lacks the user's own sites while their list
// lies kept aside beside the file: a docked site of that list is not called gone (it may come back
// with the list), and "Remove All" stays for whoever wants it. An uninstalled application is still
// called missing.
TEST_F(DockViewsTest, SitesTheListLacksWhileTheUsersListIsKeptAsideAreNotCalledGone)
{
    const QString path = QDir(m_home.dataFolder()).filePath("websites.json");
    const QString id = SitesReadLater::storeOneSiteThenKeepItsListAside(path);
    // Makes sure the situation under test is really there: exactly one list kept aside, next to
    // the one in use.
    ASSERT_EQ(QDir(m_home.dataFolder()).entryList({"websites.json.unreadable-*"}, QDir::Files).size(), 1);
    // One row of each kind: installed, a site whose list is kept aside, and uninstalled. The row
    // numbers below follow this order.
    m_dockStore.apply(DockMode::manual, 5, {"app:tool0.desktop", id, "app:uninstalled.desktop"});
    for (AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        WebsiteStore websites(path);
        m_websites = &websites;
        auto page = settingsPage();
        page->show();
        QCoreApplication::processEvents();
        const QListWidget& rows = *page->manualList();
        ASSERT_EQ(rows.count(), 3);
        const auto labels = [&rows](int row) { return dockPageRowTexts(rows, row); };
        EXPECT_EQ(labels(1), (QStringList{dockText(DockText::keptAsideTitle, language),
                                          dockText(DockText::keptAsideCaption, language)}));
        EXPECT_EQ(labels(2), (QStringList{dockText(DockText::notFound, language),
                                          dockText(DockText::missingCaption, language)}));
        // The notice has a line for each kind, each counting one item, so the two are not added
        // together as 2.
        EXPECT_EQ(page->missingNoticeLabel()->text(),
                  dockText(DockText::missingNotice, language, {"1"}) + "\n" +
                      dockText(DockText::keptAsideNotice, language, {"1"}));
        // Only the uninstalled application counts as missing, although two of the three rows have
        // no item to show.
        EXPECT_EQ(page->model().missingCount(), 1);
        EXPECT_TRUE(page->removeAllButton()->isVisible() && page->removeAllButton()->isEnabled());
        saveScreenshot(*page, "dock-settings-kept-aside-" + language.rawValue());
        page.reset();
        m_websites = nullptr;
    }
}

TEST_F(DockViewsTest, PicturesOfTheBarAndTheSettingsPage)
{
    // Commands whose one destination is a note, a reminder, an event or a Notion page show that
    // destination's symbol.
    const struct {
        const char* id;
        const char* name;
        WorkflowStep::Kind kind;
    } commands[] = {{"memo", "Memo", WorkflowStep::Kind::saveAppleNote},
                    {"remind", "Remind", WorkflowStep::Kind::createReminder},
                    {"meet", "Meet", WorkflowStep::Kind::createCalendarEvent},
                    {"page", "Page", WorkflowStep::Kind::saveToNotion}};
    QStringList commandIDs;
    for (const auto& command : commands) {
        // Each command gets a single step of the kind in the table, so it has exactly one
        // destination. An empty result means it was accepted.
        ASSERT_EQ(m_workflows.add(makeCommand(command.id, command.name, {{command.kind, "{input}"}})),
                  std::nullopt);
        commandIDs << QStringLiteral("workflow:") + command.id;
    }
    // Twelve applications, one uninstalled item and four commands make 17, within the limit of 20.
    // The uninstalled one calls up the missing notice checked below.
    m_dockStore.apply(DockMode::manual, 5, ids(12) << "app:uninstalled.desktop" << commandIDs);
    for (int i = 0; i < 6; ++i) {
        // The inner loop runs i + 1 times, so app:tool0.desktop gets one use and app:tool5.desktop
        // six. The usage ranking is therefore the reverse of the stored order, and the automatic
        // picture differs from the manual one.
        for (int use = 0; use <= i; ++use) {
            m_usage.record(QStringLiteral("app:tool%1.desktop").arg(i), QString(), m_clock.now());
        }
    }
    for (AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        const QString suffix = language == AppLanguage::english ? "en" : "ja";
        m_dock.reset();
        auto view = launcherView();
        view->show();
        QCoreApplication::processEvents();
        saveScreenshot(*view, "dock-launcher-" + suffix);

        auto page = settingsPage();
        page->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(page->missingNoticeLabel()->isVisibleTo(page.get()));
        saveScreenshot(*page, "dock-settings-manual-" + suffix);
        // The row of the uninstalled item, further down the list.
        page->manualList()->scrollToBottom();
        QCoreApplication::processEvents();
        saveScreenshot(*page, "dock-settings-manual-missing-" + suffix);
        page->model().setMode(DockMode::automatic);
        QCoreApplication::processEvents(); // the page draws,
        QCoreApplication::processEvents(); // then lays out again
        saveScreenshot(*page, "dock-settings-automatic-" + suffix);
        // The picker adds to the manual list, so the page goes back to that mode before the sheet
        // is opened.
        page->model().setMode(DockMode::manual);
        DockItemPickerSheet* picker = page->openPicker();
        picker->toggle("app:tool7.desktop");
        QCoreApplication::processEvents();
        saveScreenshot(*picker, "dock-picker-" + suffix);
        picker->close();
    }
}

} // namespace

namespace {

TEST(BulkDockPinBarTest, ButtonsFollowTheSelection)
{
    BulkDockPinBar bar(AppLanguage::japanese, true, false);
    // With nothing selected both buttons are disabled and the count is hidden, so the bar does not
    // announce a zero.
    EXPECT_FALSE(bar.pinButton()->isEnabled());
    EXPECT_FALSE(bar.saveButton()->isEnabled());
    EXPECT_TRUE(bar.countLabel()->isHidden());
    bar.setSelectedCount(3);
    EXPECT_TRUE(bar.pinButton()->isEnabled());
    EXPECT_TRUE(bar.saveButton()->isEnabled());
    EXPECT_EQ(bar.countLabel()->text(), "3件を選択中");
    // Blocks pinning alone: the three rows are still selected, so adding to the dock stays
    // possible.
    bar.setPinDisabled(true);
    EXPECT_FALSE(bar.pinButton()->isEnabled());
    EXPECT_TRUE(bar.saveButton()->isEnabled());

    // The bar only announces the request and leaves the adding to whoever listens; one click has
    // to give one signal.
    QSignalSpy adds(&bar, &BulkDockPinBar::addToDockRequested);
    bar.saveButton()->click();
    EXPECT_EQ(adds.count(), 1);

    BulkSelectionCheckbox check("Editor", AppLanguage::japanese);
    EXPECT_EQ(check.toolTip(), "まとめて操作するために選ぶ");
    // The tooltip names what the next click would do, so it changes to taking the choice away,
    // while the accessible description tells the present state.
    check.setSelected(true);
    EXPECT_EQ(check.toolTip(), "選択を外す");
    EXPECT_EQ(check.accessibleDescription(), "選択中");
}

} // namespace
