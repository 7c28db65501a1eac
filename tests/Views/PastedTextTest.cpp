// Pasted text takes one path into every kind of field: nothing pasted changes nothing, a one-line
// field holds one line, a text longer than a field holds is cut to its limit with a word, and a
// paste is one undo step.
#include "Models/InterfaceText.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Builder/CommandFileTransfer.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Scheduling/CallWordEditor.h"
#include "Views/Scheduling/SheetTitleField.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/TextPaste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

struct PasteFieldKind {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    bool oneLine;
    // The longest text a 5 MB paste leaves.
    qsizetype limit;
};

void PrintTo(const PasteFieldKind& kind, std::ostream* out)
{
    *out << kind.name;
}

// The line edit of a one-line field: the field itself, or an editable combo box's.
QLineEdit* lineOf(QWidget& field)
{
    if (auto* combo = qobject_cast<QComboBox*>(&field)) {
        return combo->lineEdit();
    }
    return qobject_cast<QLineEdit*>(&field);
}

QString fieldText(QWidget& field)
{
    if (QLineEdit* line = lineOf(field)) {
        return line->text();
    }
    return static_cast<QPlainTextEdit&>(field).toPlainText();
}

void setFieldText(QWidget& field, const QString& text)
{
    if (QLineEdit* line = lineOf(field)) {
        line->setText(text);
        line->selectAll();
        return;
    }
    auto& edit = static_cast<QPlainTextEdit&>(field);
    edit.setPlainText(text);
    edit.selectAll();
}

class PastedTextTest : public ::testing::TestWithParam<PasteFieldKind> {
protected:
    void SetUp() override
    {
        m_field = GetParam().make();
        m_field->resize(480, 120);
        m_field->show();
        m_field->activateWindow();
        m_field->setFocus();
        settle();
    }

    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    std::unique_ptr<QWidget> m_field;
};

