// Pasted text takes one path into every kind of field: nothing pasted changes nothing, a one-line
// field holds one line, and a text longer than a field holds is cut to its limit.
#include "Support/ViewTestHelpers.h"
#include "Views/Builder/CommandFileTransfer.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Scheduling/SheetTitleField.h"
#include "Views/Shared/SafePasteTextEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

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

QString fieldText(QWidget& field)
{
    if (auto* line = qobject_cast<QLineEdit*>(&field)) {
        return line->text();
    }
    return static_cast<QPlainTextEdit&>(field).toPlainText();
}

void setFieldText(QWidget& field, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(&field)) {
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

TEST_P(PastedTextTest, AHugePasteIsCutToTheFieldsLimitAndTheFieldStillDraws)
{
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
    // A key and a drawing after it are answered.
    QTest::keyClick(m_field.get(), Qt::Key_Backspace);
    EXPECT_EQ(fieldText(*m_field).size(), GetParam().limit - 1);
    EXPECT_FALSE(m_field->grab().isNull());
}

INSTANTIATE_TEST_SUITE_P(
    EveryFieldKind, PastedTextTest,
    ::testing::Values(
        // Every one-line field of the program is a line edit: the website's name and address, the
        // command's rename, aliases, tags, search boxes.
        PasteFieldKind{"LineEdit", [] { return std::make_unique<QLineEdit>(); }, true, 32767},
        PasteFieldKind{"ReminderTitle", [] { return std::make_unique<SheetTitleField>(); }, true,
                       SheetTitleField::kMaximumLength},
        PasteFieldKind{"LauncherField", [] { return std::make_unique<LauncherSearchField>(); }, false,
                       SafePasteTextEdit::kDefaultMaximumLength},
        PasteFieldKind{"MultiLineField", [] { return std::make_unique<SafePasteTextEdit>(); }, false,
                       SafePasteTextEdit::kDefaultMaximumLength}),
    [](const ::testing::TestParamInfo<PasteFieldKind>& info) { return std::string(info.param.name); });

// The line edit's own menu pastes through the same path: one line, and nothing when there is none.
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
    const auto pasteOf = [](const QMenu& shown) -> QAction* {
        for (QAction* action : shown.actions()) {
            if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
                return action;
            }
        }
        return nullptr;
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
