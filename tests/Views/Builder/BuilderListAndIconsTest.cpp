#include "Core/Builder/WorkflowBuilderFormatting.h"
#include "Core/Workflow/WorkflowShortcutCatalog.h"
#include "Models/AppSettings.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowBuilderSessionStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Services/WorkflowStore.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TemporaryHome.h"
#include "Support/TestPalettes.h"
#include "Support/ViewTestHelpers.h"
#include "Support/X11Desktop.h"
#include "Support/XcbInnerTestRun.h"
#include "Support/XvfbSession.h"
#include "Views/Builder/BuilderInsertionPoint.h"
#include "Views/Builder/BuilderStepCard.h"
#include "Views/Builder/InspectorPane.h"
#include "Views/Builder/WorkflowActionIcon.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Builder/WorkflowCanvasPane.h"
#include "Views/Builder/WorkflowDestinationIcon.h"
#include "Views/Builder/WorkflowListDelegate.h"
#include "Views/Builder/WorkflowListModel.h"
#include "Views/Builder/WorkflowListPane.h"
#include "Views/Shared/EmptyContentView.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <tuple>

namespace {

using Kind = WorkflowStep::Kind;
using Summary = WorkflowDestinationSummary;

// A temporary home: commands may only open desktop entries in its applications folder.
class BuilderListAndIconsTest : public TemporaryHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_store = std::make_unique<WorkflowStore>(m_folder.path());
        m_usage = std::make_unique<UsageStore>(m_folder.path());
        m_websites = std::make_unique<WebsiteStore>(m_folder.filePath("websites.json"), QString(), QString());
        m_library = std::make_unique<WorkflowShortcutLibraryStore>(m_folder.path());
        // A desktop entry that exists, with the icon the launcher would show for it.
        m_application = m_home.writeFile(".local/share/applications/editor.desktop",
                                         "[Desktop Entry]\nType=Application\nName=Editor\nExec=true\n");
        m_settings = std::make_unique<AppSettings>(m_defaults);
        m_search = std::make_unique<SearchCoordinator>(*m_settings, *m_usage, m_store.get(), nullptr, nullptr,
                                                       nullptr, nullptr);
    }

    void add(const QString& id, const QString& name, QList<WorkflowStep> steps)
    {
        WorkflowDefinition workflow;
        workflow.id = id;
        workflow.name = name;
        workflow.steps = std::move(steps);
        ASSERT_EQ(m_store->add(workflow), std::nullopt);
    }

    QIcon applicationIcon(const QString& path) const
    {
        if (path != m_application) {
            return {};
        }
        QPixmap picture(32, 32);
        picture.fill(Qt::darkGreen);
        return QIcon(picture);
    }

    std::unique_ptr<WorkflowBuilderView> view(AppLanguage language = AppLanguage::japanese)
    {
        WorkflowBuilderView::Services services(*m_store);
        services.usage = m_usage.get();
        services.websites = m_websites.get();
        services.shortcutLibrary = m_library.get();
        services.applications = m_search.get();
        services.defaults = &m_defaults;
        services.language = language;
        services.applicationIcon = [this](const QString& path) { return applicationIcon(path); };
        auto builder = std::make_unique<WorkflowBuilderView>(std::move(services));
        builder->resize(1100, 700);
        builder->show();
        settle();
        return builder;
    }

    // A library service for wiki.example whose picture is the file at `iconPath`.
    void addLibraryService(const std::optional<QString>& iconPath)
    {
        CustomShortcutProfile wiki = CustomShortcutProfile::make("Wiki");
        wiki.id = "user.shortcut.wiki";
        wiki.webHosts = {"wiki.example"};
        wiki.shortcuts.first().title = "Search";
        wiki.shortcuts.first().shortcut = "command+k";
        wiki.customIconPath = iconPath;
        ASSERT_EQ(m_library->upsert(wiki), std::nullopt);
    }

    QTemporaryDir m_folder;
    FakeUserDefaults m_defaults;
    QString m_application;
    std::unique_ptr<WorkflowStore> m_store;
    std::unique_ptr<UsageStore> m_usage;
    std::unique_ptr<WebsiteStore> m_websites;
    std::unique_ptr<WorkflowShortcutLibraryStore> m_library;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<SearchCoordinator> m_search;
};

// Each destination group header's texts, joined by spaces.
QStringList groupHeaders(WorkflowListPane& list)
{
    QStringList headers;
    for (const WorkflowListModel::Row& row : list.listModel()->rows()) {
        if (row.header) {
            headers.append(row.name + ' ' + row.countText);
        }
    }
    return headers;
}

TEST_F(BuilderListAndIconsTest, RenamingSortsAtOnceKeepsTheFieldAndSavesWhenItEnds)
{
    add("user.b", "Bravo", {{Kind::copyText, "1"}});
    add("user.c", "Charlie", {{Kind::copyText, "2"}});
    add("user.d", "Delta", {{Kind::copyText, "3"}});
    auto builder = view();
    WorkflowListPane& list = builder->listPane();
    list.setSortMode(WorkflowListSortMode::name);
    ASSERT_EQ(list.shownIDs(), QStringList({"user.b", "user.c", "user.d"}));

    // Renaming a command that is not open opens it first; the field gets the focus a turn later.
    list.beginRenaming("user.d");
    EXPECT_EQ(builder->session().draft()->id, "user.d");
    QLineEdit* field = list.renameField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Delta");
    EXPECT_NE(builder->focusWidget(), field);
    settle();
    EXPECT_EQ(builder->focusWidget(), field);

    // Each key re-sorts the list from the unsaved name, in the same field.
    field->selectAll();
    QTest::keyClicks(field, " Alpha ");
    settle();
    EXPECT_EQ(list.renameField(), field);
    EXPECT_EQ(builder->focusWidget(), field);
    EXPECT_EQ(field->text(), " Alpha ");
    EXPECT_EQ(builder->session().draft()->name, " Alpha ");
    EXPECT_EQ(list.shownIDs(), QStringList({"user.d", "user.b", "user.c"}));
    EXPECT_EQ(builder->session().storedWorkflow("user.d")->name, "Delta");

    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(list.renameField(), nullptr);
    EXPECT_EQ(builder->session().storedWorkflow("user.d")->name, "Alpha");
    EXPECT_FALSE(builder->session().statusMessage().isEmpty());
}

