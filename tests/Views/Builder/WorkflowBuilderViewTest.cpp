#include "Views/Builder/WorkflowBuilderView.h"
#include "Core/Builder/BuilderText.h"
#include "Core/IndexedApplication.h"
#include "Models/AppSettings.h"
#include "Services/AccessibilityPermissionMonitor.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Support/BuilderStoresTest.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TestPalettes.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Builder/ApplicationPickerSheet.h"
#include "Views/Builder/BuilderInsertionPoint.h"
#include "Views/Builder/BuilderStepCard.h"
#include "Views/Builder/InspectorPane.h"
#include "Views/Builder/WebsitePickerSheet.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowCanvasPane.h"
#include "Views/Builder/WorkflowListPane.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/TextPaste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

using Kind = WorkflowStep::Kind;

class WorkflowBuilderViewTest : public BuilderStoresTest {
protected:
    void SetUp() override
    {
        makeStores({IndexedApplication("Terminal", "terminal.desktop",
                                       QUrl::fromLocalFile("/usr/share/applications/terminal.desktop")),
                    IndexedApplication("Notes", "notes.desktop",
                                       QUrl::fromLocalFile("/usr/share/applications/notes.desktop"))});
    }

    void add(const QString& id, const QString& name, QList<WorkflowStep> steps)
    {
        WorkflowDefinition workflow;
        workflow.id = id;
        workflow.name = name;
        workflow.steps = std::move(steps);
        ASSERT_EQ(m_store->add(workflow), std::nullopt);
    }

    // Commands "A" (steps "1" and "2") and "B" (step "3"), the builder showing A.
    std::unique_ptr<WorkflowBuilderView> viewOnTheFirstOfTwo()
    {
        add("user.a", "A", {{Kind::copyText, "1"}, {Kind::copyText, "2"}});
        add("user.b", "B", {{Kind::copyText, "3"}});
        auto builder = view();
        builder->session().selectWorkflow("user.a");
        settle();
        return builder;
    }
    std::unique_ptr<WorkflowBuilderView> view(AppLanguage language = AppLanguage::japanese)
    {
        WorkflowBuilderView::Services services = builderServices(language);
        services.isTerminal = [](const QString& path) { return path.endsWith("terminal.desktop"); };
        auto builder = std::make_unique<WorkflowBuilderView>(std::move(services));
        builder->resize(1280, 760);
        builder->show();
        settle();
        return builder;
    }
};

// A key as the window system delivers it: first offered as a shortcut, then pressed.
void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    // With Ctrl held the X server sends the control character as the text.
    const QString text = (modifiers & Qt::ControlModifier) ? QString(QChar(key - Qt::Key_A + 1)) : QString();
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
    QApplication::sendEvent(widget, &override);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

