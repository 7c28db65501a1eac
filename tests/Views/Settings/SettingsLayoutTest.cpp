#include "Support/TabReadingOrder.h"
#include "Support/TestPalettes.h"
#include "Views/Settings/AliasRowsField.h"
#include "Views/Settings/SettingsPage.h"
#include "Views/Settings/SettingsWindowLayout.h"
#include "Views/Settings/TagEditorField.h"
#include "Views/Shared/FlowLayout.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/SettingsStatusBadge.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QUuid>
#include <QVBoxLayout>

#include <string>

namespace {

TEST(SettingsWindowLayoutTest, RestoredSizeIsCappedByTheNaturalSizeAndTheScreen)
{
    struct Case {
        QSize restored;
        QSize visible;
        QSize expected;
    };
    const Case cases[] = {
        {{1400, 900}, {1440, 875}, {1180, 700}},
        {{900, 600}, {1440, 875}, {900, 600}}, // the caps only shrink
        {{1400, 900}, {1000, 600}, {952, 552}},
        {{1400, 900}, {48, 30}, {1, 1}}, // a screen smaller than the margin still leaves a point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsWindowLayout::contentSizeForPresentation(c.restored, c.visible), c.expected)
            << c.restored.width() << "x" << c.restored.height() << " on " << c.visible.width() << "x"
            << c.visible.height();
    }
}

TEST(SettingsWindowLayoutTest, TheMinimumGivesWayOnlyToAScreenTooSmallForIt)
{
    struct Case {
        QSize visible;
        QSize expected;
    };
    const Case cases[] = {
        {{1440, 875}, {1160, 640}}, {{1208, 688}, {1160, 640}}, // exactly room for it
        {{1000, 600}, {952, 552}},  {{1280, 600}, {1160, 552}}, // only the height gives way
        {{40, 30}, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsWindowLayout::minimumContentSize(c.visible), c.expected)
            << c.visible.width() << "x" << c.visible.height();
    }
}

TEST(FlowLayoutTest, RowsWrapWhenTheNextItemDoesNotFit)
{
    const QList<QSize> three(3, QSize(40, 20));
    EXPECT_EQ(FlowLayout::sizeThatFits(three, 100, 8), QSize(88, 48));
    EXPECT_EQ(FlowLayout::placements(three, 100, 8), QList<QPoint>({{0, 0}, {48, 0}, {0, 28}}));
    // Without a width limit everything shares one row.
    EXPECT_EQ(FlowLayout::sizeThatFits(three, std::nullopt, 8), QSize(136, 20));
    // An item wider than the limit gets a row of its own and is not shrunk; the size stays within
    // the limit.
    const QList<QSize> wide{{40, 20}, {150, 30}, {40, 10}};
    EXPECT_EQ(FlowLayout::sizeThatFits(wide, 100, 8), QSize(100, 76));
    EXPECT_EQ(FlowLayout::placements(wide, 100, 8), QList<QPoint>({{0, 0}, {0, 28}, {0, 66}}));
    // Rows take the height of their tallest item.
    const QList<QSize> mixed{{30, 10}, {30, 24}, {30, 10}};
    EXPECT_EQ(FlowLayout::sizeThatFits(mixed, 70, 4), QSize(64, 38));
    EXPECT_EQ(FlowLayout::placements(mixed, 70, 4), QList<QPoint>({{0, 0}, {34, 0}, {0, 28}}));
    EXPECT_EQ(FlowLayout::sizeThatFits({}, 100, 8), QSize(0, 0));
    // Rows aligned right each end at the right edge; one wider than the width starts at the left.
    EXPECT_EQ(FlowLayout::placements(three, 100, 8, true), QList<QPoint>({{12, 0}, {60, 0}, {60, 28}}));
    EXPECT_EQ(FlowLayout::placements(wide, 100, 8, true), QList<QPoint>({{60, 0}, {0, 28}, {60, 66}}));
    EXPECT_TRUE(FlowLayout::placements({}, 100, 8, true).isEmpty());
}

TEST(SettingsStatusBadgeTest, StateIsInferredFromTheTextUnlessConfiguredIsGiven)
{
    using State = SettingsStatusBadge::State;
    struct Case {
        const char* text;
        std::optional<bool> configured;
        State expected;
    };
    const Case cases[] = {
        {"許可済み", std::nullopt, State::done},
        {"メモ：保存済み", std::nullopt, State::done},
        {"通知は設定済みです", std::nullopt, State::done},
        {"未許可", std::nullopt, State::pending},
        {"", std::nullopt, State::pending},
        {"許可済み", false, State::pending},
        {"未許可", true, State::done},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsStatusBadge::inferredState(QString::fromUtf8(c.text), c.configured), c.expected)
            << c.text;
    }
}