// The rows are drawn, not built of widgets; their buttons answer clicks without choosing the row,
// and only the row being renamed holds a widget (its field).
TEST_F(BuilderListAndIconsTest, RowButtonsActWithoutChoosingTheRowAndOnlyARenamedRowHoldsAField)
{
    add("user.a", "Alpha", {{Kind::copyText, "1"}});
    add("user.b", "Bravo", {{Kind::copyText, "2"}});
    add("user.c", "Charlie", {{Kind::copyText, "3"}});
    WorkflowBuilderSession session(*m_store, {});
    QStringList asked;
    WorkflowListPane::Services services;
    services.usage = m_usage.get();
    services.defaults = &m_defaults;
    services.confirm = [&asked](const QString& title, const QString&, const QString&, const auto& confirmed) {
        asked << title;
        confirmed();
    };
    WorkflowListPane list(session, services);
    list.resize(300, 600);
    list.show();
    QListView* view = list.list();
    session.selectWorkflow("user.a");
    settle();
    ASSERT_EQ(list.shownIDs(), QStringList({"user.a", "user.b", "user.c"}));
    EXPECT_TRUE(view->viewport()->findChildren<QWidget*>().isEmpty()) << "no widget per row";
    auto* delegate = qobject_cast<WorkflowListDelegate*>(view->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const auto partsOf = [&](int row) {
        const QModelIndex index = list.listModel()->index(row);
        return delegate->parts(view->visualRect(index), index, view->font());
    };

    // The bin of the second row asks, then deletes it; the first command stays the one shown.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, partsOf(1).trash.center());
    settle();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(list.shownIDs(), QStringList({"user.a", "user.c"}));
    ASSERT_TRUE(session.draft().has_value());
    EXPECT_EQ(session.draft()->id, "user.a");

    // Organising: the tick box ticks without choosing, Space ticks the current row.
    list.setOrganizing(true);
    settle();
    EXPECT_TRUE(partsOf(1).trash.isNull());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, partsOf(1).tick.center());
    settle();
    EXPECT_TRUE(list.listModel()->index(1).data(WorkflowListModel::tickedRole).toBool());
    ASSERT_TRUE(session.draft().has_value());
    EXPECT_EQ(session.draft()->id, "user.a");
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Space);
    settle();
    EXPECT_TRUE(list.listModel()->index(0).data(WorkflowListModel::tickedRole).toBool());
    list.setOrganizing(false);
    settle();

    // A click on the name chooses the command; a double click renames it in place.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, partsOf(1).name.center());
    settle();
    ASSERT_TRUE(session.draft().has_value());
    EXPECT_EQ(session.draft()->id, "user.c");
    // A double click: the press and release, then the second press and its release.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, partsOf(1).name.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, partsOf(1).name.center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, partsOf(1).name.center());
    settle();
    ASSERT_NE(list.renameField(), nullptr);
    EXPECT_EQ(list.renameField()->text(), "Charlie");
    EXPECT_EQ(view->indexWidget(list.listModel()->index(1)), list.renameField()->parentWidget());
    EXPECT_EQ(view->indexWidget(list.listModel()->index(0)), nullptr);
}

