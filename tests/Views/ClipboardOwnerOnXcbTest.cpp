// Another program holding the clipboard and the selection of the X server that Qt itself is on,
// and never answering: no menu, paste key or middle click of the program waits for it. Qt's own
// clipboard waits on the main thread for the holder's answer (five seconds for one that gives
// none), so these run the test program again on the xcb platform inside a private X server.
#include "Platform/Linux/X11ClipboardTextReader.h"
#include "Services/WebsiteStore.h"
#include "Support/EventLoopStops.h"
#include "Support/Eventually.h"
#include "Support/StandInClipboardOwner.h"
#include "Support/ViewTestHelpers.h"
#include "Support/XcbInnerTestRun.h"
#include "Support/XvfbSession.h"
#include "Views/Settings/WebsiteIconCropSheet.h"
#include "Views/Settings/WebsiteIconRulesSheet.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/TextEditMenu.h"
#include "Views/Shared/TextPaste.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

TEST(ClipboardOwnerOnXcbTest, NoMenuPasteKeyOrMiddleClickWaitsForASilentHolder)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    const XcbInnerTestRun run = runInnerTestOnXcb(xvfb.display(), "ClipboardOwnerOnXcbInnerTest.*", 90000);
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(ClipboardOwnerOnXcbTest, NoWidgetsMenuWaitsForASilentHolder)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    const XcbInnerTestRun run =
        runInnerTestOnXcb(xvfb.display(), "ClipboardOwnerOnXcbMenusInnerTest.*", 120000);
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(ClipboardOwnerOnXcbTest, NoDropFromAnotherProgramWaitsForIt)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    const XcbInnerTestRun run =
        runInnerTestOnXcb(xvfb.display(), "ClipboardOwnerOnXcbDropInnerTest.*", 90000);
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

namespace {

constexpr int silentHolderDeadlineMs = 1500;
// Every holder here stays silent: a stop this long means the window waited for one, and the work
// itself never takes it, even checked by the sanitizers on a busy machine.
constexpr qint64 waitedForTheHolderMs = silentHolderDeadlineMs * 2 / 3;

// The event loop's longest stop while `act` runs and a few turns after it.
qint64 longestStopDuring(const std::function<void()>& act)
{
    EventLoopStops stops;
    stops.start();
    QTest::qWait(30);
    act();
    QTest::qWait(50);
    return stops.longestMs();
}

bool menuPasteEnabled(const QMenu* menu)
{
    const auto* paste = menu ? menu->findChild<QAction*>(QStringLiteral("edit-paste")) : nullptr;
    return paste && paste->isEnabled();
}

} // namespace

