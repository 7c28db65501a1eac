#include "Views/Shared/PopupKeyGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

bool popupKeyGuardTakes(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

class PopupKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The override is asked before any shortcut: accepted, it keeps the key from them all, and
        // the pop-up still gets it, as the override and then as the key itself.
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget() &&
            popupKeyGuardTakes(static_cast<QKeyEvent*>(event)->key())) {
            event->accept();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace PopupKeyGuard {

void ensureInstalled()
{
    static QPointer<PopupKeyFilter> installed;
    if (installed || !qApp) {
        return;
    }
    installed = new PopupKeyFilter(qApp);
    qApp->installEventFilter(installed);
}

} // namespace PopupKeyGuard
