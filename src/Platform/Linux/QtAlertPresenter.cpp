#include "Platform/Linux/QtAlertPresenter.h"

#include "Platform/Linux/FullTextReviewView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

QWidget* QtAlertPresenter::ownerWindow()
{
    // A window that stays above all others (the launcher panel) would cover an alert that is not its
    // own: the alert would wait unseen under it while it blocks every window of the program. As the
    // panel's child it stays above the panel.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
            top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip) {
            return top;
        }
    }
    return QApplication::activeWindow();
}

namespace {

// Room left around an alert on its screen for the window frame and its title bar.
constexpr int kAlertFrameRoom = 48;

QSize alertScreenRoom(const QWidget* owner)
{
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    }
    const QSize free = screen->availableGeometry().size();
    return {std::max(1, free.width() - kAlertFrameRoom), std::max(1, free.height() - kAlertFrameRoom)};
}

// The texts, icon and buttons of the alert; its buttons in order.
QList<QAbstractButton*> fillAlertBox(QMessageBox& box, const AlertRequest& request, const QImage& icon)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(request.title);
    box.setInformativeText(request.detail);
    const QIcon programIcon = QApplication::windowIcon();
    if (request.style == AlertRequest::Style::critical) {
        // A danger is shown as one, never behind the program's friendly icon.
        box.setIcon(QMessageBox::Critical);
    } else if (!icon.isNull()) {
        QPixmap pixmap = QPixmap::fromImage(icon.scaled(QSize(64, 64) * box.devicePixelRatio(),
                                                        Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(box.devicePixelRatio());
        box.setIconPixmap(pixmap);
    } else if (!programIcon.isNull()) {
        box.setIconPixmap(programIcon.pixmap(64, 64));
    } else {
        box.setIcon(request.style == AlertRequest::Style::warning ? QMessageBox::Warning
                                                                  : QMessageBox::Information);
    }

    QList<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < request.buttons.size(); ++i) {
        // The first button acts, the others decline; Escape picks the last one.
        const auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        QPushButton* button = box.addButton(request.buttons.at(i), role);
        buttons.append(button);
        if (i == 0) {
            box.setDefaultButton(button);
        }
    }
    if (!buttons.isEmpty()) {
        box.setEscapeButton(buttons.last());
    }
    return buttons;
}

// How tall the alert is without its scrolling box, as the message box lays itself out when shown:
// measured on a twin that is laid out but never put on the screen.
int alertHeightWithoutScrolling(const AlertRequest& request, const QImage& icon, QWidget* owner)
{
    QMessageBox twin(owner);
    twin.setAttribute(Qt::WA_DontShowOnScreen);
    fillAlertBox(twin, request, icon);
    twin.show();
    const int height = twin.height();
    twin.hide();
    return height;
}

// Lines of prose, read-only and selectable, wrapped to the box's width in the interface's font.
QTextEdit* proseReviewView(const QString& text, int width, QWidget* parent)
{
    auto* view = new QTextEdit(parent);
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setTabChangesFocus(true);
    view->setAcceptRichText(false);
    view->setPlainText(text);
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setFrameShape(QFrame::StyledPanel);
    view->setFixedWidth(width);
    return view;
}

// The height the prose needs at the view's width, laid out as though its scroll bar were shown, so
// that a box of that height never needs one.
int proseHeight(QTextEdit* view)
{
    const int frame = 2 * view->frameWidth();
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    QTextDocument* document = view->document();
    document->setTextWidth(std::max(1, view->width() - frame - bar));
    return int(std::ceil(document->size().height())) + frame;
}

} // namespace

QtAlertPresenter::QtAlertPresenter(Room room, Icon icon)
    : m_room(room ? std::move(room) : Room(alertScreenRoom)), m_icon(std::move(icon))
{}

namespace {

// The alerts waiting for their answers, oldest first. Counted until answered rather than while
// visible: an alert whose window was hidden under it still waits, and is brought back.
QList<QPointer<QMessageBox>>& shownAlertBoxes()
{
    static QList<QPointer<QMessageBox>> boxes;
    return boxes;
}

void answeredAlertBox(QMessageBox* box)
{
    shownAlertBoxes().removeAll(box);
    shownAlertBoxes().removeAll(nullptr);
}

} // namespace