TEST(ClipboardOwnerOnXcbInnerTest, DISABLED_OnQtsConnection)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "needs Qt on the xcb platform";
    }
    const QString display = qEnvironmentVariable("DISPLAY");
    TextPaste::setClipboardReader(
        std::make_shared<X11ClipboardTextReader>(display.toLocal8Bit(), silentHolderDeadlineMs));
    StandInClipboardOwner clipboard(display, "silent", "text");
    StandInClipboardOwner selection(display, "silent", "text", 65536, 0, QStringLiteral("PRIMARY"));
    ASSERT_TRUE(clipboard.owns());
    ASSERT_TRUE(selection.owns());

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit(QStringLiteral("ab"));
    auto* spin = new QSpinBox;
    spin->setRange(0, 99999);
    spin->setValue(12);
    auto* multi = new SafePasteTextEdit;
    multi->setPlainText(QStringLiteral("ab"));
    layout->addWidget(line);
    layout->addWidget(spin);
    layout->addWidget(multi);
    QList<TextPaste::Cut> told;
    TextPaste::setCutTeller(window, [&told](TextPaste::Cut cut) { told.append(cut); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The menus open at once, their Paste on: somebody holds the clipboard.
    EXPECT_LT(longestStopDuring([&] {
                  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4),
                                          line->mapToGlobal(QPoint(4, 4)));
                  QApplication::sendEvent(line, &event);
                  auto* menu = line->findChild<QMenu*>(QStringLiteral("text-edit-menu"));
                  EXPECT_TRUE(menuPasteEnabled(menu));
                  delete menu;
              }),
              waitedForTheHolderMs)
        << "a line edit's menu";
    EXPECT_LT(longestStopDuring([&] {
                  const std::unique_ptr<QMenu> menu(multi->createStandardContextMenu());
                  EXPECT_TRUE(menuPasteEnabled(menu.get()));
              }),
              waitedForTheHolderMs)
        << "the editor's own menu";
    EXPECT_LT(longestStopDuring([&] {
                  const std::unique_ptr<QMenu> menu(TextEditMenu::create(*multi, AppLanguage::english));
                  EXPECT_TRUE(menuPasteEnabled(menu.get()));
              }),
              waitedForTheHolderMs)
        << "the program's menu";

    // A middle click pastes the selection on a worker, and a holder that never answers is told.
    const auto middleClicksTellNoAnswer = [&] {
        for (QWidget* clicked : {static_cast<QWidget*>(line), multi->viewport()}) {
            told.clear();
            EXPECT_LT(
                longestStopDuring([&] { QTest::mouseClick(clicked, Qt::MiddleButton, {}, QPoint(4, 4)); }),
                waitedForTheHolderMs)
                << clicked->metaObject()->className();
            ASSERT_TRUE(eventually([&told] { return !told.isEmpty(); }, silentHolderDeadlineMs + 2000));
            EXPECT_EQ(told, QList<TextPaste::Cut>{TextPaste::Cut::notAnswered});
        }
    };
    middleClicksTellNoAnswer();
    EXPECT_EQ(line->text(), "ab");
    EXPECT_EQ(multi->toPlainText(), "ab");

    // The paste keys of a line edit and a spin box: keys typed after them land.
    const std::pair<QWidget*, QLineEdit*> fields[] = {{line, line}, {spin, spin->findChild<QLineEdit*>()}};
    for (const auto& [keys, edit] : fields) {
        told.clear();
        keys->setFocus();
        QTest::keyClick(keys, Qt::Key_End);
        const QString before = edit->text();
        EXPECT_LT(longestStopDuring([&] {
                      QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
                      QTest::keyClicks(keys, "5");
                  }),
                  waitedForTheHolderMs)
            << keys->metaObject()->className();
        ASSERT_TRUE(eventually([&] { return edit->text() == before + "5"; }, silentHolderDeadlineMs + 2000));
        EXPECT_EQ(told, QList<TextPaste::Cut>{TextPaste::Cut::droppedForTyping});
    }

    // A holder of the selection that answers: a middle click pastes the selection, not the clipboard.
    selection.kill();
    StandInClipboardOwner answering(display, "whole", "sel", 65536, 0, QStringLiteral("PRIMARY"));
    ASSERT_TRUE(answering.owns());
    line->setText(QStringLiteral("ab"));
    // One field at a time: a click into another field leaves the first, whose paste is dropped.
    QTest::mouseClick(line, Qt::MiddleButton, {}, QPoint(4, 4));
    ASSERT_TRUE(eventually([&] { return line->text().contains("sel"); }, silentHolderDeadlineMs + 2000));
    QTest::mouseClick(multi->viewport(), Qt::MiddleButton, {}, QPoint(4, 4));
    ASSERT_TRUE(
        eventually([&] { return multi->toPlainText().contains("sel"); }, silentHolderDeadlineMs + 2000));
    EXPECT_EQ(line->text().size(), 5);
    EXPECT_EQ(multi->toPlainText().size(), 5);

    // The program holding the clipboard itself, and a silent holder of the selection: a middle click
    // still reads the selection on a worker, and says the holder did not answer.
    QGuiApplication::clipboard()->setText(QStringLiteral("own"));
    ASSERT_TRUE(eventually([] { return QGuiApplication::clipboard()->ownsClipboard(); }));
    StandInClipboardOwner silentSelection(display, "silent", "text", 65536, 0, QStringLiteral("PRIMARY"));
    ASSERT_TRUE(silentSelection.owns());
    middleClicksTellNoAnswer();
    // Another middle click takes the place of the paste under way without a word, the key typed
    // meanwhile landing first.
    told.clear();
    line->setText(QStringLiteral("ab"));
    line->setFocus();
    QTest::mouseClick(line, Qt::MiddleButton, {}, QPoint(4, 4));
    QTest::keyClicks(line, "k");
    QTest::mouseClick(line, Qt::MiddleButton, {}, QPoint(4, 4));
    EXPECT_TRUE(line->text().contains("k"));
    ASSERT_TRUE(eventually([&told] { return !told.isEmpty(); }, silentHolderDeadlineMs + 2000));
    ASSERT_TRUE(afterTimersDueWithin(100));
    EXPECT_EQ(told, QList<TextPaste::Cut>{TextPaste::Cut::notAnswered});
    QGuiApplication::clipboard()->clear();

    // Nobody holds the clipboard: the menus' Paste is off.
    clipboard.kill();
    ASSERT_TRUE(eventually([] { return !TextPaste::canPaste(ClipboardTextReader::Selection::clipboard); }));
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4), line->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(line, &event);
    auto* menu = line->findChild<QMenu*>(QStringLiteral("text-edit-menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menuPasteEnabled(menu));
    delete menu;
    const std::unique_ptr<QMenu> ownMenu(multi->createStandardContextMenu());
    EXPECT_FALSE(menuPasteEnabled(ownMenu.get()));
    TextPaste::setClipboardReader(nullptr);
}

namespace {

// What a right click on a widget showed: whether a menu came, and whether it had a Paste that was on.
struct ClipboardOwnerMenuSeen {
    bool shown = false;
    bool pasteOn = false;
};

// Right-clicks `clicked` where its middle is and closes the menu that comes (Qt's spin box runs its
// menu in a loop of its own, which ends only once the menu closes).
ClipboardOwnerMenuSeen rightClickMenu(QWidget& clicked)
{
    ClipboardOwnerMenuSeen seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            seen.shown = true;
            seen.pasteOn = menuPasteEnabled(menu);
            menu->close();
        }
    });
    closer.start(5);
    // As the window sends it on a right click: to the widget under the pointer, and on to the
    // widgets around it while none takes it.
    const QPoint at = clicked.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, clicked.mapToGlobal(at));
    QApplication::sendEvent(&clicked, &event);
    eventually([&seen] { return seen.shown; }, 1000);
    return seen;
}

} // namespace

