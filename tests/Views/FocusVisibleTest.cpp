#include "Support/AsciiText.h"
#include "Support/ViewTestHelpers.h"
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

    FocusVisibleWindow(const FocusVisibleCase& shape, QStyle* style)
    {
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
    FocusVisibleWindow ours(shape, &style);
    int changed = 0;
    EXPECT_TRUE(FocusRing::focusVisible(ours.control, &changed))
        << shape.name << ": " << changed << " pixels changed";
    saveScreenshot(ours.window, QStringLiteral("focus-visible-") + shape.name);
    // Focus taken by a click shows no ring on a button.
    if (qobject_cast<QAbstractButton*>(ours.control)) {
        ours.window.setAttribute(Qt::WA_KeyboardFocusChange, false);
        EXPECT_FALSE(FocusRing::focusVisible(ours.control)) << shape.name;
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
        FocusVisibleCase{"ringedList", focusVisibleList, true}),
    [](const ::testing::TestParamInfo<FocusVisibleCase>& info) { return std::string(info.param.name); });

} // namespace