// On a page too narrow for the three panes side by side (the smallest screen) the list narrows, its
// footer's buttons show their symbols with their texts as tips, and the inspector goes under the
// canvas; a name cut short with … shows whole in its tip. A wide page has them as before.
TEST_F(BuilderListAndIconsTest, ANarrowPageNarrowsTheListAndPutsTheInspectorUnderTheCanvas)
{
    add("user.long", "A command with a rather long name that a narrow list cuts short",
        {{Kind::copyText, "1"}});
    auto builder = view(AppLanguage::english);
    builder->resize(530, 700);
    settle();
    WorkflowListPane& list = builder->listPane();
    EXPECT_LT(list.width(), WorkflowListPane::paneWidth);
    EXPECT_LE(list.width() + builder->canvasPane().width(), builder->width());
    const QRect canvas(builder->canvasPane().mapTo(builder.get(), QPoint()), builder->canvasPane().size());
    const QRect inspector(builder->inspectorPane().mapTo(builder.get(), QPoint()),
                          builder->inspectorPane().size());
    EXPECT_GE(inspector.top(), canvas.bottom());
    EXPECT_LE(inspector.right(), builder->width());
    EXPECT_TRUE(list.addButton()->text().isEmpty());
    EXPECT_EQ(list.addButton()->toolTip(), "Add");
    QStringList tips;
    for (const QToolButton* button : list.findChildren<QToolButton*>()) {
        if (button->isVisible() && button->toolButtonStyle() == Qt::ToolButtonIconOnly) {
            tips << button->toolTip();
        }
    }
    EXPECT_TRUE(tips.contains("Organize")) << tips.join(", ").toStdString();
    EXPECT_EQ(list.searchField()->toolTip(), list.searchField()->placeholderText());

    QListView* rows = list.list();
    const QModelIndex index = list.listModel()->index(list.shownIDs().indexOf("user.long"));
    auto* delegate = qobject_cast<WorkflowListDelegate*>(rows->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QRect name = delegate->parts(rows->visualRect(index), index, rows->font()).name;
    QHelpEvent help(QEvent::ToolTip, name.center(), rows->viewport()->mapToGlobal(name.center()));
    QStyleOptionViewItem option;
    option.initFrom(rows);
    option.rect = rows->visualRect(index);
    delegate->helpEvent(&help, rows, option, index);
    EXPECT_EQ(QToolTip::text(), "A command with a rather long name that a narrow list cuts short");
    QToolTip::hideText();

    builder->resize(1100, 700);
    settle();
    EXPECT_EQ(list.width(), WorkflowListPane::paneWidth);
    EXPECT_EQ(list.addButton()->text(), "Add");
    EXPECT_EQ(builder->inspectorPane().mapTo(builder.get(), QPoint()).y(),
              builder->canvasPane().mapTo(builder.get(), QPoint()).y());
}

TEST_F(BuilderListAndIconsTest, UnsavedDraftsOfOtherCommandsAreListedSearchedAndRenamedFromTheCache)
{
    add("user.b", "Bravo", {{Kind::copyText, "1"}});
    add("user.c", "Charlie", {{Kind::copyText, "2"}});
    auto builder = view();
    WorkflowBuilderSession& session = builder->session();
    session.selectWorkflow("user.b");
    // No steps: the draft cannot be stored and waits among the unsaved drafts.
    session.setName("user.b", "Zulu");
    session.removeStep(session.draft()->steps.first().id);
    session.selectWorkflow("user.c");
    ASSERT_TRUE(session.cachedDrafts().contains("user.b"));

    WorkflowListPane& list = builder->listPane();
    list.searchField()->setText("zulu");
    EXPECT_EQ(list.shownIDs(), QStringList({"user.b"}));
    list.searchField()->clear();
    list.setSortMode(WorkflowListSortMode::name);
    EXPECT_EQ(list.shownIDs(), QStringList({"user.c", "user.b"}));

    list.beginRenaming("user.b");
    ASSERT_NE(list.renameField(), nullptr);
    EXPECT_EQ(list.renameField()->text(), "Zulu");
    EXPECT_TRUE(session.draft()->steps.isEmpty());
}

TEST_F(BuilderListAndIconsTest, TheStoredOrderGroupsAndDraggingFollowTheModeAndTheSearch)
{
    add("user.a", "Alpha", {{Kind::copyText, "1"}});
    add("user.b", "Bravo", {{Kind::openURL, "https://b.example/"}});
    add("user.c", "Charlie", {{Kind::copyText, "2"}});
    m_defaults.setObject(WorkflowListPane::sortModeKey, QStringLiteral("colour"));
    auto builder = view();
    WorkflowListPane& list = builder->listPane();
    auto* sortButton = list.findChild<QToolButton*>("sortMenu");
    ASSERT_NE(sortButton, nullptr);

    // An unknown stored order reads as manual, and dragging works while the search is blank.
    EXPECT_EQ(list.sortMode(), WorkflowListSortMode::manual);
    EXPECT_EQ(sortButton->toolTip(), "表示順：手動順");
    list.searchField()->setText("  \n");
    EXPECT_TRUE(list.reorderingEnabled());
    EXPECT_TRUE(list.dragEnters("user.c", "user.a"));
    EXPECT_EQ(list.shownIDs(), QStringList({"user.c", "user.a", "user.b"}));
    list.searchField()->setText("a");
    EXPECT_FALSE(list.reorderingEnabled());
    EXPECT_FALSE(list.dragEnters("user.a", "user.c"));
    list.searchField()->clear();

    list.setSortMode(WorkflowListSortMode::destination);
    EXPECT_EQ(m_defaults.object(WorkflowListPane::sortModeKey).toString(), "destination");
    EXPECT_EQ(sortButton->toolTip(), "表示順：アプリ・サービス別");
    EXPECT_FALSE(list.reorderingEnabled());
    EXPECT_EQ(list.shownIDs(), QStringList({"user.b", "user.a", "user.c"}));
    // One header per group, with how many commands it holds.
    EXPECT_EQ(groupHeaders(list), QStringList({"b.example 1", "その他 2"}));
}

// A card dragged down the list takes the place of each card the pointer comes onto, at once, and
// the order file follows each step; that card is outlined until the pointer leaves it. Coming
// back onto the dragged card, or staying on the same card, moves nothing.
TEST_F(BuilderListAndIconsTest, DraggingACardReordersTheListAsThePointerComesOntoEachCard)
{
    for (const char* id : {"user.a", "user.b", "user.c", "user.d"}) {
        add(id, QString(id).toUpper(), {{Kind::copyText, "1"}});
    }
    auto builder = view();
    WorkflowListPane& list = builder->listPane();
    const auto stored = [this] {
        WorkflowStore reread(m_folder.path());
        QStringList ids;
        for (const WorkflowDefinition& workflow : reread.workflows()) {
            ids << workflow.id;
        }
        return ids;
    };
    const auto outlined = [&list] {
        QStringList ids;
        for (int row = 0; row < list.listModel()->rowCount(); ++row) {
            const QModelIndex index = list.listModel()->index(row);
            if (index.data(WorkflowListModel::dropTargetRole).toBool()) {
                ids << index.data(WorkflowListModel::idRole).toString();
            }
        }
        return ids;
    };

    EXPECT_TRUE(list.dragEnters("user.a", "user.b"));
    EXPECT_EQ(list.shownIDs(), QStringList({"user.b", "user.a", "user.c", "user.d"}));
    EXPECT_EQ(stored(), list.shownIDs());
    EXPECT_EQ(outlined(), QStringList({"user.b"}));
    saveScreenshot(list, "builder-list-drag-outline");
    EXPECT_FALSE(list.dragEnters("user.a", "user.b")) << "still on the same card";
    EXPECT_EQ(list.shownIDs(), QStringList({"user.b", "user.a", "user.c", "user.d"}));
    EXPECT_FALSE(list.dragEnters("user.a", "user.a"));
    EXPECT_TRUE(outlined().isEmpty());
    EXPECT_TRUE(list.dragEnters("user.a", "user.c"));
    EXPECT_TRUE(list.dragEnters("user.a", "user.d"));
    EXPECT_EQ(list.shownIDs(), QStringList({"user.b", "user.c", "user.d", "user.a"}));
    EXPECT_EQ(stored(), list.shownIDs());
    EXPECT_EQ(builder->session().draft()->id, "user.a");
    list.dragLeaves();
    EXPECT_TRUE(outlined().isEmpty());
    // Back up again: moving up lands just before the card entered.
    EXPECT_TRUE(list.dragEnters("user.a", "user.b"));
    EXPECT_EQ(list.shownIDs(), QStringList({"user.a", "user.b", "user.c", "user.d"}));
}

// The middle of a command's name on its card, in the list's viewport.
QPoint builderListNameCentre(WorkflowListPane& list, const QString& id)
{
    QListView* view = list.list();
    auto* delegate = qobject_cast<WorkflowListDelegate*>(view->itemDelegate());
    const QModelIndex index = list.listModel()->index(list.listModel()->rowOf(id));
    return delegate->parts(view->visualRect(index), index, view->font()).name.center();
}

// A press on a card that is not shown shows its command and keeps the press: moving on drags that
// card (the toolkit's drag starts, with the pressed card) rather than choosing each card the
// pointer crosses. The event loop runs between the press and the moves, as it does for a person.
TEST_F(BuilderListAndIconsTest, APressOnACardNotShownStartsADragOfThatCard)
{
    for (const char* id : {"user.a", "user.b", "user.c", "user.d", "user.e"}) {
        add(id, QString(id).toUpper(), {{Kind::copyText, "1"}});
    }
    auto builder = view();
    WorkflowListPane& list = builder->listPane();
    builder->session().selectWorkflow("user.a");
    settle();
    QStringList shown;
    QObject::connect(&builder->session(), &WorkflowBuilderSession::draftChanged, [&] {
        const QString id = builder->session().draft() ? builder->session().draft()->id : QString();
        if (shown.isEmpty() || shown.last() != id) {
            shown << id;
        }
    });
    QListView* view = list.list();
    QWidget* viewport = view->viewport();
    const QPoint from = builderListNameCentre(list, "user.c");
    const QPoint to = builderListNameCentre(list, "user.e");
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    settle();
    ASSERT_EQ(shown, QStringList({"user.c"}));
    // Off screen the toolkit's drag ends at once, the button still held: the moves stop there.
    for (int y = from.y() + 4; y <= to.y() && view->findChildren<QDrag*>().isEmpty(); y += 4) {
        QTest::mouseMove(viewport, QPoint(from.x(), y));
    }
    // The toolkit's drag object, alive until the event loop next runs.
    EXPECT_EQ(view->findChildren<QDrag*>().size(), 1) << "the drag started";
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    settle();
    EXPECT_EQ(shown, QStringList({"user.c"})) << "no card crossed was shown";
    EXPECT_EQ(view->currentIndex().data(WorkflowListModel::idRole).toString(), "user.c");
}

// A right click on a card not shown opens that card's menu and leaves the shown command shown. The
// menu is open while the page goes on; an entry chosen acts on the card clicked.
TEST_F(BuilderListAndIconsTest, ARightClickOnACardOpensItsMenuAndShowsNothingElse)
{
    add("user.a", "A", {{Kind::copyText, "1"}});
    add("user.b", "B", {{Kind::copyText, "1"}});
    auto builder = view();
    WorkflowListPane& list = builder->listPane();
    builder->session().selectWorkflow("user.a");
    settle();
    QWidget* viewport = list.list()->viewport();
    const QPoint at = builderListNameCentre(list, "user.b");
    const auto rightClick = [&] {
        // Should the menu wait in a loop of its own, this closes it from inside that loop.
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            }
        });
        // As the window sends it: the press, the menu event to the widget under the pointer, the
        // release.
        QTest::mousePress(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
        return QPointer<QMenu>(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    };
    QPointer<QMenu> menu = rightClick();
    ASSERT_TRUE(menu) << "open once the click is handled";
    settle();
    EXPECT_EQ(builder->session().draft()->id, "user.a");
    EXPECT_FALSE(menu) << "closed, and gone";

    menu = rightClick();
    ASSERT_TRUE(menu);
    menu->actions().first()->trigger();
    settle();
    ASSERT_NE(list.renameField(), nullptr);
    EXPECT_EQ(builder->session().draft()->id, "user.b") << "renaming opens the card clicked";
}