// Every kind of widget with a context menu: none asks the holder of the clipboard anything on the
// main thread (Qt's menus ask whether it holds text, and wait for the answer), and a menu that
// pastes does it through the worker.
TEST(ClipboardOwnerOnXcbMenusInnerTest, DISABLED_OnQtsConnection)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "needs Qt on the xcb platform";
    }
    const QString display = qEnvironmentVariable("DISPLAY");
    TextPaste::setClipboardReader(
        std::make_shared<X11ClipboardTextReader>(display.toLocal8Bit(), silentHolderDeadlineMs));
    auto silent = std::make_unique<StandInClipboardOwner>(display, "silent", "text");
    ASSERT_TRUE(silent->owns());

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* spin = new QSpinBox;
    spin->setRange(1, 200);
    spin->setValue(12);
    spin->setSuffix(QStringLiteral(" items"));
    auto* dateTime = new QDateTimeEdit(QDateTime(QDate(2026, 4, 1), QTime(9, 30)));
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->addItem(QStringLiteral("ab"));
    auto* readOnlySpin = new QSpinBox;
    readOnlySpin->setReadOnly(true);
    auto* readOnlyLine = new QLineEdit(QStringLiteral("ab"));
    readOnlyLine->setReadOnly(true);
    auto* readOnlyPlain = new QPlainTextEdit(QStringLiteral("ab"));
    readOnlyPlain->setReadOnly(true);
    auto* browser = new QTextBrowser;
    browser->setPlainText(QStringLiteral("ab"));
    auto* label = new QLabel(QStringLiteral("selectable words"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QWidget* widget : std::initializer_list<QWidget*>{spin, dateTime, combo, readOnlySpin, readOnlyLine,
                                                           readOnlyPlain, browser, label}) {
        layout->addWidget(widget);
    }
    QList<TextPaste::Cut> told;
    TextPaste::setCutTeller(window, [&told](TextPaste::Cut cut) { told.append(cut); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Where a right click lands: the line edit inside a box, the viewport of a text view.
    const auto under = [&window](QWidget* widget) {
        QWidget* child = window.childAt(widget->mapTo(&window, widget->rect().center()));
        return child ? child : widget;
    };
    const struct {
        const char* kind;
        QWidget* widget;
        bool hasMenu;
        bool pastes; // its menu has a Paste, on: somebody holds the clipboard
    } kinds[] = {
        {"spin box", spin, true, true},
        {"date and time edit", dateTime, true, true},
        {"editable combo box", combo, true, true},
        {"read-only spin box", readOnlySpin, true, false},
        {"read-only line edit", readOnlyLine, true, false},
        {"read-only plain text view", readOnlyPlain, true, false},
        {"text browser", browser, true, false},
        // Qt gives a label of plain text no menu.
        {"selectable label", label, false, false},
    };
    for (const auto& kind : kinds) {
        ClipboardOwnerMenuSeen seen;
        EXPECT_LT(longestStopDuring([&] { seen = rightClickMenu(*under(kind.widget)); }),
                  waitedForTheHolderMs)
            << kind.kind;
        EXPECT_EQ(seen.shown, kind.hasMenu) << kind.kind;
        EXPECT_EQ(seen.pasteOn, kind.pastes) << kind.kind;
    }

    // The spin box's menu pastes through the worker: a holder that never answers is told. (Qt's own
    // menu, were it to come, is closed.)
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup && popup->objectName() != QStringLiteral("text-edit-menu")) {
            popup->close();
        }
    });
    closer.start(100);
    spin->setFocus();
    // The menu's Paste with the caret after "12".
    const auto pasteFromMenu = [spin] {
        spin->findChild<QLineEdit*>()->setCursorPosition(2);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4), spin->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(spin, &event);
        auto* menu = spin->findChild<QMenu*>(QStringLiteral("text-edit-menu"));
        ASSERT_NE(menu, nullptr);
        menu->findChild<QAction*>(QStringLiteral("edit-paste"))->trigger();
        delete menu;
    };
    told.clear();
    EXPECT_LT(longestStopDuring(pasteFromMenu), waitedForTheHolderMs);
    ASSERT_TRUE(eventually([&told] { return !told.isEmpty(); }, silentHolderDeadlineMs + 2000));
    EXPECT_EQ(told, QList<TextPaste::Cut>{TextPaste::Cut::notAnswered});
    EXPECT_EQ(spin->value(), 12);

    // A holder that answers: the text goes in where the caret is.
    silent.reset();
    StandInClipboardOwner answering(display, "whole", "7");
    ASSERT_TRUE(answering.owns());
    pasteFromMenu();
    ASSERT_TRUE(eventually([spin] { return spin->value() == 127; }, silentHolderDeadlineMs + 2000));
    TextPaste::setClipboardReader(nullptr);
}

