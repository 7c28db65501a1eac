/*
 * Drives a LauncherSearchField with hand-built Qt events and checks what it reports and what text
 * it holds. Many tests go through FieldProbe, which owns one field, sends it keys and input method
 * events, and records each signal and dock callback for the test to compare. The others put the
 * field in a window, or give it a counting layout, to check focus, the context menu, relayouts and
 * paints. Events are sent synchronously, so short texts can be checked on the next line. Long
 * texts report later, and there the order of sends, event loop turns and expectations is itself
 * what is tested.
 */
#include "Views/Launcher/LauncherSearchField.h"

#include "Support/Eventually.h"
#include "Views/Launcher/LauncherLayout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextDocumentLayout>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

#include <functional>
#include <vector>

namespace {

// Counts what the field reports.
struct FieldProbe {
    LauncherSearchField field;
    int submits = 0;
    int reveals = 0;
    int cancels = 0;
    QList<int> moves;
    QStringList edits;
    QList<int> dockIndexes;
    // Handed back to the field as the callback's result; a test sets it to false before the key to
    // play a dock place that opens nothing.
    bool dockAnswer = true;

    FieldProbe()
    {
        // The lambdas capture this probe's address, so a probe has to stay where it was built.
        // Each test, or each pass of a loop, builds its own, which also starts every count from
        // zero.
        QObject::connect(&field, &LauncherSearchField::submitRequested, [this] { ++submits; });
        QObject::connect(&field, &LauncherSearchField::revealRequested, [this] { ++reveals; });
        QObject::connect(&field, &LauncherSearchField::cancelRequested, [this] { ++cancels; });
        QObject::connect(&field, &LauncherSearchField::moveRequested, [this](int step) { moves << step; });
        QObject::connect(&field, &LauncherSearchField::textEdited,
                         [this](const QString& text) { edits << text; });
        // A callback and not a signal because the field needs the bool answer. The index counts
        // from zero: Ctrl+5 arrives here as 4.
        field.onDockShortcut = [this](int index) {
            dockIndexes << index;
            return dockAnswer;
        };
        field.resize(600, 40);
    }

    // Sends a press without a release. sendEvent returns only after the field has handled the key,
    // so no event loop turn is needed before checking. The timestamp matters only to the space bar
    // tests, which pass their own so that no real time has to go by.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString(),
               bool autoRepeat = false, quint64 timestampMs = 0)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
        event.setTimestamp(timestampMs);
        QApplication::sendEvent(&field, &event);
    }

    // Sets the preedit text alone, with no commit string, so the field enters or continues a
    // composition while its committed text stays as it was.
    void compose(const QString& preedit)
    {
        QInputMethodEvent event(preedit, {});
        QApplication::sendEvent(&field, &event);
    }

    // The event carries an empty preedit beside the commit string, so one event both ends the
    // composition and inserts the text.
    void commit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&field, &event);
    }
};

// One row of the key table: the key with its surroundings, then what the field must report after
// that single press.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    // Starts a composition before the key, and is also the expected state afterwards: a key may
    // neither end a composition nor begin one.
    bool composing;
    // Expected reports.
    int submits;
    int reveals;
    int cancels;
    QList<int> moves;
    QList<int> dockIndexes;
    QString text; // the field's committed text afterwards (it starts as "ab")
};

// GoogleTest finds this by the argument's type, so it has to sit in the same namespace as KeyCase.
// With it a failure shows the row's name; without it, the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class LauncherSearchFieldKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LauncherSearchFieldKeyTest, KeyTable)
{
    const KeyCase& c = GetParam();
    FieldProbe probe;
    // The committed text goes in before the composition, because setting a text that differs from
    // the committed one may drop the preedit, as the cleared query test shows.
    probe.field.setModelText(QStringLiteral("ab"));
    if (c.composing) {
        probe.compose(QStringLiteral("か"));
    }
    // The press carries no text of its own, so a change to "ab" comes from how the field treats
    // the key itself. Shift+Return gives "ab\n", which also shows that the caret stood at the end.
    probe.press(c.key, c.modifiers, QString(), c.autoRepeat);
    EXPECT_EQ(probe.submits, c.submits);
    EXPECT_EQ(probe.reveals, c.reveals);
    EXPECT_EQ(probe.cancels, c.cancels);
    EXPECT_EQ(probe.moves, c.moves);
    EXPECT_EQ(probe.dockIndexes, c.dockIndexes);
    EXPECT_EQ(probe.field.text(), c.text);
    EXPECT_EQ(probe.field.hasMarkedText(), c.composing) << "the composition is never lost by a key";
}