TEST_P(PastedTextTest, PastingNothingOverASelectionChangesNothing)
{
    setFieldText(*m_field, "Kept name");
    // What an X server with no clipboard owner answers: no text at all.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(m_field.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(fieldText(*m_field), "Kept name");
    QTest::keyClick(m_field.get(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(fieldText(*m_field), "Kept name");
    // An empty text is nothing too.
    QGuiApplication::clipboard()->setText(QString());
    QTest::keyClick(m_field.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(fieldText(*m_field), "Kept name");
}

TEST_P(PastedTextTest, AOneLineFieldHoldsOneLineAndNoFieldHoldsControlCharacters)
{
    setFieldText(*m_field, "old");
    const QString pasted = QStringLiteral("First\r\nSecond\nThird\tFourth") + QChar(u'\v') + "Fifth" +
                           QChar(0x2029) + "Sixth" + QChar(u'\0') + "Seventh" + QChar(0xFDD0) + "Eighth";
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(m_field.get(), Qt::Key_V, Qt::ControlModifier);
    if (GetParam().oneLine) {
        EXPECT_EQ(fieldText(*m_field), "First Second Third Fourth Fifth Sixth Seventh Eighth");
    } else {
        EXPECT_EQ(fieldText(*m_field), "First\nSecond\nThird\tFourth\nFifth\nSixth Seventh Eighth");
    }
}

TEST_P(PastedTextTest, AHugePasteIsCutToTheFieldsLimitWithAWordAndTheFieldStillDraws)
{
    QList<TextPaste::Cut> told;
    TextPaste::setCutTeller(*m_field, [&told](TextPaste::Cut cut) { told.append(cut); });
    setFieldText(*m_field, QString());
    QGuiApplication::clipboard()->setText("fits");
    QTest::keyClick(m_field.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(told, QList<TextPaste::Cut>());
    setFieldText(*m_field, QString());
    QString huge;
    huge.reserve(5'000'000);
    while (huge.size() < 5'000'000) {
        huge += QStringLiteral("long pasted words 長い貼り付け ");
    }
    QGuiApplication::clipboard()->setText(huge);
    QTest::keyClick(m_field.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(fieldText(*m_field).size(), GetParam().limit);
    EXPECT_TRUE(huge.startsWith(fieldText(*m_field)));
    EXPECT_EQ(told, QList<TextPaste::Cut>{TextPaste::Cut::shortened});
    // The full field takes nothing more, and says so.
    QTest::keyClick(m_field.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(fieldText(*m_field).size(), GetParam().limit);
    EXPECT_EQ(told, (QList<TextPaste::Cut>{TextPaste::Cut::shortened, TextPaste::Cut::refused}));
    // A key and a drawing after it are answered.
    QTest::keyClick(m_field.get(), Qt::Key_Backspace);
    EXPECT_EQ(fieldText(*m_field).size(), GetParam().limit - 1);
    EXPECT_FALSE(m_field->grab().isNull());
}

// Type, paste, type, paste twice, undo: each paste goes alone, apart from the typing on either side
// of it and from the paste next to it; redo brings them all back. A paste over a selection comes
// undone with the text it replaced.
TEST_P(PastedTextTest, EachPasteIsOneUndoStepApartFromTheTypingAroundItAndTheNextPaste)
{
    setFieldText(*m_field, QString());
    QTest::keyClicks(m_field.get(), "abc");
    QGuiApplication::clipboard()->setText("XYZ");
    QTest::keyClick(m_field.get(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(m_field.get(), "de");
    QTest::keyClick(m_field.get(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(m_field.get(), Qt::Key_V, Qt::ControlModifier);
    const QStringList steps{"abcXYZdeXYZXYZ", "abcXYZdeXYZ", "abcXYZde", "abcXYZ", "abc", ""};
    ASSERT_EQ(fieldText(*m_field), steps.first());
    for (qsizetype i = 1; i < steps.size(); ++i) {
        QTest::keySequence(m_field.get(), QKeySequence::Undo);
        EXPECT_EQ(fieldText(*m_field), steps.at(i)) << "undo " << i;
    }
    for (qsizetype i = steps.size() - 2; i >= 0; --i) {
        QTest::keySequence(m_field.get(), QKeySequence::Redo);
        EXPECT_EQ(fieldText(*m_field), steps.at(i)) << "redo to " << i;
    }

    QTest::keyClick(m_field.get(), Qt::Key_Backspace);
    QTest::keySequence(m_field.get(), QKeySequence::SelectAll);
    QGuiApplication::clipboard()->setText("Q");
    QTest::keyClick(m_field.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(fieldText(*m_field), "Q");
    QTest::keySequence(m_field.get(), QKeySequence::Undo);
    EXPECT_EQ(fieldText(*m_field), "abcXYZdeXYZXY");
    QTest::keySequence(m_field.get(), QKeySequence::Undo);
    EXPECT_EQ(fieldText(*m_field), "abcXYZdeXYZXYZ");
}

// Pastes in a row up to the limit with typing between them: one that fits, one cut to the limit,
// one into the full field. Each is told as it went, the limit holds, and each is undone alone.
TEST_P(PastedTextTest, PastesInARowUpToTheLimitKeepItAndAreEachToldAndUndoneAlone)
{
    QList<TextPaste::Cut> told;
    TextPaste::setCutTeller(*m_field, [&told](TextPaste::Cut cut) { told.append(cut); });
    const qsizetype limit = GetParam().limit;
    const QString start(limit - 6, QLatin1Char('a'));
    setFieldText(*m_field, start);
    // To the end of the text, out of the selection: a line edit's End, a multi-line field's
    // Ctrl+End (its End goes only to the end of the wrapped line).
    QTest::keyClick(m_field.get(), Qt::Key_End, lineOf(*m_field) ? Qt::NoModifier : Qt::ControlModifier);
    QTest::keyClicks(m_field.get(), "b");
    QGuiApplication::clipboard()->setText("XYZ");
    QTest::keyClick(m_field.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(told, QList<TextPaste::Cut>());
    QTest::keyClicks(m_field.get(), "c");
    QTest::keyClick(m_field.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(told, QList<TextPaste::Cut>{TextPaste::Cut::shortened});
    QTest::keyClick(m_field.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(told, (QList<TextPaste::Cut>{TextPaste::Cut::shortened, TextPaste::Cut::refused}));
    ASSERT_EQ(fieldText(*m_field), start + "bXYZcX");
    EXPECT_EQ(fieldText(*m_field).size(), limit);

    const QStringList steps{start + "bXYZc", start + "bXYZ", start + "b", start};
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QTest::keySequence(m_field.get(), QKeySequence::Undo);
        EXPECT_EQ(fieldText(*m_field), steps.at(i)) << "undo " << i;
    }
    EXPECT_EQ(told.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFieldKind, PastedTextTest,
    ::testing::Values(
        // Every one-line field of the program is a line edit: the website's name and address, the
        // command's rename, aliases, tags, search boxes.
        PasteFieldKind{"LineEdit", [] { return std::make_unique<QLineEdit>(); }, true, 32767},
        PasteFieldKind{"EditableComboBox",
                       [] {
                           auto combo = std::make_unique<QComboBox>();
                           combo->setEditable(true);
                           return combo;
                       },
                       true, 32767},
        PasteFieldKind{"ReminderTitle", [] { return std::make_unique<SheetTitleField>(); }, true,
                       SheetTitleField::kMaximumLength},
        PasteFieldKind{"LauncherField", [] { return std::make_unique<LauncherSearchField>(); }, false,
                       SafePasteTextEdit::kDefaultMaximumLength},
        PasteFieldKind{"MultiLineField", [] { return std::make_unique<SafePasteTextEdit>(); }, false,
                       SafePasteTextEdit::kDefaultMaximumLength},
        // The builder's step text counts characters.
        PasteFieldKind{"CharacterCountedField",
                       [] {
                           auto step = std::make_unique<SafePasteTextEdit>();
                           step->setMaximumLength(5000, true);
                           return step;
                       },
                       false, 5000}),
    [](const ::testing::TestParamInfo<PasteFieldKind>& info) { return std::string(info.param.name); });

// Spin boxes hand their keys to their line edits past the filter: Ctrl+A and a paste of nothing keep
// the number, also once the keyboard leaves, and a number pasted goes in.
struct PastedSpinBoxKind {
    const char* name;
    std::function<std::unique_ptr<QAbstractSpinBox>()> make;
    const char* pasted; // a text the box takes, or nullptr
};

void PrintTo(const PastedSpinBoxKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class PastedSpinBoxTest : public ::testing::TestWithParam<PastedSpinBoxKind> {};

TEST_P(PastedSpinBoxTest, PastingNothingKeepsTheNumberAndANumberGoesIn)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QAbstractSpinBox* box = GetParam().make().release();
    column->addWidget(box);
    auto* elsewhere = new QLineEdit;
    column->addWidget(elsewhere);
    window.show();
    window.activateWindow();
    box->setFocus();
    settle();
    const QString before = box->text();
    ASSERT_FALSE(before.isEmpty());
    QGuiApplication::clipboard()->clear();
    for (const QKeyCombination keys : {Qt::ControlModifier | Qt::Key_V, Qt::ShiftModifier | Qt::Key_Insert}) {
        QTest::keySequence(box, QKeySequence::SelectAll);
        QTest::keyClick(box, keys.key(), keys.keyboardModifiers());
        EXPECT_EQ(box->text(), before);
    }
    elsewhere->setFocus();
    settle();
    EXPECT_EQ(box->text(), before);
    if (GetParam().pasted) {
        box->setFocus();
        QTest::keySequence(box, QKeySequence::SelectAll);
        QGuiApplication::clipboard()->setText(GetParam().pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), GetParam().pasted);
        QGuiApplication::clipboard()->clear();
    }
}

INSTANTIATE_TEST_SUITE_P(
    EverySpinBoxKind, PastedSpinBoxTest,
    ::testing::Values(PastedSpinBoxKind{"SpinBox",
                                        [] {
                                            auto box = std::make_unique<QSpinBox>();
                                            box->setRange(1, 99);
                                            box->setValue(7);
                                            return box;
                                        },
                                        "42"},
                      PastedSpinBoxKind{"DoubleSpinBox",
                                        [] {
                                            auto box = std::make_unique<QDoubleSpinBox>();
                                            box->setValue(7);
                                            return box;
                                        },
                                        nullptr},
                      PastedSpinBoxKind{
                          "DateTimeEdit",
                          [] { return std::make_unique<QDateTimeEdit>(QDateTime::currentDateTime()); },
                          nullptr}),
    [](const ::testing::TestParamInfo<PastedSpinBoxKind>& info) { return std::string(info.param.name); });

// A field with no message line of its own says it in a tool tip at the field, in the interface
// language.
TEST(PastedTextCutTest, AFieldWithNoMessageLineTellsTheCutInAToolTip)
{
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        TextPaste::setLanguage(language);
        QLineEdit field;
        field.setMaxLength(3);
        field.show();
        field.activateWindow();
        field.setFocus();
        settle();
        QGuiApplication::clipboard()->setText("abcdef");
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field.text(), "abc");
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), TextPaste::cutMessage(TextPaste::Cut::shortened, language));
        QToolTip::hideText();
    }
    TextPaste::setLanguage(AppLanguage::japanese);
    QGuiApplication::clipboard()->clear();
}

// A field with no message line tells a cut paste in a tool tip below its caret, where the field
// shows the caret once it has scrolled to the end of what went in: inside the field, never past its
// right edge, whatever kind of field it is, in either language. A call word's field, which has no
// message line either, is pictured with the tip over its editor, as on the screen.
TEST(PastedTextCutTest, TheToolTipOfACutPasteIsAtTheCaretInsideTheField)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>(AppLanguage)> make;
        std::function<QWidget*(QWidget&)> typedInto;
        const char* picture;
    } kinds[] = {
        {"line edit",
         [](AppLanguage) {
             auto field = std::make_unique<QLineEdit>();
             field->setMaxLength(60);
             field->setFixedSize(160, 60);
             return field;
         },
         [](QWidget& field) { return &field; }, nullptr},
        {"editable combo box",
         [](AppLanguage) {
             auto combo = std::make_unique<QComboBox>();
             combo->setEditable(true);
             combo->lineEdit()->setMaxLength(60);
             combo->setFixedSize(160, 60);
             return combo;
         },
         [](QWidget& field) -> QWidget* { return static_cast<QComboBox&>(field).lineEdit(); }, nullptr},
        {"multi-line field",
         [](AppLanguage) {
             auto edit = std::make_unique<SafePasteTextEdit>();
             edit->setMaximumLength(60, true);
             edit->setLineWrapMode(QPlainTextEdit::NoWrap);
             edit->setFixedSize(160, 60);
             return edit;
         },
         [](QWidget& field) { return &field; }, nullptr},
        {"call word's field",
         [](AppLanguage language) {
             const CallWordEditor::Draft none{
                 [] { return nullptr; }, {}, [] { return QList<ReservedCallWord>(); }};
             auto editor = std::make_unique<CallWordEditor>(CallWordTarget::reminder,
                                                            QStringLiteral("example"), language, none);
             return editor;
         },
         [](QWidget& editor) -> QWidget* { return static_cast<CallWordEditor&>(editor).field(); },
         "call-word-cut-paste-tip"},
    };
    for (const auto& kind : kinds) {
        for (const AppLanguage language : AppLanguage::allCases()) {
            SCOPED_TRACE(std::string(kind.name) + " in " + language.rawValue().toStdString());
            TextPaste::setLanguage(language);
            std::unique_ptr<QWidget> field = kind.make(language);
            field->move(40, 40);
            field->show();
            field->activateWindow();
            QWidget* typed = kind.typedInto(*field);
            typed->setFocus();
            settle();
            // Past the field's own limit, whatever it is.
            const auto* line = qobject_cast<QLineEdit*>(typed);
            const int limit = line ? line->maxLength() : 60;
            QGuiApplication::clipboard()->setText(
                QStringLiteral("call word 呼び出し語 ").repeated(limit / 8 + 1));
            QTest::keyClick(typed, Qt::Key_V, Qt::ControlModifier);
            if (line) {
                EXPECT_EQ(line->text().size(), limit);
            }
            ASSERT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), TextPaste::cutMessage(TextPaste::Cut::shortened, language));
            QWidget* tip = shownToolTip();
            ASSERT_NE(tip, nullptr);
            const QRect place(typed->mapToGlobal(QPoint(0, 0)), typed->size());
            EXPECT_GE(tip->x(), place.left());
            // Qt puts the tip a few pixels right of the point it is given.
            EXPECT_LE(tip->x(), place.right() + 8) << "field " << place.left() << ".." << place.right();
            EXPECT_LE(tip->y(), place.bottom() + 24);
            if (kind.picture) {
                const QRect tipOnField(field->mapFromGlobal(tip->pos()), tip->size());
                const QRect area = field->rect().united(tipOnField).adjusted(-12, -12, 12, 12);
                QPixmap picture(area.size());
                picture.fill(field->palette().color(QPalette::Window));
                QPainter painter(&picture);
                painter.drawPixmap(-area.topLeft(), field->grab());
                painter.drawPixmap(tipOnField.topLeft() - area.topLeft(), tip->grab());
                painter.end();
                const QString folder =
                    QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
                QDir().mkpath(folder);
                picture.save(folder + QStringLiteral("/%1-%2.png")
                                          .arg(QLatin1String(kind.picture),
                                               language == AppLanguage::english ? "en" : "ja"));
            }
            QToolTip::hideText();
        }
    }
    TextPaste::setLanguage(AppLanguage::japanese);
    QGuiApplication::clipboard()->clear();
}

// A paste at a field's limit holds as many whole characters as fit, however many units each takes
// (a family emoji is 11, a letter may carry any number of marks), one short of the limit, at it, one
// past it and far past it, in a field counting characters and in one counting units.
TEST(PastedTextFillTest, APasteFillsTheFieldToItsLimitWithWholeCharactersOnly)
{
    const QString family = QStringLiteral("👨\u200D👩\u200D👧\u200D👦");
    const struct {
        const char* name;
        QString character;
    } characters[] = {
        {"ASCII", QStringLiteral("a")},
        {"kana", QStringLiteral("か")},
        {"kana and a combining mark", QStringLiteral("か\u3099")},
        {"surrogate pair", QStringLiteral("😀")},
        {"flag", QStringLiteral("🇯🇵")},
        {"ZWJ family", family},
        {"letter with ten marks", QStringLiteral("e") + QString(10, QChar(0x0301))},
    };
    constexpr qsizetype kLimit = 5000;
    for (const auto& c : characters) {
        for (const qsizetype pasted : {kLimit - 1, kLimit, kLimit + 1, qsizetype(9000)}) {
            for (const bool countsCharacters : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << " x" << pasted << (countsCharacters ? " characters" : " units"));
                TextPaste::Shape shape;
                shape.oneLine = !countsCharacters;
                shape.countsCharacters = countsCharacters;
                shape.maximumLength = kLimit;
                TextPaste::Cut cut = TextPaste::Cut::refused;
                const QString result = TextPaste::shaped(c.character.repeated(pasted), shape, &cut);
                const qsizetype fits = countsCharacters ? kLimit : kLimit / c.character.size();
                EXPECT_EQ(result, c.character.repeated(std::min(pasted, fits)));
                EXPECT_EQ(cut, pasted > fits ? TextPaste::Cut::shortened : TextPaste::Cut::none);
            }
        }
    }
    // As a user pastes it: 9,000 families into the builder's 5,000-character step text.
    SafePasteTextEdit step;
    step.setMaximumLength(kLimit, true);
    step.show();
    step.setFocus();
    QGuiApplication::clipboard()->setText(family.repeated(9000));
    QTest::keyClick(&step, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(step.toPlainText(), family.repeated(kLimit));
    QGuiApplication::clipboard()->clear();
}

// The line edit's menu (the program's own) pastes through the same path: one line, and nothing when
// there is none.
TEST(PastedTextMenuTest, ALineEditsMenuPastesOneLineAndIsOffWithNothingToPaste)
{
    QLineEdit field;
    field.setText("Kept");
    field.selectAll();
    field.show();
    settle();
    QGuiApplication::clipboard()->clear();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4), field.mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(&field, &event);
    auto* menu = field.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    const auto pasteOf = [](const QMenu& shown) {
        return shown.findChild<QAction*>(QStringLiteral("edit-paste"));
    };
    QAction* paste = pasteOf(*menu);
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->isEnabled());
    paste->trigger();
    EXPECT_EQ(field.text(), "Kept");
    menu->close();
    settle();

    QGuiApplication::clipboard()->setText("two\nlines");
    QApplication::sendEvent(&field, &event);
    menu = field.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    paste = pasteOf(*menu);
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    EXPECT_EQ(field.text(), "two lines");
    menu->close();
    settle();

    // A password's selection is never copied out of it.
    field.setEchoMode(QLineEdit::Password);
    field.selectAll();
    QApplication::sendEvent(&field, &event);
    menu = field.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"edit-copy", "edit-cut"}) {
        const auto* action = menu->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->isEnabled()) << name;
    }
    EXPECT_TRUE(pasteOf(*menu)->isEnabled());
    menu->close();
    settle();

    // The menu speaks the interface language.
    field.setEchoMode(QLineEdit::Normal);
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::japanese}) {
        TextPaste::setLanguage(language);
        QApplication::sendEvent(&field, &event);
        menu = field.findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(pasteOf(*menu)->text(), language.text(UiText::editPaste));
        saveScreenshot(*menu, language == AppLanguage::english ? "line-edit-menu-en" : "line-edit-menu-ja");
        menu->close();
        settle();
    }
    QGuiApplication::clipboard()->clear();
}