// What another program drags onto the program's fields and file drop areas: the toolkit would ask
// that program for it on the main thread when the drop comes, and wait five seconds for each form
// asked of one that never answers.
TEST(ClipboardOwnerOnXcbDropInnerTest, DISABLED_OnQtsConnection)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "needs Qt on the xcb platform";
    }
    const QString display = qEnvironmentVariable("DISPLAY");
    TextPaste::setClipboardReader(
        std::make_shared<X11ClipboardTextReader>(display.toLocal8Bit(), silentHolderDeadlineMs));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit(QStringLiteral("ab"));
    auto* multi = new SafePasteTextEdit;
    multi->setPlainText(QStringLiteral("ab"));
    multi->moveCursor(QTextCursor::End);
    layout->addWidget(line);
    layout->addWidget(multi);
    QList<TextPaste::Cut> told;
    TextPaste::setCutTeller(window, [&told](TextPaste::Cut cut) { told.append(cut); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The icon rules sheet's tile takes a picture file dragged from a file manager.
    QTemporaryDir dir;
    WebsiteStore store(dir.filePath(QStringLiteral("websites.json")));
    WebsiteIconRulesSheet sheet(store, AppLanguage::english);
    TextPaste::setCutTeller(sheet, [&told](TextPaste::Cut cut) { told.append(cut); });
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QWidget* tile = nullptr;
    for (QAbstractButton* button : sheet.findChildren<QAbstractButton*>()) {
        tile = button->acceptDrops() ? button : tile;
    }
    ASSERT_NE(tile, nullptr);
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString pictureFile = dir.filePath(QStringLiteral("icon.png"));
    ASSERT_TRUE(picture.save(pictureFile));

    const struct {
        const char* kind;
        QWidget* target;
        QPoint at; // where on the target it is dropped
        QString form;
        QByteArray dragged;
        std::function<bool()> landed;
        std::function<bool()> unchanged;
    } drops[] = {
        {"line edit",
         line,
         line->rect().center(),
         {},
         "dropped",
         [line] { return line->text() == "abdropped"; },
         [line] { return line->text() == "ab"; }},
        // Where it is dropped, before the caret at the end.
        {"multi-line field",
         multi->viewport(),
         QPoint(2, multi->fontMetrics().height() / 2),
         {},
         "dropped",
         [multi] { return multi->toPlainText() == "droppedab"; },
         [multi] { return multi->toPlainText() == "ab"; }},
        {"icon tile", tile, tile->rect().center(), QStringLiteral("text/uri-list"),
         "# a file manager's comment\r\n" + QUrl::fromLocalFile(pictureFile).toEncoded() + "\r\n",
         [&sheet] { return sheet.cropSheet() != nullptr; },
         [&sheet] { return sheet.cropSheet() == nullptr && !sheet.errorMessage(); }},
    };
    for (const auto& drop : drops) {
        const QPoint at = drop.target->mapToGlobal(drop.at);
        QStringList dropOn{QString::number(drop.target->window()->winId()), QString::number(at.x()),
                           QString::number(at.y())};
        if (!drop.form.isEmpty()) {
            dropOn.append(drop.form);
        }
        // It drags half a second after it holds the selection; the drop is answered at once, and the
        // read ends at its deadline.
        told.clear();
        StandInClipboardOwner silent(display, "silent", drop.dragged, 65536, 0,
                                     QStringLiteral("XdndSelection"), dropOn);
        ASSERT_TRUE(silent.owns()) << drop.kind;
        EXPECT_LT(longestStopDuring([&] {
                      EXPECT_TRUE(eventually([&] { return silent.hasBeenToldDropFinished(); },
                                             silentHolderDeadlineMs + 3000))
                          << drop.kind;
                  }),
                  waitedForTheHolderMs)
            << drop.kind;
        EXPECT_LT(longestStopDuring([&] {
                      EXPECT_TRUE(eventually([&] { return !told.isEmpty(); }, silentHolderDeadlineMs + 3000))
                          << drop.kind;
                  }),
                  waitedForTheHolderMs)
            << drop.kind;
        EXPECT_EQ(told, QList<TextPaste::Cut>{TextPaste::Cut::dropNotAnswered}) << drop.kind;
        EXPECT_TRUE(drop.unchanged()) << drop.kind;
        silent.kill();

        StandInClipboardOwner answering(display, "whole", drop.dragged, 65536, 0,
                                        QStringLiteral("XdndSelection"), dropOn);
        ASSERT_TRUE(answering.owns()) << drop.kind;
        ASSERT_TRUE(
            eventually([&] { return answering.hasBeenToldDropFinished(); }, silentHolderDeadlineMs + 3000))
            << drop.kind;
        EXPECT_TRUE(eventually(drop.landed, silentHolderDeadlineMs + 3000)) << drop.kind;
    }
    // The multi-line field's drop is one step to undo.
    multi->undo();
    EXPECT_EQ(multi->toPlainText(), "ab");
    TextPaste::setClipboardReader(nullptr);
}