const Qt::KeyboardModifiers none = Qt::NoModifier;
const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

// After the two flags the columns read submits, reveals, cancels, moves, dock indexes, text.
// Ctrl+5 expects {4}, that is 5 - 1, while Ctrl+0 and a digit with the keypad modifier expect an
// empty list. The lambda turns each row's name into part of the test's name, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, LauncherSearchFieldKeyTest,
    ::testing::Values(
        KeyCase{"ReturnSubmits", Qt::Key_Return, none, false, false, 1, 0, 0, {}, {}, "ab"},
        KeyCase{"KeypadEnterSubmits", Qt::Key_Enter, Qt::KeypadModifier, false, false, 1, 0, 0, {}, {}, "ab"},
        KeyCase{"HeldReturnIsIgnored", Qt::Key_Return, none, true, false, 0, 0, 0, {}, {}, "ab"},
        KeyCase{"CtrlReturnReveals", Qt::Key_Return, ctrl, false, false, 0, 1, 0, {}, {}, "ab"},
        KeyCase{"EscapeCancels", Qt::Key_Escape, none, false, false, 0, 0, 1, {}, {}, "ab"},
        KeyCase{"DownMovesDown", Qt::Key_Down, none, false, false, 0, 0, 0, {1}, {}, "ab"},
        KeyCase{"UpMovesUp", Qt::Key_Up, none, false, false, 0, 0, 0, {-1}, {}, "ab"},
        KeyCase{"CtrlFiveOpensTheFifthDockItem", Qt::Key_5, ctrl, false, false, 0, 0, 0, {}, {4}, "ab"},
        KeyCase{"CtrlZeroIsNoDockKey", Qt::Key_0, ctrl, false, false, 0, 0, 0, {}, {}, "ab"},
        KeyCase{"CtrlKeypadFiveIsNoDockKey",
                Qt::Key_5,
                ctrl | Qt::KeypadModifier,
                false,
                false,
                0,
                0,
                0,
                {},
                {},
                "ab"},
        KeyCase{"ShiftReturnBreaksTheLine",
                Qt::Key_Return,
                Qt::ShiftModifier,
                false,
                false,
                0,
                0,
                0,
                {},
                {},
                "ab\n"},
        // While the input method composes, Return, Escape, the arrows and the dock keys are its own.
        KeyCase{"ComposingReturnNeitherSubmitsNorBreaks",
                Qt::Key_Return,
                none,
                false,
                true,
                0,
                0,
                0,
                {},
                {},
                "ab"},
        KeyCase{"ComposingEscapeDoesNotCancel", Qt::Key_Escape, none, false, true, 0, 0, 0, {}, {}, "ab"},
        KeyCase{"ComposingDownDoesNotMove", Qt::Key_Down, none, false, true, 0, 0, 0, {}, {}, "ab"},
        KeyCase{"ComposingCtrlFiveOpensNoDockItem", Qt::Key_5, ctrl, false, true, 0, 0, 0, {}, {}, "ab"},
        KeyCase{"ComposingCtrlReturnStillReveals", Qt::Key_Return, ctrl, false, true, 0, 1, 0, {}, {}, "ab"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The steps build on each other: Ctrl+A selects "hello", Ctrl+X moves it to the clipboard, and
// Ctrl+V brings back what the cut put there.
TEST(LauncherSearchFieldTest, EditingKeysWorkWithControl)
{
    FieldProbe probe;
    probe.field.setModelText(QStringLiteral("hello"));
    probe.press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(probe.field.textCursor().selectedText(), QStringLiteral("hello"));
    probe.press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(probe.field.text(), QString());
    // The cut has to be reported as an edit to the empty text, or the query would keep searching
    // for "hello".
    EXPECT_EQ(probe.edits.last(), QString());
    probe.press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(probe.field.text(), QStringLiteral("hello"));
}

// The callback is asked once, with 9 - 1 = 8, even though it answers false, and the field's text
// stays empty.
TEST(LauncherSearchFieldTest, AnUnusedDockKeyIsPassedOn)
{
    FieldProbe probe;
    probe.dockAnswer = false;
    probe.press(Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(probe.dockIndexes, QList<int>{8});
    EXPECT_EQ(probe.field.text(), QString());
}

// Ctrl with a digit key as the X server reports it (native scan code = X keycode, native key =
// keysym, and the text the layout types): the dock place follows where the key sits, so the French
// layout's top row opens the dock, and the keypad's digits neither open a place nor type.
TEST(LauncherSearchFieldTest, DockKeysAreTakenByTheirPlaceOnTheKeyboard)
{
    struct NativeKey {
        const char* name;
        quint32 scanCode;
        quint32 keysym;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QList<int> dockIndexes;
    };
    const Qt::KeyboardModifiers keypad = Qt::ControlModifier | Qt::KeypadModifier;
    // The top row's scan codes run from 10 to 18 for places 0 to 8, so the index is the scan code
    // minus 10: 14 gives 4 whether the layout types "5" or "(". Scan code 19, the key after them,
    // has no place, and neither do the keypad's codes, although their key values are digits.
    const NativeKey keys[] = {
        {"French 1 key (&)", 10, 0x26, Qt::Key_Ampersand, Qt::ControlModifier, "&", {0}},
        {"French 5 key (()", 14, 0x28, Qt::Key_ParenLeft, Qt::ControlModifier, "(", {4}},
        {"French 9 key (ç)", 18, 0xe7, Qt::Key_Ccedilla, Qt::ControlModifier, QString::fromUtf8("ç"), {8}},
        {"US 3 key", 12, 0x33, Qt::Key_3, Qt::ControlModifier, "3", {2}},
        {"French 0 key (à)", 19, 0xe0, Qt::Key_Agrave, Qt::ControlModifier, QString::fromUtf8("à"), {}},
        {"keypad 1", 87, 0xffb1, Qt::Key_1, keypad, "1", {}},
        {"keypad 7", 79, 0xffb7, Qt::Key_7, keypad, "7", {}},
        {"keypad 9", 81, 0xffb9, Qt::Key_9, keypad, "9", {}},
        {"keypad 0", 90, 0xffb0, Qt::Key_0, keypad, "0", {}},
    };
    for (const NativeKey& k : keys) {
        FieldProbe probe;
        probe.field.setModelText(QStringLiteral("ab"));
        // Built by hand because FieldProbe::press has no way to pass the native scan code and
        // keysym, which are what set these rows apart.
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.scanCode, k.keysym, 0x4, k.text);
        QApplication::sendEvent(&probe.field, &press);
        // The release is sent too, so the expectations cover the whole stroke: a place reported on
        // both press and release would show up twice in the list.
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.scanCode, k.keysym, 0x4, k.text);
        QApplication::sendEvent(&probe.field, &release);
        EXPECT_EQ(probe.dockIndexes, k.dockIndexes) << k.name;
        // Each event carries the character its layout types, so a key that opens no place would
        // show here if that character were inserted.
        EXPECT_EQ(probe.field.text(), QStringLiteral("ab")) << k.name;
    }
}

// The spaces lie two seconds or more apart, so none pairs up as a quick double space; each moves
// only because the field is empty. Two spaces, Down and a third space give four moves of 1.
TEST(LauncherSearchFieldTest, SpaceOnAnEmptyFieldMovesUntilAnotherKey)
{
    FieldProbe probe;
    probe.press(Qt::Key_Space, Qt::NoModifier, " ", false, 1000);
    probe.press(Qt::Key_Space, Qt::NoModifier, " ", false, 3000);
    EXPECT_EQ(probe.moves, (QList<int>{1, 1}));
    EXPECT_EQ(probe.field.text(), QString());
    // Return and the arrows keep the run going; a letter ends it.
    probe.press(Qt::Key_Down);
    probe.press(Qt::Key_Space, Qt::NoModifier, " ", false, 5000);
    EXPECT_EQ(probe.moves, (QList<int>{1, 1, 1, 1}));
    // With "a" in the field the run is over: the next space is typed, giving "a ", and the number
    // of moves stays at 4.
    probe.press(Qt::Key_A, Qt::NoModifier, "a");
    probe.press(Qt::Key_Space, Qt::NoModifier, " ", false, 9000);
    EXPECT_EQ(probe.field.text(), QStringLiteral("a "));
    EXPECT_EQ(probe.moves.size(), 4);
}

TEST(LauncherSearchFieldTest, AQuickDoubleSpaceMovesAndTakesBackTheFirstSpace)
{
    // The first space comes at 1000 ms. A second at 1500, a gap of 500, still counts as quick; one
    // at 1600, a gap of 600, does not and is typed as an ordinary second space.
    struct Case {
        quint64 secondSpaceMs;
        QString text;
        int moves;
    };
    for (const Case& c : {Case{1500, "abc", 1}, Case{1600, "abc  ", 0}}) {
        FieldProbe probe;
        for (const char* letter : {"a", "b", "c"}) {
            // The key code stays Key_A for every letter; the character that lands in the field
            // comes from the event's text.
            probe.press(Qt::Key_A, Qt::NoModifier, letter);
        }
        probe.press(Qt::Key_Space, Qt::NoModifier, " ", false, 1000);
        // In the quick case the first space has already been typed, giving "abc ", so this press
        // has to remove it as well as move: one move, and "abc" is left.
        probe.press(Qt::Key_Space, Qt::NoModifier, " ", false, c.secondSpaceMs);
        EXPECT_EQ(probe.field.text(), c.text) << c.secondSpaceMs;
        EXPECT_EQ(probe.moves.size(), c.moves) << c.secondSpaceMs;
        EXPECT_EQ(probe.edits.last(), c.text) << "the model hears of the removed space";
    }
}

// The committed text is empty here, which would otherwise make a space move the selection. The
// composition has to be considered before that rule, or choosing a candidate with the space bar
// would move the rows.
TEST(LauncherSearchFieldTest, SpaceWhileComposingIsTheInputMethods)
{
    FieldProbe probe;
    probe.compose(QStringLiteral("かな"));
    probe.press(Qt::Key_Space, Qt::NoModifier, " ", false, 1000);
    EXPECT_TRUE(probe.moves.isEmpty());
}

// Preedit text is kept apart from the committed text: it can be read through markedText but raises
// no edit. The model therefore goes on holding "東京 " while "えき" is being composed.
TEST(LauncherSearchFieldTest, ACompositionIsNeitherWrittenNorLostUntilCommitted)
{
    FieldProbe probe;
    probe.field.setModelText(QStringLiteral("東京 "));
    probe.compose(QStringLiteral("えき"));
    EXPECT_TRUE(probe.field.hasMarkedText());
    EXPECT_EQ(probe.field.markedText(), QStringLiteral("えき"));
    EXPECT_TRUE(probe.edits.isEmpty()) << "preedit text never reaches the query";

    // The model still holds the committed part: the composition stays.
    probe.field.setModelText(QStringLiteral("東京 "));
    EXPECT_EQ(probe.field.markedText(), QStringLiteral("えき"));

    // Committing reports the whole new text, the earlier "東京 " followed by "駅", and not just the
    // inserted piece.
    probe.commit(QStringLiteral("駅"));
    EXPECT_FALSE(probe.field.hasMarkedText());
    EXPECT_EQ(probe.edits.last(), QStringLiteral("東京 駅"));
}

// The counterpart of setting an equal text: here the model's text differs from the committed "ab",
// so the model wins and the preedit goes with it. Otherwise a later commit would write into a
// query that had just been cleared.
TEST(LauncherSearchFieldTest, AClearedQueryDiscardsTheComposition)
{
    FieldProbe probe;
    probe.field.setModelText(QStringLiteral("ab"));
    probe.compose(QStringLiteral("か"));
    probe.field.setModelText(QString());
    EXPECT_FALSE(probe.field.hasMarkedText());
    EXPECT_EQ(probe.field.text(), QString());
}

// Only the preedit is dropped. The committed text has not changed, so no edit may be reported,
// which would start a needless search.
TEST(LauncherSearchFieldTest, DiscardingKeepsTheCommittedText)
{
    FieldProbe probe;
    probe.field.setModelText(QStringLiteral("ab"));
    probe.compose(QStringLiteral("か"));
    probe.field.discardComposition();
    EXPECT_FALSE(probe.field.hasMarkedText());
    EXPECT_EQ(probe.field.text(), QStringLiteral("ab"));
    EXPECT_TRUE(probe.edits.isEmpty());
}

TEST(LauncherSearchFieldTest, FocusIsNotTakenWhileComposing)
{
    FieldProbe probe;
    probe.field.show();
    probe.field.setModelText(QStringLiteral("abc"));
    // Moved to the start first, so that position 3 afterwards can only come from setFocusTokens.
    probe.field.moveCursor(QTextCursor::Start);
    probe.field.setFocusTokens(1, 0);
    EXPECT_EQ(probe.field.textCursor().position(), 3) << "the caret goes to the end";
    probe.field.moveCursor(QTextCursor::Start);
    // The same pair of tokens again: the field acts on a change of token, not on each call, so the
    // caret stays where the user put it.
    probe.field.setFocusTokens(1, 0);
    EXPECT_EQ(probe.field.textCursor().position(), 0) << "an unchanged token takes no focus";
}

// Both Latin hints go on together, and turning the mode off must leave no hint behind, hence the
// comparison with ImhNone and not a test of single flags.
TEST(LauncherSearchFieldTest, AlphabetModeAsksForLatinInput)
{
    FieldProbe probe;
    probe.field.setPrefersLatinInput(true);
    EXPECT_TRUE(probe.field.inputMethodHints().testFlag(Qt::ImhLatinOnly));
    EXPECT_TRUE(probe.field.inputMethodHints().testFlag(Qt::ImhPreferLatin));
    probe.field.setPrefersLatinInput(false);
    EXPECT_EQ(probe.field.inputMethodHints(), Qt::ImhNone);
}

TEST(LauncherSearchFieldTest, TabNeverWritesATabCharacter)
{
    // Alone in its window there is nowhere for Tab to go; beside a button it moves there.
    for (const bool withNeighbour : {false, true}) {
        // The window owns the field and the button, so each pass starts with new widgets and they
        // go when the window leaves scope.
        QWidget window;
        auto* field = new LauncherSearchField(&window);
        field->setModelText(QStringLiteral("ab"));
        if (withNeighbour) {
            (new QPushButton(QStringLiteral("x"), &window))->move(0, 60);
        }
        window.show();
        // hasFocus is true only in the active window, so without this the check at the end of the
        // pass would say nothing about Tab.
        QApplication::setActiveWindow(&window);
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
              Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
            // Focus is taken back before each key, since the Tab before may have handed it to the
            // button.
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Tab, modifiers);
            EXPECT_EQ(field->text(), QStringLiteral("ab")) << int(modifiers) << withNeighbour;
        }
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        // Alone the field keeps the focus, because there is no other widget to go to; with the
        // button present a plain Tab leaves the field.
        EXPECT_EQ(field->hasFocus(), !withNeighbour);
    }
}