// A spin box's menu (a date edit's too) is the program's own: the line edit's entries, Select All
// taking the value without the words around it, and the steps, each on as the box allows.
TEST(PastedTextMenuTest, ASpinBoxsMenuPastesThroughTheSamePathAndSteps)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* spin = new QSpinBox;
    spin->setRange(1, 200);
    spin->setValue(200);
    spin->setSuffix(QStringLiteral(" 個"));
    auto* date = new QDateEdit(QDate(2026, 4, 1));
    date->setDateRange(QDate(2026, 1, 1), QDate(2026, 12, 31));
    layout->addWidget(spin);
    layout->addWidget(date);
    window.show();
    settle();
    // Qt's own menu runs in a loop of its own: closed, should one come.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    });
    closer.start(200);
    const auto menuOf = [](QAbstractSpinBox& box) {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4), box.mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(&box, &event);
        return box.findChild<QMenu*>(QStringLiteral("text-edit-menu"));
    };
    const auto action = [](QMenu& menu, const char* name) {
        return menu.findChild<QAction*>(QLatin1String(name));
    };

    QGuiApplication::clipboard()->setText("37");
    QMenu* menu = menuOf(*spin);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(action(*menu, "step-up"), nullptr);
    EXPECT_FALSE(action(*menu, "step-up")->isEnabled());
    EXPECT_TRUE(action(*menu, "step-down")->isEnabled());
    action(*menu, "step-down")->trigger();
    EXPECT_EQ(spin->value(), 199);
    action(*menu, "select-all")->trigger();
    EXPECT_EQ(spin->findChild<QLineEdit*>()->selectedText(), "199");
    action(*menu, "edit-paste")->trigger();
    EXPECT_EQ(spin->value(), 37);
    delete menu;

    // A date edit steps the section the caret is in.
    menu = menuOf(*date);
    ASSERT_NE(menu, nullptr);
    action(*menu, "step-up")->trigger();
    EXPECT_GT(date->date(), QDate(2026, 4, 1));
    delete menu;

    // A read-only box pastes and steps nothing.
    spin->setReadOnly(true);
    menu = menuOf(*spin);
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"edit-paste", "edit-cut", "step-up", "step-down"}) {
        EXPECT_FALSE(action(*menu, name)->isEnabled()) << name;
    }
    delete menu;
    spin->setReadOnly(false);

    for (const AppLanguage language : {AppLanguage::english, AppLanguage::japanese}) {
        TextPaste::setLanguage(language);
        menu = menuOf(*spin);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(action(*menu, "step-up")->text(), language.text(UiText::editStepUp));
        saveScreenshot(*menu, language == AppLanguage::english ? "spin-box-menu-en" : "spin-box-menu-ja");
        delete menu;
    }
    QGuiApplication::clipboard()->clear();
}