TEST(TagEditingTest, CommittingSplitsCleansAndKeepsTheFirstSpelling)
{
    struct Case {
        QStringList tags;
        const char* typed;
        QStringList expected;
    };
    const Case cases[] = {
        {{}, "SNS, 仕事、#趣味", {"SNS", "仕事", "趣味"}},
        {{"SNS"}, "sns", {"SNS"}},
        {{"SNS"}, "", {"SNS"}},
        {{}, "a，b\nc", {"a", "b", "c"}},
        {{"work"}, " , ,", {"work"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TagEditing::committed(c.tags, QString::fromUtf8(c.typed)), c.expected) << c.typed;
    }
}

TEST(TagEditingTest, RemovingAndSuggestingCompareTagKeys)
{
    EXPECT_EQ(TagEditing::without({"SNS", "仕事", "ＳＮＳ"}, "SNS"), QStringList({"仕事"}));
    EXPECT_EQ(TagEditing::unusedSuggestions({"Design", "SNS", "work"}, {"sns"}),
              QStringList({"Design", "work"}));
    EXPECT_TRUE(TagEditing::unusedSuggestions({"SNS"}, {"sns"}).isEmpty());
    EXPECT_EQ(TagEditing::withSuggestion({"SNS"}, "Design"), QStringList({"SNS", "Design"}));
    EXPECT_EQ(TagEditing::withSuggestion({"SNS"}, "sns"), QStringList({"SNS"}));
}

TEST(TagEditorFieldTest, ReturnCommitsAndEmptiesTheField)
{
    TagEditorField field(AppLanguage::japanese);
    QStringList edited;
    QObject::connect(&field, &TagEditorField::tagsEdited, [&](const QStringList& tags) { edited = tags; });
    field.setTags({"SNS"});
    field.setSuggestions({"SNS", "Design"});
    field.setPendingText("sns, 仕事");
    field.commitPendingText();
    EXPECT_EQ(edited, QStringList({"SNS", "仕事"}));
    EXPECT_TRUE(field.pendingText().isEmpty());
    // Only the unused suggestion is offered.
    ASSERT_EQ(field.suggestionMenu()->actions().size(), 1);
    EXPECT_EQ(field.suggestionMenu()->actions().first()->text(), "Design");
}

// Fields that act on Return themselves (a tag, an alias row, a call word) keep it under a save bar
// that binds Return for the window; anywhere else in the window Return saves. The key stops at
// such a field: a dialog's default button is not pressed by it either.
TEST(SettingsSaveBarTest, FieldsThatActOnReturnKeepItAndOtherFieldsSave)
{
    QDialog window;
    auto* column = new QVBoxLayout(&window);
    auto* tags = new TagEditorField(AppLanguage::japanese);
    auto* aliases = new AliasRowsField(AppLanguage::japanese);
    aliases->setRows({AliasRow{QUuid::createUuid(), "mail"}});
    auto* plain = new QLineEdit;
    auto* defaultButton = new QPushButton("OK");
    defaultButton->setDefault(true);
    auto* bar = new SettingsSaveBar("保存", true);
    bar->setBindsReturnKey(true);
    for (QWidget* widget : std::initializer_list<QWidget*>{tags, aliases, plain, defaultButton, bar}) {
        column->addWidget(widget);
    }
    int saves = 0;
    int defaults = 0;
    int submittedRows = 0;
    QStringList edited;
    QObject::connect(bar, &SettingsSaveBar::saveRequested, [&] { ++saves; });
    QObject::connect(defaultButton, &QPushButton::clicked, [&] { ++defaults; });
    QObject::connect(aliases, &AliasRowsField::rowSubmitted, [&] { ++submittedRows; });
    QObject::connect(tags, &TagEditorField::tagsEdited, [&](const QStringList& now) { edited = now; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    tags->field()->setFocus();
    QTest::keyClicks(tags->field(), "work");
    QTest::keyClick(tags->field(), Qt::Key_Return);
    EXPECT_EQ(edited, QStringList({"work"}));
    ASSERT_EQ(aliases->fields().size(), 1);
    aliases->fields().first()->setFocus();
    QTest::keyClick(aliases->fields().first(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(submittedRows, 1);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(defaults, 0);

    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_Return);
    EXPECT_EQ(saves, 1);
}

TEST(SettingsPageTest, RawValuesAreExactAndTheScrollingPagesAreTheThreeNarrowOnes)
{
    EXPECT_EQ(fromRaw<SettingsPage>("settings"), SettingsPage::settings);
    EXPECT_EQ(fromRaw<SettingsPage>("Settings"), std::nullopt);
    EXPECT_EQ(SettingsPages::allCases().front(), SettingsPage::scheduling);
    EXPECT_EQ(SettingsPages::allCases().back(), SettingsPage::settings);
    int narrow = 0;
    for (SettingsPage page : SettingsPages::allCases()) {
        narrow += SettingsPages::isWide(page) ? 0 : 1;
    }
    EXPECT_EQ(narrow, 3);
    EXPECT_FALSE(SettingsPages::selectionTint(SettingsPage::dock));
    EXPECT_EQ(SettingsPages::selectionTint(SettingsPage::websites), CandidateTint::blue);
}

} // namespace

namespace {

TEST(SettingsSaveBarTest, StatusLineShowsOnlyWithAStatusAndReturnSavesOnlyWhenEnabled)
{
    SettingsSaveBar bar("保存", true);
    int saves = 0;
    QObject::connect(&bar, &SettingsSaveBar::saveRequested, [&] { ++saves; });
    bar.setBindsReturnKey(true);
    bar.setSaveDisabled(true);
    bar.show();
    QApplication::setActiveWindow(&bar);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    EXPECT_FALSE(bar.statusLabel()->isVisible());
    bar.setStatus(SettingsSaveBarStatus{"保存しました。", false});
    EXPECT_TRUE(bar.statusLabel()->isVisible());
    EXPECT_EQ(bar.statusLabel()->text(), "保存しました。");
    QTest::keyClick(&bar, Qt::Key_Return);
    EXPECT_EQ(saves, 0);
    bar.setSaveDisabled(false);
    QTest::keyClick(&bar, Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    bar.setStatus(std::nullopt);
    EXPECT_FALSE(bar.statusLabel()->isVisible());

    QuorlinSheetHeader header("タイトル", "", "閉じる");
    int closes = 0;
    QObject::connect(&header, &QuorlinSheetHeader::closeRequested, [&] { ++closes; });
    header.show();
    QApplication::setActiveWindow(&header);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&header));
    QTest::keyClick(&header, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
}

// Return and Escape that an open drop-down list takes pick or close there and reach no shortcut of
// the window: the save bar does not save, the sheet does not close. Outside the list they do.
TEST(SettingsSaveBarTest, KeysAnOpenListTakesReachNoShortcut)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* header = new QuorlinSheetHeader("タイトル", "", "閉じる");
    auto* choices = new QComboBox;
    choices->addItems({"一", "二", "三"});
    auto* bar = new SettingsSaveBar("保存", true);
    bar->setBindsReturnKey(true);
    for (QWidget* widget : std::initializer_list<QWidget*>{header, choices, bar}) {
        column->addWidget(widget);
    }
    int saves = 0;
    int closes = 0;
    QObject::connect(bar, &SettingsSaveBar::saveRequested, [&] { ++saves; });
    QObject::connect(header, &QuorlinSheetHeader::closeRequested, [&] { ++closes; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    choices->setFocus();

    choices->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return choices->view()->isVisible(); }, 1000));
    QTest::keyClick(choices->view(), Qt::Key_Down);
    QTest::keyClick(choices->view(), Qt::Key_Return);
    EXPECT_EQ(choices->currentIndex(), 1);
    EXPECT_FALSE(choices->view()->isVisible());
    EXPECT_EQ(saves, 0);

    choices->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return choices->view()->isVisible(); }, 1000));
    QTest::keyClick(choices->view(), Qt::Key_Escape);
    EXPECT_FALSE(choices->view()->isVisible());
    EXPECT_EQ(closes, 0);

    QTest::keyClick(choices, Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    QTest::keyClick(choices, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
}

// The divider over the bar is a light separator in either appearance, close to the window's own
// colour, never a line in the text's colour.
TEST(SettingsSaveBarTest, TheDividerIsALightSeparatorInBothAppearances)
{
    QPalette light;
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    light.setColor(QPalette::WindowText, Qt::black);
    for (const QPalette& palette : {light, darkTestPalette()}) {
        QWidget window;
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* bar = new SettingsSaveBar("保存", true, &window);
        column->addWidget(bar);
        window.resize(400, window.sizeHint().height());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QWidget* divider = bar->findChild<QWidget*>("settings-save-bar-divider");
        ASSERT_NE(divider, nullptr);
        EXPECT_EQ(divider->height(), 1);
        const QImage picture = window.grab().toImage();
        const QColor line = picture.pixelColor(200, divider->mapTo(&window, QPoint(0, 0)).y());
        const QColor ground = palette.color(QPalette::Window);
        const int difference = std::abs(line.lightness() - ground.lightness());
        EXPECT_GT(difference, 4) << "the line shows";
        EXPECT_LT(difference, 45) << "and is light: " << line.name().toStdString() << " on "
                                  << ground.name().toStdString();
    }
}

// The page's own buttons, added after the bar made its save button, come before it in the Tab
// order, as they stand to its left: made in the bar or on their own, one or two of them, in a bar
// already in its window or in one placed there only afterwards.
TEST(SettingsSaveBarTest, TabReachesTheLeadingButtonsBeforeTheSaveButton)
{
    for (const bool barPlacedFirst : {true, false}) {
        for (const bool madeInTheBar : {true, false}) {
            for (const int count : {1, 2}) {
                SCOPED_TRACE(std::to_string(count) +
                             (madeInTheBar ? " made in the bar" : " made on their own") +
                             (barPlacedFirst ? ", the bar placed first" : ", the bar placed last"));
                QWidget window;
                auto* column = new QVBoxLayout(&window);
                column->addWidget(new QLineEdit(QStringLiteral("above")));
                auto* bar = new SettingsSaveBar("保存", true, barPlacedFirst ? &window : nullptr);
                if (barPlacedFirst) {
                    column->addWidget(bar);
                }
                QList<QWidget*> expected;
                for (int i = 0; i < count; ++i) {
                    auto* leading = makeSettingsSaveBarSecondaryButton(
                        QStringLiteral("削除%1").arg(i), QString(), true, madeInTheBar ? bar : nullptr);
                    bar->addLeading(leading);
                    expected.append(leading);
                }
                if (!barPlacedFirst) {
                    column->addWidget(bar);
                }
                expected.append(bar->saveButton());
                window.show();
                QCoreApplication::processEvents();
                EXPECT_EQ(TabReadingOrder::stops(bar), expected);
                EXPECT_EQ(TabReadingOrder::stepsAgainstTheOrderSeen(&window).join('\n').toStdString(), "");
            }
        }
    }
}

// Alias rows made again (a row added or removed) come in the Tab order where they are seen: after
// the control above the field and before "別名を追加", and Tab from the last row reaches that button.
TEST(AliasRowsFieldTest, RowsMadeAgainComeInTheTabOrderWhereTheyAreSeen)
{
    QDialog window;
    auto* column = new QVBoxLayout(&window);
    auto* above = new QLineEdit;
    auto* aliases = new AliasRowsField(AppLanguage::japanese);
    column->addWidget(above);
    column->addWidget(aliases);
    window.show();
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    aliases->setRows({AliasRow{first, "mail"}});
    aliases->setRows({AliasRow{first, "mail"}, AliasRow{second, "post"}});
    QApplication::processEvents(); // a row put into a shown layout shows a moment later
    auto* add = aliases->findChild<QPushButton*>("alias-add");
    ASSERT_NE(add, nullptr);
    QStringList order;
    QWidget* stop = above;
    for (int i = 0; i < 5; ++i) {
        stop = stop->nextInFocusChain();
        while (stop->focusPolicy() == Qt::NoFocus || !stop->isVisible()) {
            stop = stop->nextInFocusChain();
        }
        const auto* field = qobject_cast<QLineEdit*>(stop);
        order << (field ? field->text() : stop->objectName());
    }
    EXPECT_EQ(order.join(' ').toStdString(), "mail alias-remove post alias-remove alias-add");
}

} // namespace