// Opens the menu from the keyboard in each language, compares its titles, then triggers an entry
// to see that it works on this field.
TEST(LauncherSearchFieldTest, TheContextMenuSpeaksTheInterfaceLanguageAndActsOnTheField)
{
    struct Case {
        AppLanguage language;
        QStringList titles;
    };
    for (const Case& c :
         {Case{AppLanguage::japanese, {"取り消す", "", "カット", "コピー", "ペースト", "", "すべて選択"}},
          Case{AppLanguage::english, {"Undo", "", "Cut", "Copy", "Paste", "", "Select All"}}}) {
        LauncherSearchField field;
        field.setLanguage(c.language);
        field.setModelText(QStringLiteral("hello"));
        field.resize(400, 40);
        field.show();
        // The Menu key.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), field.mapToGlobal(QPoint(5, 5)));
        // Sent to the viewport, the part of a scroll area that receives its context menu events.
        // The menu has to be open when this call returns; one that ran its own loop until closed
        // would hold the test here.
        QApplication::sendEvent(field.viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QStringList titles;
        // Separators are actions with an empty text, so they appear as "" in the titles and take
        // up an index: cut is 2, copy 3 and select all 6, as used below.
        for (const QAction* action : menu->actions()) {
            titles << action->text();
        }
        EXPECT_EQ(titles, c.titles);
        // The folder sits beside the one holding the test program and is created if missing. The
        // pictures are for looking at; no expectation rests on them.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
        QDir().mkpath(folder);
        menu->grab().save(folder + "/launcher-field-menu-" + c.language.rawValue() + ".png");
        // Nothing is selected yet: only what can be done is offered.
        EXPECT_FALSE(menu->actions().at(2)->isEnabled()) << "cut";
        EXPECT_FALSE(menu->actions().at(3)->isEnabled()) << "copy";
        menu->actions().at(6)->trigger();
        EXPECT_EQ(field.textCursor().selectedText(), QStringLiteral("hello"));
        // Closed before the field goes out of scope, so that the next pass finds its own menu as
        // the active popup.
        menu->close();
    }
}

} // namespace

