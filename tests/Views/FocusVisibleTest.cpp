#include "Support/AsciiText.h"
#include "Support/TestPalettes.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Onboarding/TutorialStepPreview.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/QuorlinFocusStyle.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// One control of a kind, focused by Tab in a window of its own: whether its focus can be seen is
// judged from what is drawn, as the settings window's trace judges it.
struct FocusVisibleCase {
    const char* name;
    std::function<QWidget*(QWidget*)> make;
    // Whether the toolkit's style alone shows it (the program's style always must).
    bool plainStyleShows;
};

void PrintTo(const FocusVisibleCase& c, std::ostream* os)
{
    *os << asciiText(c.name);
}

class FocusVisibleTest : public ::testing::TestWithParam<FocusVisibleCase> {};

struct FocusVisibleWindow {
    QWidget window;
    QWidget* control = nullptr;

    FocusVisibleWindow(const FocusVisibleCase& shape, QStyle* style, bool dark = false)
    {
        if (dark) {
            window.setPalette(darkTestPalette());
        }
        window.resize(360, 220);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(24, 24, 24, 24);
        control = shape.make(&window);
        column->addWidget(control);
        column->addStretch(1);
        if (style) {
            for (QWidget* each : window.findChildren<QWidget*>()) {
                each->setStyle(style);
            }
        }
        window.show();
        QApplication::setActiveWindow(&window);
        // The window gave it the focus as it came up; now Tab brings it.
        control->clearFocus();
        window.setAttribute(Qt::WA_KeyboardFocusChange);
        control->setFocus(Qt::TabFocusReason);
        settle();
    }
};

TEST_P(FocusVisibleTest, TheProgramsStyleShowsTheFocusWhereThePlainStyleMayNot)
{
    const FocusVisibleCase& shape = GetParam();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    {
        FocusVisibleWindow plain(shape, fusion.get());
        ASSERT_TRUE(plain.control->hasFocus());
        int changed = 0;
        EXPECT_EQ(FocusRing::focusVisible(plain.control, &changed), shape.plainStyleShows)
            << shape.name << ": " << changed << " pixels changed";
    }
    QuorlinFocusStyle style;
    for (const bool dark : {false, true}) {
        FocusVisibleWindow ours(shape, &style, dark);
        int changed = 0;
        EXPECT_TRUE(FocusRing::focusVisible(ours.control, &changed))
            << shape.name << (dark ? " dark" : " light") << ": " << changed << " pixels changed";
        saveScreenshot(ours.window, QStringLiteral("focus-visible-") + shape.name +
                                        (dark ? QStringLiteral("-dark") : QString()));
        // Focus taken by a click shows no ring on a button.
        if (qobject_cast<QAbstractButton*>(ours.control)) {
            ours.control->clearFocus();
            ours.window.setAttribute(Qt::WA_KeyboardFocusChange, false);
            ours.control->setFocus(Qt::MouseFocusReason);
            EXPECT_FALSE(FocusRing::focusVisible(ours.control)) << shape.name << (dark ? " dark" : " light");
        }
    }
}

QWidget* focusVisibleRemoveButton(QWidget*)
{
    // As a call word's ×: flat, 16 by 16, an icon only.
    auto* remove = new QPushButton;
    remove->setFlat(true);
    remove->setFixedSize(16, 16);
    remove->setIcon(QApplication::style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    remove->setIconSize(QSize(9, 9));
    return remove;
}

QWidget* focusVisibleFlatButton(QWidget*)
{
    // As the websites' bulk icon fetch.
    auto* button = new QPushButton(QStringLiteral("アイコンが無いサイトにまとめて取得"));
    button->setFlat(true);
    return button;
}

QWidget* focusVisibleToolButton(QWidget*)
{
    auto* button = new QToolButton;
    button->setText(QStringLiteral("並べ替え"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QWidget* focusVisibleList(QWidget*)
{
    auto* list = new QListView;
    list->setModel(new QStringListModel({"one", "two"}, list));
    // As the websites' and applications' lists: over the page, the ring in the page's colours.
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    FocusRing::installOn(list);
    return list;
}

QWidget* focusVisibleStyleSheetLink(QWidget*)
{
    // As the dashboard's link to the history settings: a flat button drawn by a style sheet.
    auto* link = new QPushButton(QStringLiteral("実行履歴の設定を開く"));
    link->setFlat(true);
    link->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; }"));
    return link;
}

QWidget* focusVisibleStyleSheetFilled(QWidget*)
{
    // As the scheduling sheets' date buttons: filled by a style sheet in a blue like the ring's.
    auto* button = new QPushButton(QStringLiteral("今日"));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 9px; padding: 8px 12px; "
                                         "background: rgb(0, 102, 255); color: white; }"));
    return button;
}

QWidget* focusVisibleHotKeyChoice(bool chosen)
{
    auto* choice = new TutorialHotKeyChoiceButton(QStringLiteral("⌥ Space"));
    choice->setChecked(chosen);
    return choice;
}

INSTANTIATE_TEST_SUITE_P(
    Controls, FocusVisibleTest,
    ::testing::Values(
        FocusVisibleCase{"callWordRemove", focusVisibleRemoveButton, false},
        FocusVisibleCase{"flatButton", focusVisibleFlatButton, false},
        FocusVisibleCase{"toolButton", focusVisibleToolButton, false},
        FocusVisibleCase{"checkBox",
                         [](QWidget*) -> QWidget* { return new QCheckBox(QStringLiteral("Check")); }, false},
        FocusVisibleCase{"lineEdit",
                         [](QWidget*) -> QWidget* { return new QLineEdit(QStringLiteral("text")); }, false},
        FocusVisibleCase{
            "primaryButton",
            [](QWidget*) -> QWidget* { return new QuorlinPrimaryButton(QStringLiteral("保存")); }, true},
        FocusVisibleCase{"ringedList", focusVisibleList, true},
        FocusVisibleCase{"styleSheetLink", focusVisibleStyleSheetLink, false},
        FocusVisibleCase{"styleSheetFilledButton", focusVisibleStyleSheetFilled, false},
        FocusVisibleCase{"checkBoxWithoutText", [](QWidget*) -> QWidget* { return new QCheckBox; }, false},
        FocusVisibleCase{"chosenHotKeyChoice", [](QWidget*) { return focusVisibleHotKeyChoice(true); }, true},
        FocusVisibleCase{"hotKeyChoice", [](QWidget*) { return focusVisibleHotKeyChoice(false); }, true}),
    [](const ::testing::TestParamInfo<FocusVisibleCase>& info) { return std::string(info.param.name); });

} // namespace
