/*
 * Puts a launcher question and a failure notice on real Qt message boxes and checks the order in
 * which they appear. The side effects send both to one presenter; the test fetches the visible box
 * through the static shownAlert and answers it by clicking a button found by its text. Callbacks
 * write the answers to locals, which tells a waiting box from an answered one.
 */
#include "Platform/Linux/QtAlertPresenter.h"
#include "Services/Launcher/PersonalLauncherSideEffects.h"
#include "Support/Eventually.h"
#include "Support/FakeAppEnvironment.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QWidget>

#include <optional>

namespace {

QMessageBox* shownQuestionBox()
{
    // Null when no alert is up or when it is not a QMessageBox, so callers check before use.
    return qobject_cast<QMessageBox*>(QtAlertPresenter::shownAlert());
}

void clickQuestionButton(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) {
            // Returns right after the click, because the click can close this box and bring up the
            // next one.
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// The panel's question on the real message boxes: it returns before it is answered (no loop of its
// own holds the program), and a command's stop that comes meanwhile shows once it is answered.
TEST(LauncherQuestionOrderTest, AStopThatComesWhileAQuestionWaitsIsShownOnceItIsAnswered)
{
    FakeAppEnvironment f;
    QtAlertPresenter presenter;
    PersonalLauncherSideEffects effects({*f.desktop,
                                         *f.clipboard,
                                         *f.defaults,
                                         *f.running,
                                         presenter,
                                         TextInsertionService(*f.clipboard, *f.trust, *f.running, *f.keys),
                                         {},
                                         1});
    // The effects get no pointer to this window; the stop's box is still expected to have it as
    // parent.
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel.show();

    std::optional<bool> confirmed;
    effects.confirm("Webページを開きますか？", "https://zebrasite.example/",
                    [&confirmed](bool answer) { confirmed = answer; });
    EXPECT_FALSE(confirmed.has_value()) << "the question waited for its answer";
    QMessageBox* question = shownQuestionBox();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Webページを開きますか？");

    bool stopClosed = false;
    effects.presentFailure("コマンドが途中で止まりました", "1番目「承認済みスクリプト」で停止しました",
                           std::nullopt, [&stopClosed] { stopClosed = true; });
    EXPECT_EQ(shownQuestionBox(), question) << "the stop was shown over the question";

    clickQuestionButton(question, "実行");
    EXPECT_EQ(confirmed, true);
    // The next box must be up as soon as the click returns; no events are processed in between.
    QMessageBox* stop = shownQuestionBox();
    ASSERT_NE(stop, nullptr) << "the stop was dropped";
    EXPECT_EQ(stop->text(), "コマンドが途中で止まりました");
    EXPECT_EQ(stop->parentWidget(), &panel);
    EXPECT_FALSE(stopClosed);
    clickQuestionButton(stop, "OK");
    EXPECT_TRUE(stopClosed);
    EXPECT_TRUE(eventually([] { return QtAlertPresenter::shownAlert() == nullptr; }));
}

} // namespace