// Counts the layouts the document asks for, so that a change of size is seen to lay the text out
// once (each is a pass over the whole text, long for a pasted text).
class LauncherSearchFieldCountingLayout : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;
    int changes = 0;

protected:
    // QTextDocument calls this after each change to its content or formatting. The base class does
    // the actual layout, so the call has to be passed on.
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        ++changes;
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }
};

TEST(LauncherSearchFieldTest, ANewFontSizeLaysTheTextOutOnceInThatFont)
{
    LauncherSearchField field;
    // QPlainTextEdit accepts only a document whose layout is a QPlainTextDocumentLayout, so the
    // counting layout is installed before the document is handed to the field.
    auto* document = new QTextDocument(&field);
    auto* layout = new LauncherSearchFieldCountingLayout(document);
    document->setDocumentLayout(layout);
    field.setDocument(document);
    field.setPlainText(QStringLiteral("明日の予定 todo"));
    // Filling in the text has already asked for layouts; the count restarts so that it shows the
    // size change alone.
    layout->changes = 0;
    field.setFontSize(15);
    // The widget's font and the document's default font both have to change, yet together they may
    // cost just one layout. The two checks after this one make sure neither was left behind.
    EXPECT_EQ(layout->changes, 1);
    EXPECT_EQ(field.document()->defaultFont(), field.font());
    EXPECT_EQ(field.font().pixelSize(), 15);
    layout->changes = 0;
    // Setting the size it already has must do no layout work at all.
    field.setFontSize(15);
    EXPECT_EQ(layout->changes, 0);
}

