// A pasted text of many thousands of lines (the websites' bulk import) goes into a multi-line field
// over several turns of the event loop, so that the window is never held for all of it; it is still
// one undo step, what the user does meanwhile acts on the whole text, and a text set meanwhile
// drops the rest of it.
#include "Support/Eventually.h"
#include "Support/HeldClipboardReader.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Shared/ClipboardPasteRead.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/TextPaste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

QString longPasteLines(int count)
{
    QString lines;
    for (int n = 0; n < count; ++n) {
        lines += QStringLiteral("Site %1\thttps://site-%1.example.org/\n").arg(n);
    }
    return lines;
}

// The field as the bulk import sheet has it, with "ab" typed, and whether the event loop turned
// before a paste of `lines` was all in.
struct LongPasteField {
    SafePasteTextEdit field;
    QString lines;

    explicit LongPasteField(QString pasted = longPasteLines(25'000)) : lines(std::move(pasted))
    {
        field.setMaximumLength(4'000'000);
        field.show();
        field.activateWindow();
        field.setFocus();
        settle();
        QTest::keyClicks(&field, "ab");
        QGuiApplication::clipboard()->setText(lines);
    }
    // Pastes with Ctrl+V; true when a turn of the event loop came while the text was not all in.
    bool pasteTurnsTheLoop()
    {
        bool turned = false;
        bool wholeThen = false;
        QTimer::singleShot(0, &field, [&] {
            turned = true;
            wholeThen = field.toPlainText().size() == 2 + lines.size();
        });
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(eventually([&turned] { return turned; }));
        return !wholeThen;
    }
};

} // namespace

TEST(LongPasteTest, ALongPasteLetsTheLoopTurnAndAKeyMeanwhileComesAfterAllOfItInOneUndoStep)
{
    LongPasteField paste;
    EXPECT_TRUE(paste.pasteTurnsTheLoop());
    // The key lands after the whole text, and is undone alone; the paste then goes in one step.
    QTest::keyClicks(&paste.field, "z");
    EXPECT_EQ(paste.field.toPlainText(), "ab" + paste.lines + "z");
    QTest::keySequence(&paste.field, QKeySequence::Undo);
    EXPECT_EQ(paste.field.toPlainText(), "ab" + paste.lines);
    QTest::keySequence(&paste.field, QKeySequence::Undo);
    EXPECT_EQ(paste.field.toPlainText(), "ab");
    QTest::keySequence(&paste.field, QKeySequence::Redo);
    EXPECT_EQ(paste.field.toPlainText(), "ab" + paste.lines);

    // Left alone, it goes in whole, the caret after it.
    QTest::keySequence(&paste.field, QKeySequence::Undo);
    paste.pasteTurnsTheLoop();
    ASSERT_TRUE(eventually([&paste] { return paste.field.toPlainText() == "ab" + paste.lines; }));
    EXPECT_EQ(paste.field.textCursor().position(), paste.field.document()->characterCount() - 1);
}

// A few hundred lines of thousands of characters each go in over several turns too, whole and in
// order: a pair of surrogates and a letter with its accent stay together across pieces.
TEST(LongPasteTest, LongLinesGoInAFewAtATimeWholeAndInOrder)
{
    QString pasted;
    for (int n = 0; n < 300; ++n) {
        QString line = QStringLiteral("line %1 ").arg(n) + QString(1500, QLatin1Char('w'));
        line.replace(700, 3, QStringLiteral("😀e\u0301"));
        pasted += line + QLatin1Char('\n');
    }
    LongPasteField paste(pasted);
    EXPECT_TRUE(paste.pasteTurnsTheLoop());
    ASSERT_TRUE(eventually([&paste] { return !paste.field.isPasting(); }));
    EXPECT_EQ(paste.field.toPlainText(), "ab" + pasted);
    QTest::keySequence(&paste.field, QKeySequence::Undo);
    EXPECT_EQ(paste.field.toPlainText(), "ab");
}

// What listens to the field hears of a long paste once, when all of it is in, not once a piece.
TEST(LongPasteTest, ALongPasteIsHeardOnceWithTheWholeText)
{
    LongPasteField paste;
    QStringList heard;
    QObject::connect(&paste.field, &QPlainTextEdit::textChanged, &paste.field,
                     [&] { heard.append(paste.field.toPlainText()); });
    EXPECT_TRUE(paste.pasteTurnsTheLoop());
    ASSERT_TRUE(eventually([&paste] { return !paste.field.isPasting(); }));
    EXPECT_EQ(heard, QStringList{"ab" + paste.lines});
}

TEST(LongPasteTest, ATextSetWhileALongPasteGoesInDropsTheRestOfIt)
{
    LongPasteField paste;
    EXPECT_TRUE(paste.pasteTurnsTheLoop());
    paste.field.setPlainText(QStringLiteral("set anew"));
    ASSERT_TRUE(afterTimersDueWithin(50));
    EXPECT_EQ(paste.field.toPlainText(), "set anew");
}

// A pasted run with nowhere to break a line (a token, an address, encoded data) longer than the field
// wraps at words makes the field wrap anywhere: the token starts on the first line, after the words
// before it. It goes in whole and in order, in one undo step, and once it is gone the field wraps at
// words again. A run one character shorter keeps the words' wrapping.
TEST(LongPasteTest, APastedRunWithNowhereToBreakALineWrapsAnywhere)
{
    const qsizetype longest = SafePasteTextEdit::kLongestWordWrappedRun;
    const struct {
        qsizetype run;
        bool anywhere;
    } cases[] = {{longest, false}, {longest + 1, true}, {100'000 - 16, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.run);
        SafePasteTextEdit field;
        field.resize(300, 200);
        field.show();
        settle();
        // An emoji in the run lands whole.
        QString run(test.run, QLatin1Char('x'));
        if (run.size() > 4100) {
            run.replace(4095, 2, QStringLiteral("😀"));
        }
        const QString pasted = QStringLiteral("words before ") + run;
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(eventually([&field] { return !field.isPasting(); }));
        EXPECT_EQ(field.toPlainText(), pasted);
        const QTextLayout* layout = field.document()->firstBlock().layout();
        ASSERT_GT(layout->lineCount(), 1);
        EXPECT_EQ(layout->lineAt(0).textLength() > QStringLiteral("words before ").size(), test.anywhere);
        QTest::keySequence(&field, QKeySequence::Undo);
        EXPECT_EQ(field.toPlainText(), QString());
        QTest::keyClicks(&field, "a b");
        EXPECT_EQ(field.document()->defaultTextOption().wrapMode(), field.wordWrapMode());
    }
}

// With a clipboard reader, Ctrl+V returns at once and the text goes in as it arrives; a key pressed
// meanwhile is kept and lands after it, a text set meanwhile drops it, and a read that failed is told.
TEST(LongPasteTest, AClipboardTextReadOnAWorkerGoesInAsItArrivesAndKeysMeanwhileLandAfterIt)
{
    const QString pasted = longPasteLines(3);
    auto reader = std::make_shared<HeldClipboardReader>(pasted);
    const ClipboardReaderSet set(reader);
    LongPasteField paste;

    QTest::keyClick(&paste.field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(reader->asked());
    EXPECT_EQ(paste.field.toPlainText(), "ab");
    EXPECT_TRUE(paste.field.isPasting());
    reader->let();
    ASSERT_TRUE(eventually([&] { return paste.field.toPlainText() == "ab" + pasted; }));
    EXPECT_FALSE(paste.field.isPasting());

    QTest::keyClick(&paste.field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(reader->asked());
    QTest::keyClicks(&paste.field, "z");
    EXPECT_EQ(paste.field.toPlainText(), "ab" + pasted);
    reader->let();
    ASSERT_TRUE(eventually([&] { return !paste.field.isPasting(); }));
    EXPECT_EQ(paste.field.toPlainText(), "ab" + pasted + pasted + "z");
    QTest::keySequence(&paste.field, QKeySequence::Undo);
    EXPECT_EQ(paste.field.toPlainText(), "ab" + pasted + pasted);

    QTest::keyClick(&paste.field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(reader->asked());
    paste.field.setPlainText(QStringLiteral("set anew"));
    reader->let();
    ASSERT_TRUE(eventually([&paste] { return !paste.field.isPasting(); }));
    ASSERT_TRUE(afterTimersDueWithin(50));
    EXPECT_EQ(paste.field.toPlainText(), "set anew");

    QList<TextPaste::Cut> told;
    TextPaste::setCutTeller(paste.field, [&told](TextPaste::Cut cut) { told.append(cut); });
    auto silent = std::make_shared<HeldClipboardReader>(
        ClipboardTextReader::Read{ClipboardTextReader::Outcome::noAnswer, {}});
    const ClipboardReaderSet failing(silent);
    QTest::keyClick(&paste.field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(silent->asked());
    silent->let();
    ASSERT_TRUE(eventually([&paste] { return !paste.field.isPasting(); }));
    EXPECT_EQ(paste.field.toPlainText(), "set anew");
    EXPECT_EQ(told, QList<TextPaste::Cut>{TextPaste::Cut::notAnswered});
}

// A line edit's paste of another program's text keeps its place: a click meanwhile moves the caret,
// but the text goes over the selection there was. A text set meanwhile drops the paste without a
// word; sixteen keys wait for the text, and a seventeenth drops it with one, every key in order.
TEST(LongPasteTest, ALineEditsPasteKeepsItsPlaceAndATextSetMeanwhileDropsIt)
{
    auto reader = std::make_shared<HeldClipboardReader>(QStringLiteral("PASTED"));
    const ClipboardReaderSet set(reader);
    QLineEdit field(QStringLiteral("abcd"));
    QList<TextPaste::Cut> told;
    TextPaste::setCutTeller(field, [&told](TextPaste::Cut cut) { told.append(cut); });
    field.show();
    field.setFocus();
    settle();

    field.setSelection(1, 2);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(reader->asked());
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(2, field.height() / 2));
    EXPECT_EQ(field.cursorPosition(), 0);
    reader->let();
    ASSERT_TRUE(eventually([&field] { return !TextPaste::isReading(field); }));
    EXPECT_EQ(field.text(), "aPASTEDd");
    EXPECT_EQ(told, QList<TextPaste::Cut>());

    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(reader->asked());
    field.setText(QStringLiteral("set anew"));
    reader->let();
    ASSERT_TRUE(eventually([&field] { return !TextPaste::isReading(field); }));
    ASSERT_TRUE(afterTimersDueWithin(50));
    EXPECT_EQ(field.text(), "set anew");
    EXPECT_EQ(told, QList<TextPaste::Cut>());

    const QString sixteen = QStringLiteral("abcdefghijklmnop");
    ASSERT_EQ(sixteen.size(), ClipboardPasteRead::kMostHeldKeys);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(reader->asked());
    QTest::keyClicks(&field, sixteen);
    EXPECT_TRUE(TextPaste::isReading(field)) << "sixteen keys wait for the text";
    EXPECT_EQ(field.text(), "set anew");
    QTest::keyClicks(&field, "q");
    EXPECT_FALSE(TextPaste::isReading(field));
    EXPECT_EQ(field.text(), "set anew" + sixteen + "q");
    EXPECT_EQ(told, QList<TextPaste::Cut>{TextPaste::Cut::droppedForTyping});
    reader->let();
    ASSERT_TRUE(afterTimersDueWithin(50));
    EXPECT_EQ(field.text(), "set anew" + sixteen + "q");

    // The keyboard going elsewhere: the keys kept land in the field they were typed into, at once.
    told.clear();
    field.setText(QStringLiteral("ab"));
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(reader->asked());
    QTest::keyClicks(&field, "k");
    QFocusEvent away(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&field, &away);
    EXPECT_FALSE(TextPaste::isReading(field));
    EXPECT_EQ(field.text(), "abk");
    EXPECT_EQ(told, QList<TextPaste::Cut>{TextPaste::Cut::droppedForTyping});
    reader->let();
    ASSERT_TRUE(afterTimersDueWithin(50));
    EXPECT_EQ(field.text(), "abk");

    // A read-only field asks nobody for a text, and keeps no keys.
    field.setReadOnly(true);
    EXPECT_TRUE(TextPaste::paste(field));
    EXPECT_FALSE(TextPaste::isReading(field));
}

// A click while the text is still coming over does not wait for it, and the text goes in where the
// caret was when it was asked for. Keys kept longer than the field waits, or followed by a click,
// land at once and the late paste is dropped with a word: its text, coming later, is let go.
TEST(LongPasteTest, AClickMeanwhileLeavesThePasteItsPlaceAndTypingOnDropsALatePaste)
{
    auto reader = std::make_shared<HeldClipboardReader>(QStringLiteral("PASTED"));
    const ClipboardReaderSet set(reader);
    LongPasteField paste;
    QList<TextPaste::Cut> told;
    TextPaste::setCutTeller(paste.field, [&told](TextPaste::Cut cut) { told.append(cut); });

    QTest::keyClick(&paste.field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(reader->asked());
    QTest::mouseClick(paste.field.viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(paste.field.textCursor().position(), 0);
    reader->let();
    ASSERT_TRUE(eventually([&paste] { return !paste.field.isPasting(); }));
    EXPECT_EQ(paste.field.toPlainText(), "abPASTED");
    EXPECT_EQ(told, QList<TextPaste::Cut>());

    for (const bool clicks : {false, true}) {
        SCOPED_TRACE(clicks ? "a click after the keys" : "typing on");
        told.clear();
        paste.field.moveCursor(QTextCursor::End);
        QTest::keyClick(&paste.field, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(reader->asked());
        QTest::keyClicks(&paste.field, "q");
        EXPECT_EQ(paste.field.toPlainText(), "abPASTED");
        if (clicks) {
            QTest::mouseClick(paste.field.viewport(), Qt::LeftButton, {}, QPoint(1, 1));
        } else {
            ASSERT_TRUE(afterTimersDueWithin(SafePasteTextEdit::kLongestHeldInputMs + 100));
        }
        EXPECT_FALSE(paste.field.isPasting());
        EXPECT_EQ(paste.field.toPlainText(), "abPASTEDq");
        EXPECT_EQ(told, QList<TextPaste::Cut>{TextPaste::Cut::droppedForTyping});
        reader->let();
        ASSERT_TRUE(afterTimersDueWithin(50));
        EXPECT_EQ(paste.field.toPlainText(), "abPASTEDq");
        paste.field.setPlainText(QStringLiteral("abPASTED"));
    }
}

namespace {

// A window of two line edits, "ab" in the first, the keyboard at `focused` (0: the first).
struct TwoLineEdits {
    QDialog window;
    QLineEdit* first = new QLineEdit(QStringLiteral("ab"));
    QLineEdit* second = new QLineEdit;

    explicit TwoLineEdits(int focused)
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(first);
        column->addWidget(second);
        window.show();
        window.activateWindow();
        (focused == 0 ? first : second)->setFocus();
        settle();
    }
};

} // namespace

// A key that leaves the field or closes its window, and a click into another field, act at once
// while another program's text is still coming over: the keys kept meanwhile land in the field they
// were typed into, and the paste is dropped (its text, coming later, is let go).
TEST(LongPasteTest, AKeyOrClickThatLeavesTheFieldActsAtOnceAndDropsThePaste)
{
    const struct {
        const char* name;
        QString typed;
        std::function<void(QLineEdit& first, QLineEdit& second)> leave;
        QList<TextPaste::Cut> told;
    } cases[] = {
        {"Tab",
         "k",
         [](QLineEdit& first, QLineEdit&) { QTest::keyClick(&first, Qt::Key_Tab); },
         {TextPaste::Cut::droppedForTyping}},
        {"Escape", "k", [](QLineEdit& first, QLineEdit&) { QTest::keyClick(&first, Qt::Key_Escape); }, {}},
        {"a click into another field",
         {},
         [](QLineEdit&, QLineEdit& second) { QTest::mouseClick(&second, Qt::LeftButton); },
         {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto reader = std::make_shared<HeldClipboardReader>(QStringLiteral("PASTED"));
        const ClipboardReaderSet set(reader);
        TwoLineEdits fields(0);
        QLineEdit* first = fields.first;
        QLineEdit* second = fields.second;
        QDialog& window = fields.window;
        QList<TextPaste::Cut> told;
        TextPaste::setCutTeller(window, [&told](TextPaste::Cut cut) { told.append(cut); });

        QTest::keyClick(first, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(reader->asked());
        QTest::keyClicks(first, each.typed);
        each.leave(*first, *second);
        EXPECT_FALSE(TextPaste::isReading(*first));
        EXPECT_EQ(first->text(), "ab" + each.typed);
        EXPECT_TRUE(each.name != QStringLiteral("Escape") ? second->hasFocus() : window.isHidden());
        reader->let();
        ASSERT_TRUE(afterTimersDueWithin(50));
        EXPECT_EQ(first->text(), "ab" + each.typed);
        EXPECT_EQ(told, each.told);
    }
}

// The keys typed steadily after a paste wait half a second from the first of them, not from the
// last: then the late paste is dropped and they land.
TEST(LongPasteTest, KeysTypedOnAfterAPasteWaitHalfASecondFromTheFirst)
{
    auto reader = std::make_shared<HeldClipboardReader>(QStringLiteral("PASTED"));
    const ClipboardReaderSet set(reader);
    QLineEdit field(QStringLiteral("ab"));
    field.show();
    field.setFocus();
    settle();

    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(reader->asked());
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    QTest::keyClicks(&field, "x");
    ASSERT_TRUE(afterTimersDueWithin(300));
    QTest::keyClicks(&field, "y");
    // A key every 300 ms: still kept at the second key, dropped 500 ms after the first.
    ASSERT_TRUE(afterTimersDueWithin(
        int(std::max<qint64>(0, ClipboardPasteRead::kLongestHeldInputMs + 150 - sinceFirst.elapsed()))));
    EXPECT_FALSE(TextPaste::isReading(field));
    EXPECT_EQ(field.text(), "abxy");
    reader->let();
    ASSERT_TRUE(afterTimersDueWithin(50));
    EXPECT_EQ(field.text(), "abxy");
}

// A window's shortcut (Return on a save bar) pressed while a paste's text is still coming over acts
// once, after the text went in: what it saves holds the paste.
TEST(LongPasteTest, AWindowShortcutPressedWhileAPasteComesOverActsOnceAfterTheText)
{
    auto reader = std::make_shared<HeldClipboardReader>(QStringLiteral("PASTED"));
    const ClipboardReaderSet set(reader);
    QWidget window;
    auto* field = new QLineEdit(QStringLiteral("ab"), &window);
    QStringList saved;
    auto* save = new QShortcut(QKeySequence(Qt::Key_Return), &window);
    save->setContext(Qt::WindowShortcut);
    QObject::connect(save, &QShortcut::activated, &window, [&] { saved.append(field->text()); });
    window.show();
    window.activateWindow();
    field->setFocus();
    settle();

    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(reader->asked());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(saved, QStringList());
    reader->let();
    ASSERT_TRUE(eventually([field] { return !TextPaste::isReading(*field); }));
    ASSERT_TRUE(afterTimersDueWithin(50));
    EXPECT_EQ(saved, QStringList{"abPASTED"});
}

// A paste whose window was closed before its text came ends quietly: no text goes into the hidden
// field, and no word is left alone on the desktop.
TEST(LongPasteTest, APasteWhoseWindowClosedMeanwhileEndsQuietly)
{
    using Outcome = ClipboardTextReader::Outcome;
    for (const ClipboardTextReader::Read& read :
         {ClipboardTextReader::Read{Outcome::noAnswer, {}},
          ClipboardTextReader::Read{Outcome::textWithUnreadableBytes, QStringLiteral("caf\uFFFD")}}) {
        SCOPED_TRACE(int(read.outcome));
        auto reader = std::make_shared<HeldClipboardReader>(read);
        const ClipboardReaderSet set(reader);
        TwoLineEdits fields(1);
        QLineEdit* field = fields.first;
        QDialog& window = fields.window;
        // A menu's Paste: the field need not have the keyboard (nor lose it as the window closes).
        ASSERT_TRUE(TextPaste::paste(*field));
        ASSERT_TRUE(reader->asked());
        window.close();
        reader->let();
        ASSERT_TRUE(eventually([field] { return !TextPaste::isReading(*field); }));
        ASSERT_TRUE(afterTimersDueWithin(50));
        EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
        EXPECT_EQ(field->text(), "ab");
        QToolTip::hideText();
    }
}

namespace {

// A window with a multi-line field or a line edit holding "ab" and the keyboard, and a label beside
// it that takes no keyboard; what a paste into the field tells is kept.
struct LongPasteWindow {
    QWidget window;
    SafePasteTextEdit* multi = nullptr;
    QLineEdit* line = nullptr;
    QWidget* field = nullptr;
    QLabel* label = new QLabel(QStringLiteral("label"));
    QList<TextPaste::Cut> told;

    explicit LongPasteWindow(bool multiLine)
    {
        auto* column = new QVBoxLayout(&window);
        if (multiLine) {
            multi = new SafePasteTextEdit;
            multi->setPlainText(QStringLiteral("ab"));
            multi->moveCursor(QTextCursor::End);
            field = multi;
        } else {
            line = new QLineEdit(QStringLiteral("ab"));
            field = line;
        }
        column->addWidget(field);
        column->addWidget(label);
        TextPaste::setCutTeller(window, [this](TextPaste::Cut cut) { told.append(cut); });
        window.show();
        window.activateWindow();
        field->setFocus();
        settle();
    }
    QString text() const { return multi ? multi->toPlainText() : line->text(); }
    bool reading() const { return multi ? multi->isReading() : TextPaste::isReading(*line); }
    // Where the pointer's clicks into the field go.
    QWidget* clicked() const { return multi ? multi->viewport() : field; }
};

} // namespace

// What neither types nor leaves the field while another program's text is still coming over leaves
// the paste its place, however long the text takes: a modifier pressed and let go alone, the field's
// menu opened, a click that takes no keyboard. The text lands with no word. A letter typed
// with Shift is typing: it lands, and the late paste is dropped with a word.
TEST(LongPasteTest, WhatNeitherTypesNorLeavesTheFieldLeavesThePasteItsPlace)
{
    const struct {
        const char* name;
        std::function<void(LongPasteWindow&)> act;
        QString typed;
    } cases[] = {
        {"every modifier and lock key pressed alone",
         [](LongPasteWindow& at) {
             for (const Qt::Key key :
                  {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Meta, Qt::Key_Alt, Qt::Key_AltGr, Qt::Key_Super_L,
                   Qt::Key_Super_R, Qt::Key_Hyper_L, Qt::Key_Hyper_R, Qt::Key_Mode_switch, Qt::Key_CapsLock,
                   Qt::Key_NumLock, Qt::Key_ScrollLock}) {
                 // Sent as the window system sends them: QTest has no text for most of them.
                 QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                 QApplication::sendEvent(at.field, &press);
                 QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
                 QApplication::sendEvent(at.field, &release);
             }
         },
         {}},
        {"the field's menu opened",
         [](LongPasteWindow& at) {
             // A right click: the press, and the menu event the window sends with it to the widget
             // under the pointer.
             const QPoint point(4, 4);
             QTest::mousePress(at.clicked(), Qt::RightButton, {}, point);
             QContextMenuEvent event(QContextMenuEvent::Mouse, point, at.clicked()->mapToGlobal(point));
             QApplication::sendEvent(at.clicked(), &event);
             ASSERT_NE(QApplication::activePopupWidget(), nullptr);
         },
         {}},
        {"a click on a label", [](LongPasteWindow& at) { QTest::mouseClick(at.label, Qt::LeftButton); }, {}},
        {"a capital typed with Shift",
         [](LongPasteWindow& at) {
             QTest::keyPress(at.field, Qt::Key_Shift);
             QTest::keyClick(at.field, 'A', Qt::ShiftModifier);
             QTest::keyRelease(at.field, Qt::Key_Shift);
         },
         QStringLiteral("A")},
    };
    for (const bool multiLine : {true, false}) {
        for (const auto& each : cases) {
            SCOPED_TRACE(std::string(multiLine ? "multi-line, " : "line edit, ") + each.name);
            auto reader = std::make_shared<HeldClipboardReader>(QStringLiteral("PASTED"));
            const ClipboardReaderSet set(reader);
            LongPasteWindow at(multiLine);

            QTest::keyClick(at.field, Qt::Key_V, Qt::ControlModifier);
            ASSERT_TRUE(reader->asked());
            each.act(at);
            ASSERT_TRUE(afterTimersDueWithin(ClipboardPasteRead::kLongestHeldInputMs + 100));
            EXPECT_EQ(at.window.focusWidget(), at.field);
            EXPECT_EQ(at.reading(), each.typed.isEmpty());
            reader->let();
            ASSERT_TRUE(eventually([&at] { return !at.reading(); }));
            ASSERT_TRUE(afterTimersDueWithin(50));
            if (QWidget* menu = QApplication::activePopupWidget()) {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
            // The right button let go once its menu is closed: held, it would turn the keyboard's
            // moves in the tests after this one into clicks.
            if (QGuiApplication::mouseButtons() & Qt::RightButton) {
                QTest::mouseRelease(at.clicked(), Qt::RightButton, {}, QPoint(4, 4));
            }
            if (each.typed.isEmpty()) {
                EXPECT_EQ(at.text(), "abPASTED");
                EXPECT_EQ(at.told, QList<TextPaste::Cut>());
            } else {
                EXPECT_EQ(at.text(), "ab" + each.typed);
                EXPECT_EQ(at.told, QList<TextPaste::Cut>{TextPaste::Cut::droppedForTyping});
            }
        }
    }
}

// Another window taking the keyboard (the launcher's panel, opened by its hot key) while another
// program's text is still coming over: typing there is going on typing, and drops the paste with the
// word typing on in the field gives; with nothing typed there, the text lands in the field, which kept
// its focus in its own window.
TEST(LongPasteTest, TypingInTheWindowThatTookTheKeyboardDropsThePasteWithAWord)
{
    for (const bool multiLine : {true, false}) {
        for (const bool typed : {true, false}) {
            SCOPED_TRACE(std::string(multiLine ? "multi-line" : "line edit") +
                         (typed ? ", typed in the other window" : ", nothing typed"));
            auto reader = std::make_shared<HeldClipboardReader>(QStringLiteral("PASTED"));
            const ClipboardReaderSet set(reader);
            LongPasteWindow at(multiLine);
            QTest::keyClick(at.field, Qt::Key_V, Qt::ControlModifier);
            ASSERT_TRUE(reader->asked());

            QLineEdit panel;
            panel.show();
            QApplication::setActiveWindow(&panel);
            panel.setFocus();
            ASSERT_TRUE(eventually([&panel] { return panel.hasFocus(); }));
            ASSERT_FALSE(at.field->hasFocus());
            if (typed) {
                QTest::keyClicks(&panel, "q");
            }
            reader->let();
            ASSERT_TRUE(eventually([&at] { return !at.reading(); }));
            ASSERT_TRUE(afterTimersDueWithin(50));
            EXPECT_EQ(at.text(), typed ? "ab" : "abPASTED");
            EXPECT_EQ(at.told, typed ? QList<TextPaste::Cut>{TextPaste::Cut::droppedForTyping}
                                     : QList<TextPaste::Cut>());
            EXPECT_EQ(panel.text(), typed ? "q" : "");
        }
    }
}

// A paste of the program's own text (the toolkit hands it over at once) takes the place of another
// program's text still coming over: that text, coming later, is let go, and only the second lands.
TEST(LongPasteTest, APasteOfTheProgramsOwnTextTakesThePlaceOfOneStillComingOver)
{
    for (const bool multiLine : {true, false}) {
        SCOPED_TRACE(multiLine ? "multi-line" : "line edit");
        auto reader = std::make_shared<HeldClipboardReader>(QStringLiteral("FIRST"));
        std::optional<ClipboardReaderSet> set(std::in_place, reader);
        LongPasteWindow at(multiLine);

        QTest::keyClick(at.field, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(reader->asked());
        // The program's own text now: read through the toolkit, with no reader.
        set.reset();
        QGuiApplication::clipboard()->setText(QStringLiteral("OWN"));
        QTest::keyClick(at.field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(at.text(), "abOWN");
        EXPECT_FALSE(at.reading());
        reader->let();
        ASSERT_TRUE(afterTimersDueWithin(100));
        EXPECT_EQ(at.text(), "abOWN");
        EXPECT_EQ(at.told, QList<TextPaste::Cut>());
        QGuiApplication::clipboard()->clear();
    }
}
