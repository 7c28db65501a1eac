// Another program holding the clipboard and the selection of the X server that Qt itself is on,
// and never answering: no menu, paste key or middle click of the program waits for it. Qt's own
// clipboard waits on the main thread for the holder's answer (five seconds for one that gives
// none), so these run the test program again on the xcb platform inside a private X server.
#include "Platform/Linux/X11ClipboardTextReader.h"
#include "Support/EventLoopStops.h"
#include "Support/Eventually.h"
#include "Support/StandInClipboardOwner.h"
#include "Support/ViewTestHelpers.h"
#include "Support/XcbInnerTestRun.h"
#include "Support/XvfbSession.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/TextEditMenu.h"
#include "Views/Shared/TextPaste.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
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

namespace {

constexpr int silentHolderDeadlineMs = 1500;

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
              100)
        << "a line edit's menu";
    EXPECT_LT(longestStopDuring([&] {
                  const std::unique_ptr<QMenu> menu(multi->createStandardContextMenu());
                  EXPECT_TRUE(menuPasteEnabled(menu.get()));
              }),
              100)
        << "the editor's own menu";
    EXPECT_LT(longestStopDuring([&] {
                  const std::unique_ptr<QMenu> menu(TextEditMenu::create(*multi, AppLanguage::english));
                  EXPECT_TRUE(menuPasteEnabled(menu.get()));
              }),
              100)
        << "the program's menu";

    // A middle click pastes the selection on a worker, and a holder that never answers is told.
    const auto middleClicksTellNoAnswer = [&] {
        for (QWidget* clicked : {static_cast<QWidget*>(line), multi->viewport()}) {
            told.clear();
            EXPECT_LT(
                longestStopDuring([&] { QTest::mouseClick(clicked, Qt::MiddleButton, {}, QPoint(4, 4)); }),
                100)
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
                  100)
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