// A text past the long-text length costs the editor a long layout on every key, so its edits are
// handed on at the next turn of the event loop; nothing that acts on the rows may see an older text.
TEST(LauncherSearchFieldTest, ALongTextsEditsArriveAtTheNextTurnAndBeforeAnyKeyThatActsOnThem)
{
    FieldProbe probe;
    QStringList log;
    // FieldProbe keeps a separate record for each signal, which loses their order. This log puts
    // them all in one list, so an edit that came after a submit would be seen.
    QObject::connect(&probe.field, &LauncherSearchField::textEdited,
                     [&log](const QString& text) { log << QStringLiteral("edit %1").arg(text.size()); });
    QObject::connect(&probe.field, &LauncherSearchField::submitRequested, [&log] { log << "submit"; });
    QObject::connect(&probe.field, &LauncherSearchField::moveRequested, [&log] { log << "move"; });
    QObject::connect(&probe.field, &LauncherSearchField::cancelRequested, [&log] { log << "cancel"; });
    // Exactly the limit, so the test also fixes that a text of this length already counts as long.
    const QString longText(LauncherLayout::longTextLength, u'w');

    // Short texts are heard at once, as before.
    probe.field.insertPlainText(QStringLiteral("abc"));
    EXPECT_EQ(log, QStringList{"edit 3"});
    probe.field.clear();
    log.clear();

    // Return, an arrow or Escape right after keys: the keys' text first, once.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Down), int(Qt::Key_Escape)}) {
        SCOPED_TRACE(key);
        // Starts each key from an empty field with nothing logged, so that the log afterwards
        // belongs to this key alone.
        probe.field.setModelText(QString());
        log.clear();
        probe.field.insertPlainText(longText);
        // No event loop turn happens between these presses, so the edits are still waiting and the
        // log must be empty.
        probe.press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        probe.press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
        probe.press(key);
        // Stops the test before the list is read at an index it may not have. The expected log is
        // two entries, for Return "edit N+2" and then "submit", where N is the long text's length:
        // both letters arrive in one report, and that report is not repeated.
        ASSERT_GE(log.size(), 2);
        EXPECT_EQ(log.at(0), QStringLiteral("edit %1").arg(longText.size() + 2));
        EXPECT_EQ(log.size(), 2) << log.join(", ").toStdString();
    }

    // Left alone, the keys are heard once the loop turns; a text the model sets meanwhile stands.
    probe.field.setModelText(QString());
    log.clear();
    probe.field.insertPlainText(longText);
    probe.press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    ASSERT_TRUE(eventually([&log] { return !log.isEmpty(); }));
    EXPECT_EQ(log, QStringList{QStringLiteral("edit %1").arg(longText.size() + 1)});
    log.clear();
    probe.press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    probe.field.setModelText(QStringLiteral("from the model"));
    // Turning the loop gives the waiting edit for "b" its chance to arrive. It must have been
    // dropped when the model set its text, or an old query would overwrite the new one.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    EXPECT_EQ(probe.field.text(), QStringLiteral("from the model"));
}

