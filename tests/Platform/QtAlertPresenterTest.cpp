/*
 * Checks that an alert answers with the place of the chosen button, shows its texts as given, and
 * belongs to and blocks the right window. An alert is asked in two ways: run waits in an event
 * loop until the box is answered, while open returns at once and passes the answer to a callback
 * tied to a context object. A test calling run must therefore queue its click beforehand with a
 * zero timer, which fires once the box is up. A test calling open finds the box through shownAlert
 * and clicks it directly.
 */
#include "Platform/Linux/QtAlertPresenter.h"
#include "Platform/Linux/FullTextReviewView.h"
#include "Support/Eventually.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// Answers the next message box by clicking its button with the given title, and keeps what it saw.
struct AlertAnswer {
    explicit AlertAnswer(QString click) : buttonToClick(std::move(click)) {}

    QString buttonToClick;
    QStringList buttons;
    QString text;
    QString informativeText;
    Qt::TextFormat format = Qt::AutoText;
    // Stays empty when the box holds no QPlainTextEdit, that is, when no review text is shown.
    QString reviewText;
    QImage icon;

    // Call this before run, which doesn't return until the box is answered. The timer keeps a
    // pointer to this object, so it must outlive that run.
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
            // Clicking comes last, after everything has been copied out of the box, since the
            // click ends the alert.
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == buttonToClick) {
                    button->click();
                    return;
                }
            }
            // Without a button of that title the box is closed anyway; otherwise run would wait
            // forever and hang the test.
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

    // The same request with a scrolling text now also carries the review box, and the first button
    // answers 0.
    request.scrollingText = "1. https://example.com\n2. ⌘V";
    AlertAnswer run("実行");
    run.arm();
    EXPECT_EQ(presenter.run(request), 0);
    EXPECT_EQ(run.reviewText, request.scrollingText);
}

TEST(QtAlertPresenterTest, AlertsShowTheProgramsIconAndADangerShowsItsOwn)
{
    QImage programIcon(128, 128, QImage::Format_ARGB32);
    // A solid fill keeps the centre pixel red at whatever size the alert shows the icon, so one
    // pixel is enough to recognise it.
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
        // Compares two truths: informational and warning must show red, and critical must not. The
        // style's number is printed on failure, as the loop shares this line.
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
            // The parent is noted before the click, while the box certainly still exists.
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

    // With the panel hidden no visible window stays on top, so the owner falls back to the active
    // window. Activation arrives through the event loop, hence the wait before the next alert.
    panel.hide();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    answerFirst();
    EXPECT_EQ(presenter.run(request), 0);
    EXPECT_EQ(owner, &other);
}

// An alert blocks the window it belongs to and no other: the tray's menu (here a window of its own)
// stays live while the alert waits, whichever way it is asked.
TEST(QtAlertPresenterTest, AnAlertBlocksItsOwnWindowOnly)
{
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto* panelButton = new QPushButton("panel", &panel);
    panel.show();
    QPushButton tray("tray");
    tray.move(400, 400);
    tray.show();
    // The clicks below go to the window handles, so both windows must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tray));
    int trayClicks = 0;
    int panelClicks = 0;
    QObject::connect(&tray, &QPushButton::clicked, [&trayClicks] { ++trayClicks; });
    QObject::connect(panelButton, &QPushButton::clicked, [&panelClicks] { ++panelClicks; });
    QtAlertPresenter presenter;
    AlertRequest request;
    request.title = "Webページを開きますか？";
    request.buttons = {"実行", "キャンセル"};

    // Through the windows, as the window system's clicks come: a window blocked by a modal one
    // never sees them.
    const auto clickTray = [&tray] {
        QTest::mouseClick(tray.windowHandle(), Qt::LeftButton, {}, tray.rect().center());
    };
    // Both clicks are sent while the alert is still open: the tray's is counted and the panel's is
    // swallowed. Only then is the last button clicked, which makes run return 1.
    QTimer::singleShot(0, [&] {
        clickTray();
        QTest::mouseClick(panel.windowHandle(), Qt::LeftButton, {}, panelButton->geometry().center());
        auto* box = qobject_cast<QMessageBox*>(QtAlertPresenter::shownAlert());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        box->buttons().constLast()->click();
    });
    EXPECT_EQ(presenter.run(request), 1);
    EXPECT_EQ(trayClicks, 1) << "the alert of the panel blocked the tray";
    EXPECT_EQ(panelClicks, 0) << "the panel took a click under its alert";

    std::optional<int> answer;
    // The panel is the context here. The callback only writes to a local variable, which stays
    // empty until a button is clicked further down.
    presenter.open(request, &panel, [&answer](int chosen) { answer = chosen; });
    EXPECT_FALSE(answer.has_value()) << "open waited for the answer";
    auto* box = qobject_cast<QMessageBox*>(QtAlertPresenter::shownAlert());
    ASSERT_NE(box, nullptr);
    clickTray();
    EXPECT_EQ(trayClicks, 2);
    box->buttons().constFirst()->click();
    // The answer is there as soon as the click returns, with no turn of the event loop. The box
    // itself may go later, so its disappearance is waited for.
    EXPECT_EQ(answer, 0);
    ASSERT_TRUE(eventually([] { return QtAlertPresenter::shownAlert() == nullptr; }));
}

// An alert asked without waiting answers once: with its button, or with -1 when its window goes
// first; a caller that is gone hears nothing.
TEST(QtAlertPresenterTest, AnAlertThatDoesNotWaitAnswersOnceOrNotAtAllForAGoneCaller)
{
    // Held by pointer so that the test can destroy the window while its alerts are still open.
    auto panel =
        std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel->show();
    QtAlertPresenter presenter;
    AlertRequest request;
    request.title = "コマンドが途中で止まりました";
    request.buttons = {"OK"};
    QList<int> answers;
    presenter.open(request, panel.get(), [&answers](int chosen) { answers.append(chosen); });
    QObject caller;
    // This caller is no window, so its alert belongs to the panel that stays on top. Destroying
    // the panel thus ends both alerts, each answering -1, although this caller is still alive.
    presenter.open(request, &caller, [&answers](int chosen) { answers.append(chosen); });
    panel.reset();
    EXPECT_EQ(answers, QList<int>({-1, -1}));

    auto gone = std::make_unique<QObject>();
    presenter.open(request, gone.get(), [&answers](int chosen) { answers.append(chosen); });
    // The alert outlives its caller: it is still shown and can be clicked, but the list keeps its
    // two earlier answers.
    gone.reset();
    QWidget* left = QtAlertPresenter::shownAlert();
    ASSERT_NE(left, nullptr);
    qobject_cast<QMessageBox*>(left)->buttons().constFirst()->click();
    EXPECT_EQ(answers, QList<int>({-1, -1}));
}

TEST(QtAlertPresenterTest, TheReviewBoxIsReadOnlyAndNamed)
{
    // The view is made without a parent, so the test owns it and must delete it.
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