TEST_F(WorkflowBuilderViewTest, UndoKeysLeaveAFieldsOwnTypingToTheField)
{
    add("user.a", "A", {{Kind::copyText, "1"}});
    auto builder = view();
    WorkflowBuilderSession& session = builder->session();
    session.insertStep(Kind::wait, 1);
    ASSERT_EQ(session.draft()->steps.size(), 2);

    QLineEdit* search = builder->listPane().searchField();
    QApplication::setActiveWindow(builder.get());
    search->setFocus();
    QTest::keyClicks(search, "zz");
    ASSERT_EQ(search->text(), "zz");
    ASSERT_TRUE(search->isUndoAvailable());
    pressKey(search, Qt::Key_Z, Qt::ControlModifier);
    // The field undid its typing; the block stays.
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(session.draft()->steps.size(), 2);
    // With nothing left to undo or redo in the field, the keys act on the blocks.
    search->setText(QString());
    pressKey(search, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.draft()->steps.size(), 1);
    pressKey(search, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(session.draft()->steps.size(), 2);
    EXPECT_TRUE(search->text().isEmpty());

    // Ctrl+D duplicates the selected block, and does nothing without one.
    session.selectTrigger();
    pressKey(builder->listPane().list(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(session.draft()->steps.size(), 2);
    session.selectStep(session.draft()->steps.first().id);
    pressKey(builder->listPane().list(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(session.draft()->steps.size(), 3);
}

TEST_F(WorkflowBuilderViewTest, CardsOfferOnlyTheMovesThatExistAndTheWarningsShow)
{
    QList<WorkflowStep> steps{{Kind::openApplication, "/usr/share/applications/terminal.desktop"}};
    for (int i = 0; i < 19; ++i) {
        steps.append({Kind::wait, "1"});
    }
    add("user.full", "Full", steps);
    auto builder = view();
    settle();
    const QList<BuilderStepCard*> cards = builder->canvasPane().cards();
    ASSERT_EQ(cards.size(), 20);
    EXPECT_FALSE(cards.first()->moveUpButton()->isEnabled());
    EXPECT_TRUE(cards.first()->moveDownButton()->isEnabled());
    EXPECT_FALSE(cards.last()->moveDownButton()->isEnabled());
    EXPECT_FALSE(cards.first()->duplicateButton()->isEnabled());
    // The card's menu offers what its buttons offer: at the limit no duplicate, below it one.
    const auto menuDuplicates = [](BuilderStepCard* card) {
        const QPoint at = card->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, card->mapToGlobal(at));
        QApplication::sendEvent(card, &event);
        const QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_TRUE(menu);
        const bool offered = menu && menu->actions().first()->isEnabled();
        if (menu) {
            menu->close();
        }
        return offered;
    };
    EXPECT_FALSE(menuDuplicates(cards.first()));
    EXPECT_FALSE(builder->canvasPane().terminalBanner()->isVisibleTo(builder.get()));

    // Typing into the terminal raises the warning, which stays while the command does so.
    WorkflowBuilderSession& session = builder->session();
    session.removeStep(session.draft()->steps.last().id);
    settle();
    ASSERT_TRUE(builder->canvasPane().cards().first()->duplicateButton()->isEnabled());
    EXPECT_TRUE(menuDuplicates(builder->canvasPane().cards().first()));
    session.insertStep(Kind::pasteText, 1);
    settle();
    EXPECT_TRUE(builder->canvasPane().terminalBanner()->isVisibleTo(builder.get()));
    EXPECT_TRUE(builder->canvasPane().timingBanner()->isVisibleTo(builder.get()));
    session.insertStep(Kind::wait, 1);
    settle();
    EXPECT_TRUE(builder->canvasPane().terminalBanner()->isVisibleTo(builder.get()));
    // At the limit the menu says why nothing was added.
    EXPECT_FALSE(builder->canvasPane().errorLine()->text().isEmpty());
}

// A card dragged over the flow: each card it enters gives it its place at once, with an undo step
// of its own, while the cards stay the same widgets (the dragged one is the drag's source); the
// drop moves nothing more. An insertion point looks the same under the pointer.
TEST_F(WorkflowBuilderViewTest, DraggingACardReordersTheFlowAsThePointerEntersEachCard)
{
    add("user.a", "A",
        {{Kind::copyText, "1"}, {Kind::copyText, "2"}, {Kind::copyText, "3"}, {Kind::copyText, "4"}});
    auto builder = view();
    WorkflowBuilderSession& session = builder->session();
    WorkflowCanvasPane& canvas = builder->canvasPane();
    const auto values = [&session] {
        QStringList shown;
        for (const WorkflowBuilderStepDraft& step : session.draft()->steps) {
            shown << step.value;
        }
        return shown;
    };
    const auto shownValues = [&canvas] {
        QStringList shown;
        for (const BuilderStepCard* card : canvas.cards()) {
            shown << card->step().value;
        }
        return shown;
    };
    const QList<BuilderStepCard*> before = canvas.cards();
    ASSERT_EQ(before.size(), 4);
    BuilderStepCard* dragged = before[0];
    BuilderStepDragData payload(dragged->stepID());
    const auto send = [&](QWidget* target, QEvent::Type type) {
        const QPoint at = target->rect().center();
        if (type == QEvent::DragEnter) {
            QDragEnterEvent enter(at, Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            return enter.isAccepted();
        }
        QDropEvent drop(at, Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        settle();
        return drop.isAccepted();
    };

    emit dragged->dragStarted();
    EXPECT_TRUE(send(dragged, QEvent::DragEnter)) << "its own card takes it, moving nothing";
    settle();
    EXPECT_EQ(values(), QStringList({"1", "2", "3", "4"}));
    send(before[1], QEvent::DragEnter);
    settle();
    EXPECT_EQ(values(), QStringList({"2", "1", "3", "4"}));
    send(before[2], QEvent::DragEnter);
    settle();
    EXPECT_EQ(values(), QStringList({"2", "3", "1", "4"}));
    EXPECT_EQ(shownValues(), values());
    EXPECT_EQ(canvas.cards(), QList<BuilderStepCard*>({before[1], before[2], dragged, before[3]}))
        << "moved, not made anew";
    EXPECT_TRUE(dragged->moveDownButton()->isEnabled());
    EXPECT_TRUE(before[1]->moveDownButton()->isEnabled());
    EXPECT_FALSE(before[1]->moveUpButton()->isEnabled());
    EXPECT_EQ(session.selectedStepID(), dragged->stepID());
    EXPECT_TRUE(send(before[2], QEvent::Drop));
    EXPECT_EQ(values(), QStringList({"2", "3", "1", "4"}));
    EXPECT_EQ(session.history().past().size(), 2);
    emit dragged->dragFinished();
    settle();
    EXPECT_EQ(shownValues(), values());

    // Each card crossed is one undo step.
    session.undoStructuralChange();
    EXPECT_EQ(values(), QStringList({"2", "1", "3", "4"}));
    session.undoStructuralChange();
    EXPECT_EQ(values(), QStringList({"1", "2", "3", "4"}));
    settle();

    // Dropped on an insertion point: moved there, with one undo step.
    BuilderStepCard* first = canvas.cards().first();
    payload.setStep(first->stepID());
    const QList<BuilderInsertionPoint*> points = canvas.findChildren<BuilderInsertionPoint*>();
    BuilderInsertionPoint* third =
        *std::find_if(points.begin(), points.end(), [](auto* point) { return point->position() == 3; });
    EXPECT_TRUE(send(third, QEvent::DragEnter));
    EXPECT_TRUE(send(third, QEvent::Drop));
    EXPECT_EQ(values(), QStringList({"2", "3", "1", "4"}));
    EXPECT_EQ(session.history().past().size(), 1);

    // No highlight under the pointer.
    BuilderInsertionPoint* point = canvas.findChild<BuilderInsertionPoint*>();
    const QImage plain = point->grab().toImage();
    point->setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_EQ(point->grab().toImage(), plain);
}

// The drag of a card runs a loop of its own that returns into the card: the canvas keeps its cards
// while one is dragged, whatever the draft becomes meanwhile (another command shown), and shows the
// new draft once the drag ends.
TEST_F(WorkflowBuilderViewTest, ACardOutlivesItsDragWhateverTheDraftBecomesMeanwhile)
{
    auto builder = viewOnTheFirstOfTwo();
    WorkflowBuilderSession& session = builder->session();
    WorkflowCanvasPane& canvas = builder->canvasPane();
    const QPointer<BuilderStepCard> dragged = canvas.cards().first();
    emit dragged->dragStarted();
    session.selectWorkflow("user.b");
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(dragged);
    emit dragged->dragFinished();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dragged);
    ASSERT_EQ(canvas.cards().size(), 1);
    EXPECT_EQ(canvas.cards().first()->step().value, "3");
}

// A card's menu is open while the page goes on: an entry chosen acts on the card's step, and the
// menu goes with its card when the canvas makes its cards anew.
TEST_F(WorkflowBuilderViewTest, ACardsMenuIsOpenWhileThePageGoesOn)
{
    auto builder = viewOnTheFirstOfTwo();
    WorkflowBuilderSession& session = builder->session();
    WorkflowCanvasPane& canvas = builder->canvasPane();
    const auto openMenu = [](BuilderStepCard* card) {
        const QPoint at = card->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, card->mapToGlobal(at));
        QApplication::sendEvent(card, &event);
        return QPointer<QMenu>(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    };
    // Should the menu wait in a loop of its own, this closes it from inside that loop.
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    });
    QPointer<QMenu> menu = openMenu(canvas.cards().first());
    ASSERT_TRUE(menu) << "open once the event is handled";
    menu->actions().last()->trigger();
    settle();
    ASSERT_EQ(session.draft()->steps.size(), 1);
    EXPECT_EQ(session.draft()->steps.first().value, "2");

    const QPointer<BuilderStepCard> card = canvas.cards().first();
    menu = openMenu(card);
    ASSERT_TRUE(menu);
    session.selectWorkflow("user.b");
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(card);
    EXPECT_FALSE(menu);
    EXPECT_EQ(canvas.cards().first()->step().value, "3");
}

// Pixels of the status line drawn in the green of a done thing.
int builderStatusGreenPixels(QLabel& line)
{
    const QImage picture = line.grab().toImage();
    int green = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            green += pixel.green() > pixel.red() + 60 && pixel.green() > pixel.blue() + 40 ? 1 : 0;
        }
    }
    return green;
}

// A paste cut to a field's limit (or refused) is no success: its word on the status line is drawn
// neutral, after an ⓘ, in the text colour of the palette, light or dark. A save stays green.
TEST_F(WorkflowBuilderViewTest, ACutPastesWordIsANeutralNoticeNotASuccess)
{
    add("user.a", "A", {{Kind::copyText, "1"}});
    auto builder = view(AppLanguage::english);
    WorkflowCanvasPane& canvas = builder->canvasPane();
    QLabel* line = canvas.statusLine();
    auto* icon = canvas.findChild<QLabel*>(QStringLiteral("builder-status-icon"));
    ASSERT_NE(icon, nullptr);
    for (const QPalette& palette : {QApplication::palette(), darkTestPalette()}) {
        builder->setPalette(palette);
        for (TextPaste::Cut cut : {TextPaste::Cut::shortened, TextPaste::Cut::refused}) {
            TextPaste::tellCut(*builder->listPane().searchField(), cut);
            settle();
            EXPECT_EQ(line->text(), TextPaste::cutMessage(cut, AppLanguage::english));
            EXPECT_TRUE(line->isVisibleTo(builder.get()));
            EXPECT_TRUE(icon->isVisibleTo(builder.get()));
            EXPECT_EQ(line->palette().color(QPalette::WindowText), palette.color(QPalette::WindowText));
            EXPECT_EQ(builderStatusGreenPixels(*line), 0);
        }
        // A status that reports a done thing is green, with no ⓘ.
        builder->session().showMessages(QStringLiteral("Saved"), {});
        settle();
        EXPECT_FALSE(icon->isVisibleTo(builder.get()));
        EXPECT_GT(builderStatusGreenPixels(*line), 0);
    }
}

TEST_F(WorkflowBuilderViewTest, PickersChooseOnceAndCloseWithoutChoosing)
{
    add("user.a", "A", {{Kind::pasteText, "{query}"}});
    RegisteredWebsite site;
    site.id = QUuid::createUuid();
    site.name = "Docs";
    site.urlString = "https://docs.example/";
    ASSERT_EQ(m_websites->upsert(site), std::nullopt);
    RegisteredWebsite gone = site;
    gone.id = QUuid::createUuid();
    gone.name = "Gone";
    gone.urlString = "https://gone.example/";
    ASSERT_EQ(m_websites->upsert(gone), std::nullopt);
    auto builder = view();
    WorkflowBuilderSession& session = builder->session();

    builder->pickWebsite(ResourcePickerTarget::firstOpen());
    auto* websites = builder->findChild<WebsitePickerSheet*>("websitePicker");
    ASSERT_NE(websites, nullptr);
    EXPECT_TRUE(websites->shownTitles().contains("Docs"));
    EXPECT_TRUE(websites->shownTitles().contains("Gone"));
    // A site removed elsewhere while the sheet is open (a bulk import ending, say) is offered no more.
    m_websites->removeInBackground(gone.id);
    EXPECT_TRUE(eventually([websites] { return !websites->shownTitles().contains("Gone"); }));
    EXPECT_TRUE(websites->shownTitles().contains("Docs"));
    websites->setSearchText("nothing here");
    EXPECT_TRUE(websites->shownTitles().isEmpty());
    websites->setDisplayMode(ResourcePickerSheet::DisplayMode::list);
    EXPECT_EQ(websites->searchText(), "nothing here");
    websites->setSearchText("DOCS.example");
    websites->choose(0);
    settle();
    EXPECT_EQ(session.draft()->steps.first().value, "https://docs.example/");
    EXPECT_TRUE(session.triggerIsSelected());

    builder->pickApplication(ResourcePickerTarget::firstOpen());
    auto* applications = builder->findChild<ApplicationPickerSheet*>("applicationPicker");
    ASSERT_NE(applications, nullptr);
    EXPECT_EQ(applications->shownTitles(), QStringList({"Terminal", "Notes"}));
    QTest::keyClick(applications, Qt::Key_Escape);
    settle();
    EXPECT_EQ(session.draft()->steps.first().kind, Kind::openURL);
}

// Which of the builder's four parts a widget lies in: 0 the header, then the three panes.
int paneOf(WorkflowBuilderView& builder, const QWidget* widget)
{
    const QWidget* panes[] = {&builder.listPane(), &builder.canvasPane(), &builder.inspectorPane()};
    for (int i = 0; i < 3; ++i) {
        if (panes[i]->isAncestorOf(widget)) {
            return i + 1;
        }
    }
    return 0;
}

TEST_F(WorkflowBuilderViewTest, TabWalksThePanesLeftToRightWithARingOnEveryStop)
{
    add("user.a", "A", {{Kind::copyText, "1"}, {Kind::wait, "1"}});
    auto builder = view();
    QApplication::setActiveWindow(builder.get());
    WorkflowBuilderSession& session = builder->session();
    // The canvas makes its widgets anew, after the inspector's in the order they were made.
    session.insertStep(Kind::wait, 2);
    settle();
    ASSERT_EQ(session.draft()->steps.size(), 3);

    QWidget* first = builder->tabOrder().first();
    QApplication::setActiveWindow(builder.get());
    first->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), first)
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className()
                                         : "no active window");
    QList<QWidget*> visited{first};
    QList<int> panes{paneOf(*builder, first)};
    QList<int> insertionPoints;
    QList<QUuid> cards;
    while (visited.size() < 200) {
        QWidget* from = QApplication::focusWidget();
        ASSERT_TRUE(from) << "the focus was lost after " << visited.last()->metaObject()->className() << " "
                          << visited.last()->objectName().toStdString();
        QTest::keyClick(from, Qt::Key_Tab);
        settle();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "the focus was lost leaving " << from->metaObject()->className();
        if (focus == first) {
            break; // round again
        }
        visited << focus;
        panes << paneOf(*builder, focus);
        if (auto* point = qobject_cast<BuilderInsertionPoint*>(focus)) {
            insertionPoints << point->position();
        }
        if (auto* card = qobject_cast<BuilderStepCard*>(focus)) {
            cards << card->stepID();
            // Reached by Tab, a block is chosen, as a click chooses it.
            EXPECT_EQ(session.selectedStepID(), card->stepID());
        }
        EXPECT_TRUE(FocusRing::ringedWidget(builder.get()) == focus ||
                    focus->property("quorlinOwnFocusRing").toBool())
            << focus->metaObject()->className() << " " << focus->objectName().toStdString();
    }
    QList<int> sorted = panes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(panes, sorted) << "header, list, canvas, inspector: left to right";
    EXPECT_TRUE(panes.contains(1) && panes.contains(2) && panes.contains(3));
    EXPECT_EQ(insertionPoints, QList<int>({0, 1, 2, 3}));
    QList<QUuid> steps;
    for (const WorkflowBuilderStepDraft& step : session.draft()->steps) {
        steps << step.id;
    }
    EXPECT_EQ(cards, steps);

    // Shift+Tab from the canvas's first stop goes back to the list.
    const qsizetype firstOnCanvas = panes.indexOf(2);
    visited[firstOnCanvas]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(visited[firstOnCanvas], Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(paneOf(*builder, QApplication::focusWidget()), 1);
}