// A long paste's turn of the event loop is itself long (the editor lays the text out): the wait for
// its search begins only once that turn has ended, so the turn after it handles what came in
// meanwhile (the window manager's ping) and no search. A wait begun in the paste's turn would be
// over by then, and the search would come first.
TEST(LauncherSearchFieldTest, ALongPastesSearchWaitsFromTheEndOfItsTurn)
{
    FieldProbe probe;
    probe.field.insertPlainText(QString(LauncherLayout::longTextLength, u'w'));
    // The paste's turn outlasts the search's wait.
    QThread::msleep(50);
    // The sleep handles no events, so nothing can have been reported yet, however long it lasted.
    EXPECT_TRUE(probe.edits.isEmpty());
    // This is the turn right after the paste. A wait started inside insertPlainText would have run
    // out during the sleep and would fire here.
    QCoreApplication::processEvents();
    EXPECT_TRUE(probe.edits.isEmpty()) << "the search came in the turn right after the paste";
    ASSERT_TRUE(eventually([&probe] { return !probe.edits.isEmpty(); }));
    // The paste is reported once, with its whole text.
    EXPECT_EQ(probe.edits, QStringList{QString(LauncherLayout::longTextLength, u'w')});
}

// The search of a long text and the paint of its rows are each a pause: the event loop goes straight
// to posted events after a handler, so drawing at once would keep the window system's events (the
// window manager's ping) waiting for both. The rows are drawn at the next turn, and then surely.
TEST(LauncherSearchFieldTest, ALongTextsRowsAreDrawnAtTheTurnAfterItsSearch)
{
    QWidget panel;
    auto* field = new LauncherSearchField(&panel);
    auto* rows = new QLabel(&panel);
    field->setGeometry(0, 0, 600, 40);
    rows->setGeometry(0, 40, 600, 40);
    // Watches the label that plays the rows. Returning false lets each paint go on to the label,
    // so counting does not change what is drawn.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    rows->installEventFilter(&counter);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The first paint has to be over before anything is measured, or it would be counted as one
    // caused by an edit.
    ASSERT_TRUE(eventually([&counter] { return counter.paints > 0; }));

    // Runs the same steps below and at the limit: three characters are drawn while the edit is
    // handled, a long text only afterwards.
    for (const qsizetype length : {qsizetype(3), LauncherLayout::longTextLength}) {
        SCOPED_TRACE(length);
        field->clear();
        QCoreApplication::processEvents();
        int edits = 0;
        // Starts at -1 so that a handler that never ran cannot pass for one that saw no paint.
        int paintsDuringEdit = -1;
        const QMetaObject::Connection searched =
            QObject::connect(field, &LauncherSearchField::textEdited, [&](const QString& text) {
                ++edits;
                rows->setText(QString::number(text.size()));
                const int before = counter.paints;
                // Setting the label's text posts an update. Delivering posted events here, inside
                // the handler, does what the event loop would do straight after it, so a paint
                // that is not held back shows up in the difference.
                QCoreApplication::sendPostedEvents();
                paintsDuringEdit = counter.paints - before;
            });
        const int paintsBefore = counter.paints;
        field->insertPlainText(QString(length, u'w'));
        ASSERT_TRUE(eventually([&edits] { return edits > 0; }));
        // The lambda refers to variables of this pass, and clear() in the next pass would call it
        // again after they are gone.
        QObject::disconnect(searched);
        if (length < LauncherLayout::longTextLength) {
            EXPECT_EQ(paintsDuringEdit, 1);
            continue;
        }
        EXPECT_EQ(paintsDuringEdit, 0);
        // The panel's updates must be on again in the end, not just one paint seen; a panel left
        // with updates off would show old rows from then on.
        EXPECT_TRUE(eventually([&] { return counter.paints > paintsBefore && panel.updatesEnabled(); }));
        EXPECT_EQ(rows->text(), QString::number(length));
    }
}