// The same with the real pointer through the X server, where the toolkit's drag runs whole: this
// runs the test program again on the xcb platform inside a private X server.
TEST_F(BuilderListAndIconsTest, DraggingACardNotShownWithThePointerMovesItDownTheList)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    const XcbInnerTestRun run =
        runInnerTestOnXcb(xvfb.display(), "BuilderListAndIconsTest.DISABLED_PointerDragOnXcb", 60000);
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

// Pressing on the third card, waiting, then moving down over the fourth and fifth before letting
// go: the third command moves down to the end, live, and stays the shown one all along.
TEST_F(BuilderListAndIconsTest, DISABLED_PointerDragOnXcb)
{
    const QString display = qEnvironmentVariable("DISPLAY");
    for (const char* id : {"user.a", "user.b", "user.c", "user.d", "user.e"}) {
        add(id, QString(id).toUpper(), {{Kind::copyText, "1"}});
    }
    auto builder = view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(builder.get()));
    WorkflowListPane& list = builder->listPane();
    builder->session().selectWorkflow("user.a");
    QTest::qWait(200);
    QStringList shown;
    QObject::connect(&builder->session(), &WorkflowBuilderSession::draftChanged, [&] {
        const QString id = builder->session().draft() ? builder->session().draft()->id : QString();
        if (shown.isEmpty() || shown.last() != id) {
            shown << id;
        }
    });
    QWidget* viewport = list.list()->viewport();
    const QPoint from = viewport->mapToGlobal(builderListNameCentre(list, "user.c"));
    const QPoint to = viewport->mapToGlobal(builderListNameCentre(list, "user.e"));
    // The pointer is driven from another thread: the toolkit's drag runs a loop of its own on this
    // one until the button is let go.
    std::atomic<bool> driven = false;
    std::thread pointer([&] {
        e2e::movePointer(display, from.x(), from.y());
        QThread::msleep(150);
        e2e::pressPointer(display, true);
        // Long enough for the press to show the third command before the pointer moves.
        QThread::msleep(300);
        for (int y = from.y() + 3; y <= to.y(); y += 3) {
            e2e::movePointer(display, from.x(), y);
            QThread::msleep(15);
        }
        QThread::msleep(200);
        e2e::pressPointer(display, false);
        driven = true;
    });
    const bool done = eventually([&] { return driven.load(); }, 20000);
    pointer.join();
    ASSERT_TRUE(done);
    EXPECT_TRUE(eventually([&] {
        return list.shownIDs() == QStringList({"user.a", "user.b", "user.d", "user.e", "user.c"});
    })) << list.shownIDs().join(' ').toStdString();
    EXPECT_EQ(shown, QStringList({"user.c"}));
    EXPECT_EQ(WorkflowStore(m_folder.path()).workflows().last().id, "user.c");
}

// A double click on a card that is not shown, low in the list at its top: the first click shows
// its command without moving the list under the pointer, the second opens its name field; the card
// is centred only once the double click is done.
TEST_F(BuilderListAndIconsTest, ADoubleClickOnACardNotShownRenamesThatCard)
{
    for (int n = 1; n <= 30; ++n) {
        add(QStringLiteral("user.%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("Item %1").arg(n),
            {{Kind::copyText, "1"}});
    }
    auto builder = view();
    WorkflowListPane& list = builder->listPane();
    builder->session().selectWorkflow("user.01");
    settle();
    QScrollBar* scroll = list.list()->verticalScrollBar();
    scroll->setValue(0);
    ASSERT_GT(scroll->maximum(), 0);
    QWidget* viewport = list.list()->viewport();
    // The lowest card shown whole: centring it moves the list.
    int lowest = 0;
    while (list.list()->visualRect(list.listModel()->index(lowest + 1)).bottom() < viewport->height()) {
        ++lowest;
    }
    ASSERT_GE(lowest, 2);
    const QString id = list.listModel()->index(lowest).data(WorkflowListModel::idRole).toString();
    const QString name = list.listModel()->index(lowest).data(Qt::DisplayRole).toString();
    const QPoint at = builderListNameCentre(list, id);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    settle();
    ASSERT_EQ(builder->session().draft()->id, id);
    EXPECT_EQ(scroll->value(), 0) << "the list keeps still between the two clicks";
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(builder->session().draft()->id, id);
    ASSERT_NE(list.renameField(), nullptr);
    EXPECT_EQ(list.renameField()->text(), name);
    const QModelIndex clicked = list.listModel()->index(list.listModel()->rowOf(id));
    EXPECT_EQ(list.list()->indexWidget(clicked), list.renameField()->parentWidget());
    // Then the shown card is centred, as for any other newly shown command.
    EXPECT_TRUE(eventually([&] { return scroll->value() > 0; }));
    EXPECT_EQ(list.renameField()->text(), name);
}

// The shown command's card lies on the neutral selection plate with rounded corners, in either
// appearance; the other cards have no background.
// The shown command's card keeps its highlight while the canvas shows that command: a click
// between two cards or below the last, or Ctrl with a click on the card, changes neither.
TEST_F(BuilderListAndIconsTest, TheShownCardStaysHighlightedWhateverIsClickedBesideIt)
{
    add("user.a", "Alpha", {{Kind::copyText, "1"}});
    add("user.b", "Bravo", {{Kind::copyText, "2"}});
    auto builder = view();
    WorkflowListPane& list = builder->listPane();
    builder->session().selectWorkflow("user.b");
    settle();
    QListView& cards = *list.list();
    const QRect first = cards.visualRect(list.listModel()->index(0));
    const QRect second = cards.visualRect(list.listModel()->index(1));
    const QPoint between(first.center().x(), (first.bottom() + second.top() + 1) / 2);
    ASSERT_LT(first.bottom(), second.top());
    ASSERT_FALSE(cards.indexAt(between).isValid());
    const QPoint below(second.center().x(), second.bottom() + 20);
    ASSERT_FALSE(cards.indexAt(below).isValid());
    const struct {
        const char* what;
        QPoint at;
        Qt::KeyboardModifiers modifiers;
    } clicks[] = {{"between the cards", between, Qt::NoModifier},
                  {"below the last card", below, Qt::NoModifier},
                  {"ctrl on the shown card", second.center(), Qt::ControlModifier}};
    for (const auto& click : clicks) {
        QTest::mouseClick(cards.viewport(), Qt::LeftButton, click.modifiers, click.at);
        settle();
        EXPECT_EQ(builder->session().draft()->id, "user.b") << click.what;
        EXPECT_EQ(cards.selectionModel()->selectedIndexes(), QModelIndexList{list.listModel()->index(1)})
            << click.what;
    }
    // A click on the other card still shows it.
    QTest::mouseClick(cards.viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    settle();
    EXPECT_EQ(builder->session().draft()->id, "user.a");
    EXPECT_EQ(cards.selectionModel()->selectedIndexes(), QModelIndexList{list.listModel()->index(0)});
}

TEST_F(BuilderListAndIconsTest, TheShownCardLiesOnTheNeutralPlate)
{
    add("user.a", "Alpha", {{Kind::copyText, "1"}});
    add("user.b", "Bravo", {{Kind::copyText, "2"}});
    const QPalette light = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? darkTestPalette() : light);
        auto builder = view();
        WorkflowListPane& list = builder->listPane();
        builder->session().selectWorkflow("user.b");
        settle();
        QListView* view = list.list();
        const QImage picture = view->viewport()->grab().toImage();
        const QColor base = view->viewport()->palette().color(view->viewport()->backgroundRole());
        const QColor plate = QuorlinVisualTheme::selectionFill(true, std::nullopt,
                                                               dark ? ColorScheme::dark : ColorScheme::light);
        const auto over = [&base](const QColor& fill) {
            const qreal a = fill.alphaF();
            return QColor::fromRgbF(fill.redF() * a + base.redF() * (1 - a),
                                    fill.greenF() * a + base.greenF() * (1 - a),
                                    fill.blueF() * a + base.blueF() * (1 - a));
        };
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
                   std::abs(a.blue() - b.blue()) <= 3;
        };
        const QRect shown = view->visualRect(list.listModel()->index(1));
        const QRect other = view->visualRect(list.listModel()->index(0));
        const QPoint inside(shown.left() + 4, shown.top() + 12);
        const QColor seen = picture.pixelColor(inside * picture.devicePixelRatio());
        EXPECT_TRUE(near(seen, over(plate)))
            << dark << ' ' << seen.name().toStdString() << " for " << over(plate).name().toStdString();
        EXPECT_TRUE(near(picture.pixelColor(shown.topLeft() * picture.devicePixelRatio()), base))
            << dark << " a rounded corner";
        EXPECT_TRUE(
            near(picture.pixelColor(QPoint(other.left() + 4, other.top() + 12) * picture.devicePixelRatio()),
                 base))
            << dark;
    }
    QApplication::setPalette(light);
}

