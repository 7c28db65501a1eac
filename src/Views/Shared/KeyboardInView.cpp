#include "Views/Shared/KeyboardInView.h"

#include <QApplication>
#include <QScrollArea>

namespace KeyboardInView {

void installApplicationWide()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // Focus taken by a press of the mouse: the control is already under the pointer.
        if (now && QGuiApplication::mouseButtons() == Qt::NoButton) {
            bringIntoView(now);
        }
    });
}

void bringIntoView(QWidget* control)
{
    for (QWidget* pane = control ? control->parentWidget() : nullptr; pane; pane = pane->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(pane);
        if (area && area->widget() && area->widget()->isAncestorOf(control)) {
            area->ensureWidgetVisible(control);
        }
    }
}

} // namespace KeyboardInView
