#include "Platform/Linux/QtAlertPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

int QtAlertPresenter::run(const AlertRequest& request)
{
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setText(request.title);
    box.setInformativeText(request.detail);
    const QIcon programIcon = QApplication::windowIcon();
    if (!programIcon.isNull()) {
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
        auto* text = new QPlainTextEdit(&box);
        text->setReadOnly(true);
        text->setPlainText(request.scrollingText);
        text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        text->setFixedSize(request.scrollingWidth, request.scrollingHeight);
        text->setAccessibleName(request.scrollingTextLabel);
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
    return int(buttons.indexOf(box.clickedButton()));
}
