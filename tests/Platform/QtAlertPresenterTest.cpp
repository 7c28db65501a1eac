#include "Platform/Linux/QtAlertPresenter.h"
#include "Platform/Linux/FullTextReviewView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Answers the next message box by clicking its button with the given title, and keeps what it saw.
struct AlertAnswer {
    explicit AlertAnswer(QString click) : buttonToClick(std::move(click)) {}

    QString buttonToClick;
    QStringList buttons;
    QString text;
    QString informativeText;
    Qt::TextFormat format = Qt::AutoText;
    QString reviewText;
    QImage icon;

    void arm()
    {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons()) {
                buttons.append(button->text());
            }
            text = box->text();
            informativeText = box->informativeText();
            format = box->textFormat();
            icon = box->iconPixmap().toImage();
            if (auto* review = box->findChild<QPlainTextEdit*>()) {
                reviewText = review->toPlainText();
            }
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == buttonToClick) {
                    button->click();
                    return;
                }
            }
            box->reject();
        });
    }
};

TEST(QtAlertPresenterTest, TheChosenButtonIsAnsweredByItsPlace)
{
    QtAlertPresenter presenter;
    AlertRequest request;
    request.title = "<b>Webページ</b>を開きますか？";
    request.detail = "https://example.com/?q=<script>";
    request.buttons = {"実行", "キャンセル"};

    AlertAnswer answer("キャンセル");
    answer.arm();
    EXPECT_EQ(presenter.run(request), 1);
    EXPECT_EQ(answer.text, request.title);
    EXPECT_EQ(answer.informativeText, request.detail);
    EXPECT_EQ(answer.format, Qt::PlainText); // names and addresses are never read as markup
    EXPECT_EQ(answer.buttons.size(), 2);

    request.scrollingText = "1. https://example.com\n2. ⌘V";
    AlertAnswer run("実行");
    run.arm();
    EXPECT_EQ(presenter.run(request), 0);
    EXPECT_EQ(run.reviewText, request.scrollingText);
}

TEST(QtAlertPresenterTest, AlertsShowTheProgramsIconAndADangerShowsItsOwn)
{
    QImage programIcon(128, 128, QImage::Format_ARGB32);
    programIcon.fill(Qt::red);
    QtAlertPresenter presenter({}, [programIcon] { return programIcon; });
    AlertRequest request;
    request.title = "ok?";
    request.buttons = {"OK"};
    for (const auto style :
         {AlertRequest::Style::informational, AlertRequest::Style::warning, AlertRequest::Style::critical}) {
        AlertAnswer answer("OK");
        answer.arm();
        request.style = style;
        presenter.run(request);
        ASSERT_FALSE(answer.icon.isNull());
        const QColor middle = answer.icon.pixelColor(answer.icon.rect().center());
        EXPECT_EQ(middle == QColor(Qt::red), style != AlertRequest::Style::critical) << int(style);
    }
}

// The launcher panel stays above every other window: an alert that is not its own would wait under
// it. Without such a window the alert belongs to the active one.
TEST(QtAlertPresenterTest, AnAlertBelongsToTheWindowThatStaysAboveTheOthers)
{
    QWidget other;
    other.show();
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel.show();
    QtAlertPresenter presenter;
    AlertRequest request;
    request.title = "Webページを開きますか？";
    request.buttons = {"実行", "キャンセル"};
    QWidget* owner = nullptr;
    const auto answerFirst = [&owner] {
        QTimer::singleShot(0, [&owner] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            owner = box->parentWidget();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == "実行") {
                    button->click();
                }
            }
        });
    };
    answerFirst();
    EXPECT_EQ(presenter.run(request), 0);
    EXPECT_EQ(owner, &panel);

    panel.hide();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    answerFirst();
    EXPECT_EQ(presenter.run(request), 0);
    EXPECT_EQ(owner, &other);
}

TEST(QtAlertPresenterTest, TheReviewBoxIsReadOnlyAndNamed)
{
    std::unique_ptr<QWidget> view(FullTextReviewView::make("step 1\nstep 2", 460, 240));
    auto* text = qobject_cast<QPlainTextEdit*>(view.get());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->toPlainText(), "step 1\nstep 2");
    EXPECT_EQ(text->size(), QSize(460, 240));
    EXPECT_EQ(text->accessibleName(), "コマンドの全手順");
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

} // namespace