QMessageBox* QtAlertPresenter::makeBox(const AlertRequest& request, QList<QAbstractButton*>& buttons) const
{
    QWidget* owner = ownerWindow();
    auto* box = new QMessageBox(owner);
    // Modal to the window it belongs to, never to the whole program: the tray's menu and the other
    // windows stay live while it waits. Without an owner it blocks no window at all.
    box->setWindowModality(Qt::WindowModal);
    const QImage icon = m_icon ? m_icon() : QImage();
    buttons = fillAlertBox(*box, request, icon);

    if (!request.scrollingText.isEmpty()) {
        const QSize room = m_room(owner);
        const int width = std::min(request.scrollingWidth, room.width());
        QWidget* text = nullptr;
        int wanted = request.scrollingHeight;
        if (request.scrollingStyle == AlertRequest::ScrollingStyle::prose) {
            QTextEdit* prose = proseReviewView(request.scrollingText, width, box);
            wanted = std::min(wanted, proseHeight(prose));
            text = prose;
        } else {
            text = FullTextReviewView::make(request.scrollingText, width, request.scrollingHeight, box);
        }
        if (!request.scrollingName.isEmpty()) {
            text->setAccessibleName(request.scrollingName);
        }
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        const int spacing = grid && grid->verticalSpacing() >= 0
                                ? grid->verticalSpacing()
                                : box->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, box);
        // The rest of the alert first: the box takes what the screen leaves, a few lines at least.
        const int left = room.height() - alertHeightWithoutScrolling(request, icon, owner) - spacing;
        const int least = 3 * text->fontMetrics().lineSpacing();
        text->setFixedHeight(std::max(least, std::min(wanted, left)));
        if (grid) {
            // Between the detail and the buttons, read before they are pressed.
            auto* buttonBox = box->findChild<QDialogButtonBox*>();
            const int at = buttonBox ? grid->indexOf(buttonBox) : -1;
            int row = grid->rowCount();
            if (at >= 0) {
                int column = 0;
                int rows = 0;
                int columns = 0;
                grid->getItemPosition(at, &row, &column, &rows, &columns);
                grid->removeWidget(buttonBox);
                grid->addWidget(buttonBox, row + 1, 0, 1, grid->columnCount());
            }
            grid->addWidget(text, row, 0, 1, grid->columnCount());
        }
    }
    shownAlertBoxes().append(box);
    return box;
}

int QtAlertPresenter::run(const AlertRequest& request)
{
    QList<QAbstractButton*> buttons;
    // Watched: the owner may close (and take the box with it) while the alert waits.
    QPointer<QMessageBox> guard = makeBox(request, buttons);
    if (request.activatesProgram) {
        guard->show();
        guard->raise();
        guard->activateWindow();
    }
    guard->exec();
    answeredAlertBox(guard);
    if (!guard) {
        return -1;
    }
    const int answer = int(buttons.indexOf(guard->clickedButton()));
    delete guard.data();
    return answer;
}

void QtAlertPresenter::open(const AlertRequest& request, QObject* context, std::function<void(int)> answered)
{
    QList<QAbstractButton*> buttons;
    QMessageBox* box = makeBox(request, buttons);
    // Answered once: by the button, or with -1 when the box goes with its owner unanswered.
    auto answer = std::make_shared<std::function<void(int)>>(std::move(answered));
    const QPointer<QObject> guard(context);
    const auto deliver = [answer, guard](int chosen) {
        const auto once = std::move(*answer);
        *answer = nullptr;
        if (once && guard) {
            once(chosen);
        }
    };
    QObject::connect(box, &QDialog::finished, box, [box, buttons, deliver](int) {
        const int chosen = int(buttons.indexOf(box->clickedButton()));
        answeredAlertBox(box);
        box->hide();
        box->deleteLater();
        deliver(chosen);
    });
    QObject::connect(box, &QObject::destroyed, [deliver] { deliver(-1); });
    box->open();
    if (request.activatesProgram) {
        box->raise();
        box->activateWindow();
    }
}

QWidget* QtAlertPresenter::shownAlert()
{
    QList<QPointer<QMessageBox>>& boxes = shownAlertBoxes();
    boxes.removeAll(nullptr);
    return boxes.isEmpty() ? nullptr : boxes.constLast().data();
}