TEST_F(WorkflowBuilderViewTest, ReturnOnAnInsertionPointOpensItsMenuOfKinds)
{
    add("user.a", "A", {{Kind::copyText, "1"}});
    auto builder = view();
    QApplication::setActiveWindow(builder.get());
    auto* point = builder->canvasPane().findChild<BuilderInsertionPoint*>();
    ASSERT_TRUE(point);
    point->setFocus(Qt::TabFocusReason);
    QStringList kinds;
    QTimer::singleShot(0, [&kinds] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                kinds << action->text();
            }
        }
        menu->close();
    });
    QTest::keyClick(point, Qt::Key_Return);
    EXPECT_GT(kinds.size(), 5);
}

// The focus ring on the canvas and on the sidebar-like list, in both languages.
TEST_F(WorkflowBuilderViewTest, PicturesOfTheFocusRings)
{
    add("user.translate", "翻訳",
        {{Kind::openApplication, "/usr/share/applications/notes.desktop"}, {Kind::pasteText, "{query}"}});
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    for (const AppLanguage language : AppLanguage::allCases()) {
        auto builder = view(language);
        builder->resize(970, 700);
        QApplication::setActiveWindow(builder.get());
        settle();
        const QList<BuilderInsertionPoint*> points =
            builder->canvasPane().findChildren<BuilderInsertionPoint*>();
        ASSERT_GE(points.size(), 2);
        // Reached from the block before it, by Tab, as a keyboard user reaches it.
        QWidget* before = builder->tabOrder().at(builder->tabOrder().indexOf(points[1]) - 1);
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), points[1]);
        EXPECT_TRUE(
            builder->grab().save(folder + "/builder-focus-insertion-" + language.rawValue() + ".png"));
        const QList<BuilderStepCard*> cards = builder->canvasPane().cards();
        QWidget* cardBefore = builder->tabOrder().at(builder->tabOrder().indexOf(cards.last()) - 1);
        cardBefore->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cardBefore, Qt::Key_Tab);
        settle();
        EXPECT_TRUE(builder->grab().save(folder + "/builder-focus-card-" + language.rawValue() + ".png"));
    }
}