// A quiet save stores what the list shows already: the list is not refilled and the name being
// typed keeps its field. A stored change that shows (a command added) refills it.
TEST_F(BuilderListAndIconsTest, AQuietSaveOfWhatTheListShowsLeavesItsRowsAlone)
{
    add("user.a", "A", {{Kind::copyText, "1"}});
    add("user.b", "B", {{Kind::copyText, "2"}});
    auto builder = view();
    WorkflowListPane& list = builder->listPane();
    list.beginRenaming("user.a");
    settle();
    QLineEdit* field = list.renameField();
    ASSERT_NE(field, nullptr);
    field->end(false);
    QTest::keyClicks(field, "x");
    settle();
    QSignalSpy refills(list.listModel(), &QAbstractItemModel::modelReset);
    ASSERT_TRUE(eventually([&] { return !builder->session().autoSavePending(); }));
    settle();
    EXPECT_EQ(builder->session().storedWorkflow("user.a")->name, "Ax");
    EXPECT_EQ(refills.count(), 0);
    EXPECT_EQ(list.renameField(), field);

    add("user.c", "C", {{Kind::copyText, "3"}});
    settle();
    EXPECT_EQ(refills.count(), 1);
    EXPECT_EQ(list.shownIDs(), QStringList({"user.a", "user.b", "user.c"}));
    EXPECT_EQ(list.renameField(), field);
}

// The list follows the shown command when another is shown, its card centred; a redraw for
// anything else (an edit, a save) leaves the list where the user scrolled it, and so does the
// first showing of the page.
TEST_F(BuilderListAndIconsTest, TheListCentresTheCardOfEachNewlyShownCommandOnly)
{
    for (int n = 0; n < 30; ++n) {
        add(QStringLiteral("user.%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("Command %1").arg(n),
            {{Kind::copyText, "1"}});
    }
    const QString sessionFile = m_folder.filePath("session.json");
    ASSERT_TRUE(WorkflowBuilderSessionStore(sessionFile)
                    .save({WorkflowBuilderDraft(m_store->workflows()[25]), m_store->workflows()[25], {}}));
    WorkflowBuilderView::Services services(*m_store);
    services.defaults = &m_defaults;
    services.sessionFile = sessionFile;
    WorkflowBuilderView builder(std::move(services));
    builder.resize(1100, 700);
    builder.show();
    settle();
    WorkflowListPane& list = builder.listPane();
    QScrollBar* scroll = list.list()->verticalScrollBar();
    ASSERT_EQ(builder.session().draft()->id, "user.25");
    ASSERT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), 0) << "the first showing scrolls nothing";

    builder.session().selectWorkflow("user.20");
    settle();
    const QRect card = list.list()->visualRect(list.listModel()->index(20));
    // Within a row: the list scrolls a row at a time.
    EXPECT_LE(std::abs(card.center().y() - list.list()->viewport()->height() / 2), card.height());
    EXPECT_GT(card.top(), card.height());

    scroll->setValue(0);
    builder.session().setName("user.20", "Command 20 renamed");
    ASSERT_TRUE(eventually([&] { return !builder.session().autoSavePending(); }));
    settle();
    EXPECT_EQ(scroll->value(), 0);
}

// With nothing to show the list says why, under a symbol: no commands yet, or none matching the
// search.
TEST_F(BuilderListAndIconsTest, TheEmptyListSaysWhyUnderItsSymbol)
{
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        const bool japanese = language == AppLanguage::japanese;
        WorkflowStore none(m_folder.filePath(japanese ? "none-ja" : "none-en"));
        none.reload();
        for (const WorkflowDefinition& workflow : QList<WorkflowDefinition>(none.workflows())) {
            ASSERT_EQ(none.remove(workflow.id), std::nullopt);
        }
        WorkflowBuilderSession::Options options;
        options.language = language;
        WorkflowBuilderSession session(none, options);
        WorkflowListPane list(session, {});
        list.resize(WorkflowListPane::paneWidth, 560);
        list.show();
        settle();
        EmptyContentView& empty = *list.emptyState();
        ASSERT_TRUE(empty.isVisibleTo(&list));
        EXPECT_FALSE(list.list()->isVisibleTo(&list));
        EXPECT_EQ(empty.symbol(), "rectangle.stack.badge.plus");
        EXPECT_EQ(empty.titleLabel()->text(), japanese ? "まだありません" : "Nothing Here Yet");
        EXPECT_EQ(empty.descriptionLabel()->text(), japanese ? "下の＋から最初のフローを作成できます。"
                                                             : "Create your first flow with + below.");
        EXPECT_LT(empty.titleLabel()->geometry().bottom(), empty.descriptionLabel()->geometry().top());
        saveScreenshot(list, japanese ? "builder-list-empty-ja" : "builder-list-empty-en");

        WorkflowDefinition one;
        one.id = "user.one";
        one.name = "One";
        one.steps = {{Kind::copyText, "1"}};
        ASSERT_EQ(none.add(one), std::nullopt);
        list.searchField()->setText("  zzz ");
        settle();
        ASSERT_TRUE(empty.isVisibleTo(&list));
        EXPECT_EQ(empty.symbol(), "magnifyingglass");
        EXPECT_EQ(empty.titleLabel()->text(),
                  japanese ? "一致するコマンドがありません" : "No Matching Commands");
        EXPECT_FALSE(empty.descriptionLabel()->text().isEmpty());
        EXPECT_TRUE(list.addButton()->isEnabled());
        saveScreenshot(list, japanese ? "builder-list-no-match-ja" : "builder-list-no-match-en");
        list.searchField()->clear();
        settle();
        EXPECT_FALSE(empty.isVisibleTo(&list));
    }
}

