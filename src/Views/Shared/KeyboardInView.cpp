#include "Views/Shared/KeyboardInView.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>

namespace {

// Lays out what is waiting to be laid out: a row just made, or moved by rebuilding its list, takes
// its place only when its layout is next laid out, which may in turn grow the pane that scrolls.
void layOutWaitingLayouts()
{
    // Each pass may ask the layouts around it for another (a list grown, the pane resized).
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

} // namespace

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
        if (!now || QGuiApplication::mouseButtons() != Qt::NoButton) {
            return;
        }
        bringIntoView(now);
        // A control handed the keyboard as its list is rebuilt (a row moved by a key) is not in
        // its place yet: it is brought into view again once it is. Queued ahead of the window's
        // painting, which the toolkit posts at a lower priority, so no frame shows it out of view.
        QMetaObject::invokeMethod(
            now,
            [control = QPointer<QWidget>(now)] {
                if (control && control->hasFocus()) {
                    layOutWaitingLayouts();
                    bringIntoView(control);
                }
            },
            Qt::QueuedConnection);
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
