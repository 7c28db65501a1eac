#include "Views/Shared/SheetKeyboardReturn.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

class SheetKeyboardReturnFilter : public QObject {
public:
    explicit SheetKeyboardReturnFilter(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(QString::fromLatin1(kName));
        qApp->installEventFilter(this);
    }

    static constexpr const char* kName = "sheet-keyboard-return";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto* sheet = qobject_cast<QDialog*>(watched);
            if (sheet && sheet->isWindow() && sheet->windowModality() == Qt::WindowModal &&
                sheet->parentWidget() && sheet->parentWidget()->window() == m_window) {
                giveBack(sheet);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Once the sheet's modal loop has let the window go: activating a window a modal sheet still
    // blocks would activate the sheet.
    void giveBack(QDialog* sheet)
    {
        QMetaObject::invokeMethod(
            this,
            [this, closed = QPointer<QDialog>(sheet)] {
                // Only while the keyboard is still the sheet's, or nobody's: a window of the
                // program's own the user has gone to meanwhile (the launcher's panel) keeps it.
                const QWidget* active = QApplication::activeWindow();
                if (!m_window->isVisible() || active == m_window || (active && active != closed) ||
                    QApplication::activeModalWidget()) {
                    return;
                }
                m_window->activateWindow();
            },
            Qt::QueuedConnection);
    }

    QWidget* m_window;
};

} // namespace

namespace SheetKeyboardReturn {

void install(QWidget* window)
{
    if (!window || window->findChild<QObject*>(QString::fromLatin1(SheetKeyboardReturnFilter::kName),
                                               Qt::FindDirectChildrenOnly)) {
        return;
    }
    new SheetKeyboardReturnFilter(window);
}

} // namespace SheetKeyboardReturn