// Library services named "Wiki" and "wiki" are two groups, though the order sorts them as one name:
// a command joins the group of its exact name wherever the order put it.
TEST_F(BuilderListAndIconsTest, DestinationGroupsAreOpenedPerExactName)
{
    for (const auto& [id, name, host] : {std::tuple{"user.shortcut.a", "Wiki", "wiki.example"},
                                         std::tuple{"user.shortcut.b", "wiki", "notes.example"}}) {
        CustomShortcutProfile service = CustomShortcutProfile::make(name);
        service.id = id;
        service.webHosts = {host};
        service.shortcuts.first().title = "Search";
        service.shortcuts.first().shortcut = "command+k";
        ASSERT_EQ(m_library->upsert(service), std::nullopt);
    }
    add("user.a", "Alpha", {{Kind::openURL, "https://wiki.example/a"}});
    add("user.b", "Bravo", {{Kind::openURL, "https://notes.example/b"}});
    add("user.c", "Charlie", {{Kind::openURL, "https://wiki.example/c"}});
    m_defaults.setObject(WorkflowListPane::sortModeKey, QStringLiteral("destination"));
    auto builder = view();
    WorkflowListPane& list = builder->listPane();
    EXPECT_EQ(groupHeaders(list), QStringList({"Wiki 2", "wiki 1"}));
    EXPECT_EQ(list.shownIDs(), QStringList({"user.a", "user.c", "user.b"}));
}

TEST_F(BuilderListAndIconsTest, ApplicationsAreGroupedAndNamedAsInstalled)
{
    add("user.a", "Alpha", {{Kind::openApplication, m_application}});
    // Not among the installed applications: named by its file.
    const QString unlisted = m_home.writeFile(".local/share/applications/unlisted.desktop",
                                              "[Desktop Entry]\nType=Application\nName=U\nExec=true\n");
    add("user.b", "Bravo", {{Kind::openApplication, unlisted}});
    m_defaults.setObject(WorkflowListPane::sortModeKey, QStringLiteral("destination"));
    auto builder = view();
    WorkflowListPane& list = builder->listPane();
    // The installed applications arrive after the builder opened.
    EXPECT_EQ(groupHeaders(list), QStringList({"editor 1", "unlisted 1"}));
    m_search->setApplications(
        {IndexedApplication("テキストエディター", "editor.desktop", QUrl::fromLocalFile(m_application))});
    emit m_search->applicationsRefreshed();
    settle();
    EXPECT_EQ(list.shownIDs(), QStringList({"user.b", "user.a"}));
    EXPECT_EQ(groupHeaders(list), QStringList({"unlisted 1", "テキストエディター 1"}));
    QStringList tips;
    for (int i = 0; i < list.listModel()->rowCount(); ++i) {
        if (!list.listModel()->rows().at(i).header) {
            tips.append(list.listModel()->picture(i).toolTip);
        }
    }
    tips.sort();
    EXPECT_EQ(tips, QStringList({"unlisted", "テキストエディター"}));
    list.searchField()->setText("エディター");
    EXPECT_EQ(list.shownIDs(), QStringList({"user.a"}));
}

// Each command's destinations are worked out once and kept while its steps stay the same: the
// list is redrawn at every change of a draft, and with thousands of commands working them all out
// again (an application named by a walk of the installed ones) froze the page each time.
TEST_F(BuilderListAndIconsTest, DestinationsAreWorkedOutAgainOnlyForCommandsWhoseStepsChanged)
{
    for (const char* name : {"a", "b", "c"}) {
        add(QStringLiteral("user.%1").arg(name), QStringLiteral("Command %1").arg(name),
            {{Kind::openApplication,
              m_home.dataHome() + QStringLiteral("/applications/%1.desktop").arg(name)}});
    }
    QStringList asked;
    WorkflowBuilderSession::Options options;
    options.applicationName = [&asked](const QString& path) -> std::optional<QString> {
        asked << QFileInfo(path).completeBaseName();
        return std::nullopt;
    };
    WorkflowBuilderSession session(*m_store, options);
    WorkflowListPane::Services services;
    services.usage = m_usage.get();
    services.defaults = &m_defaults;
    WorkflowListPane list(session, services);
    list.resize(300, 600);
    list.show();
    session.loadInitialWorkflow();
    settle();
    asked.sort();
    EXPECT_EQ(asked, QStringList({"a", "b", "c"}));

    asked.clear();
    WorkflowBuilderDraft draft = *session.draft();
    draft.name = "Renamed";
    session.edit(draft);
    settle();
    EXPECT_EQ(list.listModel()->rows().at(list.listModel()->rowOf(draft.id)).name, "Renamed");
    EXPECT_TRUE(asked.isEmpty());

    draft.steps.first().value = m_home.dataHome() + "/applications/d.desktop";
    session.edit(draft);
    settle();
    EXPECT_EQ(asked, QStringList{"d"});

    // A step that leads nowhere, then each key typed into it: only adding it changes where the
    // command leads.
    asked.clear();
    draft.steps.append({QUuid::createUuid(), Kind::copyText, "a"});
    session.edit(draft);
    settle();
    EXPECT_EQ(asked, QStringList{"d"});
    asked.clear();
    for (const QString typed : {"ab", "abc", "ab"}) {
        draft.steps.last().value = typed;
        session.edit(draft);
        settle();
    }
    EXPECT_TRUE(asked.isEmpty()) << asked.join(' ').toStdString();

    asked.clear();
    list.applicationsChanged();
    asked.sort();
    EXPECT_EQ(asked, QStringList({"b", "c", "d"}));
}