// A command file's one-line description of about a megabyte: the review shows all of it, in lines the
// text engine wraps at once, and the dialog is drawn.
TEST(LongTextReviewTest, TheImportReviewShowsAHugeOneLineDescriptionWholeInShortLines)
{
    QString description;
    while (description.size() < 1'000'000) {
        description += QStringLiteral("説明 description ");
    }
    const QString fullText =
        QStringLiteral("名前: Huge\n説明:\n  ") + description + QStringLiteral("\n\n1. コピー");
    const QString folder = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(folder);
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        std::unique_ptr<QWidget> review(
            CommandFileTransfer::makeReviewDialog(nullptr, language, "?", "summary", fullText));
        review->show();
        settle();
        auto* full = review->findChild<QPlainTextEdit*>("reviewFullText");
        ASSERT_NE(full, nullptr);
        const QString shown = full->toPlainText();
        QString rejoined = shown;
        EXPECT_EQ(rejoined.remove('\n'), QString(fullText).remove('\n'));
        for (const QString& line : shown.split('\n')) {
            EXPECT_LE(line.size(), 1000);
        }
        EXPECT_FALSE(review->grab().isNull());
        review->grab().save(folder + (language == AppLanguage::english
                                          ? "/builder-import-review-huge-en.png"
                                          : "/builder-import-review-huge-ja.png"));
    }
}

} // namespace