// Pictures of the builder in both languages, for a person to look at.
// The shown command's name under the canvas title keeps to its line: a long one ends in … with the
// whole name in its tip, and the canvas keeps its width; a short one shows whole without a tip.
TEST_F(WorkflowBuilderViewTest, ALongNameIsCutWithAnEllipsisInTheCanvasHeader)
{
    const QString longName =
        QStringLiteral("とても長いコマンドの名前です Very long command name ").repeated(4).trimmed();
    add("user.long", longName, {{Kind::copyText, "1"}});
    add("user.short", "Short", {{Kind::copyText, "2"}});
    const QPalette light = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? darkTestPalette() : light);
        for (const AppLanguage language : AppLanguage::allCases()) {
            auto builder = view(language);
            builder->resize(970, 700);
            builder->session().selectWorkflow("user.short");
            settle();
            const int canvasWidth = builder->canvasPane().width();
            auto* name = builder->canvasPane().findChild<ElidedLabel*>("builder-command-name");
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), "Short");
            EXPECT_TRUE(name->toolTip().isEmpty());
            builder->session().selectWorkflow("user.long");
            ASSERT_TRUE(laidOut(builder.get()));
            EXPECT_TRUE(name->isElided());
            EXPECT_TRUE(name->text().endsWith(QStringLiteral("…"))) << name->text().toStdString();
            EXPECT_EQ(name->toolTip(), longName);
            EXPECT_EQ(builder->canvasPane().width(), canvasWidth);
            EXPECT_LE(name->mapTo(&builder->canvasPane(), QPoint(name->width(), 0)).x(), canvasWidth);
            saveScreenshot(
                *builder,
                QStringLiteral("builder-long-name-%1-%2").arg(language.rawValue(), dark ? "dark" : "light"));
        }
    }
    QApplication::setPalette(light);
}