// Changing only the host of a command's address takes its card to the other site's group and
// picture; a key typed after the host keeps them.
TEST_F(BuilderListAndIconsTest, ACardFollowsTheHostOfItsAddress)
{
    const auto service = [this](const QString& id, const QString& name, const QString& host, QColor colour) {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(colour);
        const QString path = m_folder.filePath(id + ".png");
        ASSERT_TRUE(picture.save(path));
        CustomShortcutProfile profile = CustomShortcutProfile::make(name);
        profile.id = id;
        profile.webHosts = {host};
        profile.shortcuts.first().title = "Search";
        profile.shortcuts.first().shortcut = "command+k";
        profile.customIconPath = path;
        ASSERT_EQ(m_library->upsert(profile), std::nullopt);
    };
    service("user.shortcut.wiki", "Wiki", "wiki.example", Qt::red);
    service("user.shortcut.docs", "Docs", "docs.example", Qt::blue);
    add("user.a", "A", {{Kind::openURL, "https://wiki.example/?q={query}"}});
    auto builder = view();
    WorkflowListPane& list = builder->listPane();
    list.setSortMode(WorkflowListSortMode::destination);
    settle();
    const auto shown = [&list] {
        const WorkflowListModel& rows = *list.listModel();
        const int row = rows.rowOf("user.a");
        const QImage picture = rows.picture(row).custom;
        return std::pair(groupHeaders(list).join('|'),
                         picture.isNull() ? QColor() : picture.pixelColor(picture.rect().center()));
    };
    EXPECT_EQ(shown(), std::pair(QString("Wiki 1"), QColor(Qt::red)));

    WorkflowBuilderDraft draft = *builder->session().draft();
    for (const auto& [address, group, colour] :
         {std::tuple("https://docs.example/?q={query}", "Docs 1", QColor(Qt::blue)),
          std::tuple("https://docs.example/?q={query}x", "Docs 1", QColor(Qt::blue)),
          std::tuple("https://wiki.example/?q={query}x", "Wiki 1", QColor(Qt::red))}) {
        draft.steps.first().value = address;
        builder->session().edit(draft);
        settle();
        EXPECT_EQ(shown(), std::pair(QString(group), colour)) << address;
    }
    // A service added to the library, as the builder's library sheet adds one, takes the card that
    // opens its site at once.
    draft.steps.first().value = "https://tools.example/?q={query}";
    builder->session().edit(draft);
    settle();
    ASSERT_NE(shown().first, "Tools 1");
    service("user.shortcut.tools", "Tools", "tools.example", Qt::green);
    settle();
    EXPECT_EQ(shown(), std::pair(QString("Tools 1"), QColor(Qt::green)));
}

// The page shows before its library is read; the cards take the library's services once it is in.
TEST_F(BuilderListAndIconsTest, TheListTakesTheLibraryWhenItComesIn)
{
    addLibraryService(std::nullopt);
    add("user.a", "A", {{Kind::openURL, "https://wiki.example/?q={query}"}});
    WorkflowShortcutLibraryStore library(m_folder.path(), systemClock(), nullptr,
                                         WorkflowShortcutLibraryStore::Reading::inBackground);
    WorkflowBuilderView::Services services(*m_store);
    services.shortcutLibrary = &library;
    services.defaults = &m_defaults;
    WorkflowBuilderView builder(std::move(services));
    const auto name = [&builder] {
        const WorkflowListModel& rows = *builder.listPane().listModel();
        const WorkflowDestinationSummary& destination = rows.rows().at(rows.rowOf("user.a")).destination;
        return destination.descriptor ? destination.descriptor->name : QString();
    };
    ASSERT_FALSE(library.isLoaded());
    EXPECT_NE(name(), "Wiki");
    ASSERT_TRUE(eventually([&library] { return library.isLoaded(); }));
    settle();
    EXPECT_EQ(name(), "Wiki");
}

TEST_F(BuilderListAndIconsTest, DestinationIconsFallBackFromApplicationToPictureToSymbol)
{
    const QString picture = m_folder.filePath("wiki.png");
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    const QString garbage = m_folder.filePath("garbage.png");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    const auto applicationIcons = [this](const QString& path) { return applicationIcon(path); };
    const auto iconOf = [&](const QList<WorkflowStep>& steps) {
        WorkflowDefinition definition;
        definition.steps = steps;
        return std::make_unique<WorkflowDestinationIcon>(
            WorkflowDestinationClassifier::classify(definition, m_library->destinationProfiles()),
            m_library.get(), applicationIcons, AppLanguage::japanese);
    };
    using Drawn = WorkflowDestinationIcon::Drawn;

    auto installed = iconOf({{Kind::openApplication, m_application}});
    EXPECT_EQ(installed->drawn(), Drawn::applicationIcon);
    EXPECT_EQ(installed->toolTip(), "editor");
    auto deleted = iconOf({{Kind::openApplication, m_folder.filePath("gone.desktop")}});
    EXPECT_EQ(deleted->drawn(), Drawn::symbol);
    EXPECT_EQ(deleted->symbolName(), "app");
    EXPECT_EQ(deleted->toolTip(), "gone");

    const QList<std::pair<std::optional<QString>, Drawn>> pictures{
        {picture, Drawn::customIcon},
        {m_folder.filePath("missing.png"), Drawn::symbol},
        {garbage, Drawn::symbol},
        {std::nullopt, Drawn::symbol},
    };
    for (const auto& [path, drawn] : pictures) {
        addLibraryService(path);
        auto wiki = iconOf({{Kind::openURL, "https://wiki.example/page"}});
        EXPECT_EQ(wiki->drawn(), drawn) << path.value_or("none").toStdString();
        EXPECT_EQ(wiki->toolTip(), "Wiki");
    }

    auto several = iconOf({{Kind::openURL, "https://a.example/"}, {Kind::openApplication, m_application}});
    EXPECT_EQ(several->symbolName(), "square.3.layers.3d");
    EXPECT_EQ(several->toolTip(), "複数のアプリ・サービスを使うコマンド");
    auto none = iconOf({{Kind::copyText, "x"}});
    EXPECT_EQ(none->symbolName(), "command");
    EXPECT_EQ(none->toolTip(), "アプリに依存しないコマンド");
}

TEST_F(BuilderListAndIconsTest, ActionIconsShowTheSiteTheApplicationOrTheKind)
{
    RegisteredWebsite site;
    site.id = QUuid::createUuid();
    site.name = "Docs";
    site.urlString = "https://docs.example/";
    ASSERT_EQ(m_websites->upsert(site), std::nullopt);
    const auto applicationIcons = [this](const QString& path) { return applicationIcon(path); };
    using Drawn = WorkflowActionIcon::Drawn;
    const QList<std::pair<WorkflowBuilderStepDraft, Drawn>> cases{
        {{QUuid::createUuid(), Kind::openURL, "https://docs.example/"}, Drawn::website},
        {{QUuid::createUuid(), Kind::openURL, "https://elsewhere.example/"}, Drawn::symbol},
        {{QUuid::createUuid(), Kind::openApplication, m_application}, Drawn::applicationIcon},
        // The home shorthand is not expanded, whatever it would name.
        {{QUuid::createUuid(), Kind::openApplication, "~/editor.desktop"}, Drawn::symbol},
        {{QUuid::createUuid(), Kind::wait, "1"}, Drawn::symbol},
    };
    for (const auto& [step, drawn] : cases) {
        WorkflowActionIcon icon(step, m_websites.get(), applicationIcons);
        EXPECT_EQ(icon.drawn(), drawn) << step.value.toStdString();
    }
}

