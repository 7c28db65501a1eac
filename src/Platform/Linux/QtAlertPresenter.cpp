#include "Platform/Linux/QtAlertPresenter.h"

#include "Platform/Linux/FullTextReviewView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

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

int QtAlertPresenter::run(const AlertRequest& request)
{
    // On the heap and watched: the owner may close (and take the box with it) while the alert waits.
    QPointer<QMessageBox> guard = new QMessageBox(ownerWindow());
    QMessageBox& box = *guard;
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setText(request.title);
    box.setInformativeText(request.detail);
    const QIcon programIcon = QApplication::windowIcon();
    if (request.style == AlertRequest::Style::critical) {
        // A danger is shown as one, never behind the program's friendly icon.
        box.setIcon(QMessageBox::Critical);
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

    if (!request.scrollingText.isEmpty()) {
        QWidget* text = FullTextReviewView::make(request.scrollingText, request.scrollingWidth,
                                                 request.scrollingHeight, &box);
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
            grid->addWidget(text, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }

    if (request.activatesProgram) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    box.exec();
    if (!guard) {
        return -1;
    }
    const int answer = int(buttons.indexOf(guard->clickedButton()));
    delete guard.data();
    return answer;
}