// The key permission's status and its help button follow the monitor: the button shows only while
// the permission is missing, and a change the monitor announces shows at once.
TEST_F(WorkflowBuilderViewTest, ThePermissionHelpShowsOnlyWhileKeysAreNotAllowed)
{
    add("user.a", "A", {{Kind::copyText, "1"}});
    bool trusted = false;
    AccessibilityPermissionMonitor monitor([&trusted] { return trusted; }, false);
    WorkflowBuilderView::Services services = builderServices(AppLanguage::japanese);
    services.accessibilityMonitor = &monitor;
    int helpShown = 0;
    services.showPermissionHelp = [&helpShown] { ++helpShown; };
    WorkflowBuilderView builder(std::move(services));
    builder.resize(1280, 760);
    builder.show();
    settle();
    auto* help = builder.findChild<QPushButton*>("builder-permission-help");
    ASSERT_NE(help, nullptr);
    const auto status = [&builder] {
        QStringList texts;
        for (QLabel* label : builder.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&builder)) {
                texts << label->text();
            }
        }
        return texts;
    };
    const QString granted = builderText(BuilderText::keyPermissionGranted, AppLanguage::japanese);
    const QString missing = builderText(BuilderText::keyPermissionMissing, AppLanguage::japanese);
    EXPECT_TRUE(help->isVisibleTo(&builder));
    EXPECT_EQ(help->text(), "権限の設定方法");
    EXPECT_TRUE(status().contains(missing));
    help->click();
    EXPECT_EQ(helpShown, 1);

    trusted = true;
    monitor.refresh();
    settle();
    EXPECT_FALSE(help->isVisibleTo(&builder));
    EXPECT_TRUE(status().contains(granted));
    EXPECT_FALSE(status().contains(missing));

    trusted = false;
    monitor.refresh();
    settle();
    EXPECT_TRUE(help->isVisibleTo(&builder));
    EXPECT_TRUE(status().contains(missing));

    // Shown again after the permission changed while the page was away.
    builder.hide();
    trusted = true;
    builder.show();
    settle();
    EXPECT_FALSE(help->isVisibleTo(&builder));
}