TEST_F(BuilderListAndIconsTest, EverySymbolTheBuilderDrawsIsBundled)
{
    QStringList symbols{"square.3.layers.3d",
                        "command",
                        "app",
                        "globe",
                        "magnifyingglass",
                        "note.text",
                        "checklist",
                        "calendar",
                        "line.3.horizontal",
                        "chart.bar",
                        "square.grid.2x2",
                        "textformat.abc",
                        "checkmark",
                        "trash"};
    for (const WorkflowStep::Kind kind : WorkflowStep::allKinds()) {
        symbols.append(WorkflowBuilderFormatting::symbol(kind));
    }
    for (const WorkflowShortcutProfile& profile : WorkflowShortcutCatalog::profiles()) {
        symbols.append(profile.symbol);
    }
    for (const QString& symbol : symbols) {
        EXPECT_TRUE(SymbolIcons::hasBundled(symbol)) << symbol.toStdString();
    }
}

TEST_F(BuilderListAndIconsTest, LongStepSummariesAreCutAtTwoLines)
{
    const QString text = QString("とても長い本文 ").repeated(30) + "\nsecond line";
    add("user.long", "Long", {{Kind::copyText, text}});
    auto builder = view();
    settle();
    const QList<BuilderStepCard*> cards = builder->canvasPane().cards();
    ASSERT_EQ(cards.size(), 1);
    QLabel* summary = cards.first()->summaryLabel();
    const QStringList lines = summary->text().split('\n');
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("…")));
    for (const QString& line : lines) {
        EXPECT_LE(summary->fontMetrics().horizontalAdvance(line), summary->contentsRect().width());
    }
    EXPECT_GE(summary->height(), summary->heightForWidth(summary->width())) << "both lines show";
    EXPECT_TRUE(summary->toolTip().contains("second line"));
}

// A drag from another program (the toolkit knows no source for it) whose text reads as a step's id:
// the cards and the places between them take it not, and never ask it for its text, which the
// toolkit would wait for on the main thread.
TEST_F(BuilderListAndIconsTest, AnotherProgramsDragIsNeverAskedForItsText)
{
    add("user.two", "Two", {{Kind::copyText, "1"}, {Kind::copyText, "2"}});
    auto builder = view();
    settle();
    const QList<BuilderStepCard*> cards = builder->canvasPane().cards();
    ASSERT_EQ(cards.size(), 2);
    BuilderInsertionPoint* point = builder->canvasPane().findChild<BuilderInsertionPoint*>();
    ASSERT_NE(point, nullptr);

    // Offers text, and counts what it is asked for.
    class CountedMimeData : public QMimeData {
    public:
        mutable int reads = 0;

    protected:
        QVariant retrieveData(const QString& format, QMetaType type) const override
        {
            ++reads;
            return QMimeData::retrieveData(format, type);
        }
    };
    CountedMimeData data;
    data.setText(cards.first()->stepID().toString(QUuid::WithoutBraces).toUpper());
    for (QWidget* target : {static_cast<QWidget*>(cards.last()), static_cast<QWidget*>(point)}) {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        EXPECT_FALSE(enter.isAccepted()) << target->metaObject()->className();
        QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, {});
        drop.ignore();
        QApplication::sendEvent(target, &drop);
        EXPECT_FALSE(drop.isAccepted()) << target->metaObject()->className();
    }
    EXPECT_EQ(data.reads, 0);
}

// Pictures of the list in its destination order with every kind of icon, its order menu, and the
// canvas with action icons, in both languages and both appearances, for a person to look at.
TEST_F(BuilderListAndIconsTest, Pictures)
{
    const QString picture = m_folder.filePath("wiki.png");
    QImage wikiIcon(64, 64, QImage::Format_ARGB32);
    wikiIcon.fill(QColor(0x7B, 0x3F, 0xE4));
    ASSERT_TRUE(wikiIcon.save(picture));
    addLibraryService(picture);
    RegisteredWebsite site;
    site.id = QUuid::createUuid();
    site.name = "Docs";
    site.urlString = "https://docs.example/";
    ASSERT_EQ(m_websites->upsert(site), std::nullopt);
    add("user.all", "いろいろ開く",
        {{Kind::openURL, "https://docs.example/"},
         {Kind::openApplication, m_application},
         {Kind::wait, "0.5"},
         {Kind::copyText, QString("クリップボードに入れる長い本文の例です。").repeated(6)},
         {Kind::keyboardShortcut, "command+shift+k"},
         {Kind::openURL, "https://elsewhere.example/page"}});
    // A service whose name differs only in case has a group of its own.
    CustomShortcutProfile notes = CustomShortcutProfile::make("wiki");
    notes.id = "user.shortcut.notes";
    notes.webHosts = {"notes.example"};
    notes.shortcuts.first().title = "Search";
    notes.shortcuts.first().shortcut = "command+k";
    ASSERT_EQ(m_library->upsert(notes), std::nullopt);
    add("user.notes", "メモを検索", {{Kind::openURL, "https://notes.example/?q={query}"}});
    add("user.wiki", "Wiki 2 を検索", {{Kind::openURL, "https://wiki.example/?q={query}"}});
    add("user.wiki10", "Wiki 10 を検索", {{Kind::openURL, "https://wiki.example/10?q={query}"}});
    add("user.editor", "エディタで開く", {{Kind::openApplication, m_application}});
    // The editor is installed under a name of its own; the group shows that name.
    m_search->setApplications(
        {IndexedApplication("テキストエディター", "editor.desktop", QUrl::fromLocalFile(m_application))});
    add("user.gone", "Removed app",
        {{Kind::openApplication, m_home.dataHome() + "/applications/gone.desktop"}});
    add("user.copy", "コピーだけ", {{Kind::copyText, "{query}"}});
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    const QPalette light = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? darkTestPalette() : light);
        for (const AppLanguage language : AppLanguage::allCases()) {
            const QString suffix = language.rawValue() + (dark ? "-dark" : "-light");
            auto builder = view(language);
            builder->resize(970, 700);
            builder->listPane().setSortMode(WorkflowListSortMode::destination);
            builder->session().selectWorkflow("user.all");
            settle();
            EXPECT_TRUE(builder->grab().save(folder + "/builder-icons-" + suffix + ".png"));
            auto* sortButton = builder->listPane().findChild<QToolButton*>("sortMenu");
            ASSERT_NE(sortButton, nullptr);
            QMenu* menu = sortButton->menu();
            menu->popup(sortButton->mapToGlobal(QPoint(0, sortButton->height())));
            settle();
            EXPECT_TRUE(menu->grab().save(folder + "/builder-sort-menu-" + suffix + ".png"));
            menu->hide();
            // Tall enough for every step of the command on the canvas.
            builder->resize(970, 1300);
            settle();
            EXPECT_TRUE(builder->canvasPane().grab().save(folder + "/builder-canvas-" + suffix + ".png"));
            builder->listPane().setSortMode(WorkflowListSortMode::usage);
            settle();
            EXPECT_TRUE(builder->listPane().grab().save(folder + "/builder-list-usage-" + suffix + ".png"));
        }
    }
    QApplication::setPalette(light);
}

} // namespace
