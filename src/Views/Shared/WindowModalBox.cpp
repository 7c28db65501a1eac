/*
 * Shows a dialog without a nested event loop and passes its result code on.
 */
#include "Views/Shared/WindowModalBox.h"

#include <QDialog>
#include <QPointer>

namespace WindowModalBox {

void open(QDialog* dialog, const QObject* owner, std::function<void(int result)> answered)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // An empty function would throw when called, so without one nothing is connected.
    if (answered) {
        QObject::connect(
            dialog, &QDialog::finished, owner,
            [guard = QPointer<const QObject>(owner), answered = std::move(answered)](int result) {
                if (guard) {
                    answered(result);
                }
            });
    }
    dialog->open();
}

} // namespace WindowModalBox