TEST_F(WorkflowBuilderViewTest, Pictures)
{
    add("user.translate", "翻訳",
        {{Kind::openApplication, "/usr/share/applications/notes.desktop"}, {Kind::pasteText, "{query}"}});
    add("user.search", "Docs search", {{Kind::openURL, "https://docs.example/?q={query}"}});
    add("user.keys", "New tab", {{Kind::keyboardShortcut, "command+t"}, {Kind::wait, "0.5"}});
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    for (const AppLanguage language : AppLanguage::allCases()) {
        auto builder = view(language);
        // The page's size inside the settings window.
        builder->resize(970, 700);
        settle();
        builder->session().selectStep(builder->session().draft()->steps.last().id);
        settle();
        EXPECT_FALSE(builder->grab().save(folder + "/builder-" + language.rawValue() + ".png") == false);
        builder->pickApplication(ResourcePickerTarget::firstOpen());
        auto* picker = builder->findChild<ApplicationPickerSheet*>("applicationPicker");
        ASSERT_NE(picker, nullptr);
        picker->resize(700, 520);
        settle();
        picker->grab().save(folder + "/builder-application-picker-" + language.rawValue() + ".png");
        picker->reject();
    }
}

// The error line when an address with a user and password is refused: the refusal, then that the
// draft does not keep the address either, wrapped within the header.
TEST_F(WorkflowBuilderViewTest, PicturesOfAnAddressLeftOutOfTheDraft)
{
    add("user.search", "Docs search", {{Kind::openURL, "https://docs.example/?q={query}"}});
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    for (const AppLanguage language : AppLanguage::allCases()) {
        auto builder = view(language);
        builder->resize(970, 700);
        WorkflowBuilderStepDraft step = builder->session().draft()->steps.first();
        step.value = "https://user:secret@docs.example/?q={query}";
        builder->session().setStep(step);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !builder->session().autoSavePending(); }, 10000));
        settle();
        const auto* error = static_cast<const ElidedLabel*>(builder->canvasPane().errorLine());
        EXPECT_EQ(error->fullText(), builder->session().errorMessage());
        EXPECT_TRUE(error->isVisible());
        EXPECT_TRUE(
            builder->session().errorMessage().endsWith(builderText(BuilderText::addressNotKept, language)));
        EXPECT_FALSE(error->isElided()) << "the whole text shows";
        EXPECT_GE(error->height(), error->heightForWidth(error->width()));
        EXPECT_TRUE(
            builder->grab().save(folder + "/builder-address-left-out-" + language.rawValue() + ".png"));
    }
}

} // namespace