// Each paint (every blink of the caret) would otherwise work out the breaks of a whole paragraph
// again, tens of milliseconds for a pasted long text: every paragraph keeps its layout, however the
// text came in.
TEST(LauncherSearchFieldTest, EveryParagraphKeepsItsLayoutForThePaintsAfter)
{
    // Each entry brings text in by a different route, since a route that creates paragraphs
    // without turning their cache on would be missed by testing typing alone.
    const std::vector<std::pair<const char*, std::function<void(LauncherSearchField&)>>> ways = {
        {"typed", [](LauncherSearchField& field) { field.insertPlainText(QStringLiteral("東京 todo")); }},
        {"lines", [](LauncherSearchField& field) { field.insertPlainText(QStringLiteral("a\nb\nc")); }},
        {"model", [](LauncherSearchField& field) { field.setModelText(QStringLiteral("x\ny")); }},
        {"set anew", [](LauncherSearchField& field) { field.setPlainText(QStringLiteral("p\nq")); }},
        {"cleared", [](LauncherSearchField& field) { field.clear(); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        LauncherSearchField field;
        // Gives each route a document already in use, so that adding to a text and replacing one
        // are both covered.
        field.insertPlainText(QStringLiteral("before"));
        way(field);
        // Goes through all paragraphs: "lines" leaves three, the first being "beforea". A cleared
        // document still has one empty paragraph, so the loop body runs for that route too.
        for (QTextBlock block = field.document()->firstBlock(); block.isValid(); block = block.next()) {
            EXPECT_TRUE(block.layout()->cacheEnabled()) << block.blockNumber();
        }
    }
}

// The long text must switch PreferNoShaping on and the short one must switch it off again, so the
// choice follows the current text. The document's default font has to follow the field's, or the
// text would be laid out in a font other than the one the field reports.
TEST(LauncherSearchFieldTest, ALongTextIsDrawnWithoutOptionalShapingAndAShortOneWithIt)
{
    LauncherSearchField field;
    field.setModelText(QString(LauncherLayout::longTextLength, u'w'));
    EXPECT_TRUE(field.font().styleStrategy() & QFont::PreferNoShaping);
    EXPECT_EQ(field.document()->defaultFont(), field.font());
    field.setModelText(QStringLiteral("short"));
    EXPECT_FALSE(field.font().styleStrategy() & QFont::PreferNoShaping);
}
