#include "Views/Shared/KeyboardInView.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr char kWholeAcrossProperty[] = "quorlinKeptWholeAcross";

// The outermost part kept whole across between `control` and the content `inside` an area.
QWidget* partKeptWholeAcross(QWidget* control, const QWidget* inside)
{
    QWidget* part = nullptr;
    for (QWidget* at = control; at && at != inside; at = at->parentWidget()) {
        if (at->property(kWholeAcrossProperty).toBool()) {
            part = at;
        }
    }
    return part;
}

// Scrolls `area` across, as little as it takes, until `part` is whole in it; where the part is
// wider than the area, until as much of it as can be is, from its start, with `control` still in.
void showWholeAcross(QScrollArea& area, const QWidget& part, const QWidget& control)
{
    const int left = part.mapTo(area.widget(), QPoint()).x();
    const int room = area.viewport()->width();
    QScrollBar* across = area.horizontalScrollBar();
    if (part.width() > room) {
        const int controlRight = control.mapTo(area.widget(), QPoint(control.width(), 0)).x();
        across->setValue(qMax(left, controlRight - room));
    } else if (left < across->value()) {
        across->setValue(left);
    } else if (left + part.width() > across->value() + room) {
        across->setValue(left + part.width() - room);
    }
}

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
            // Then the part around the control, which holds it.
            if (const QWidget* part = partKeptWholeAcross(control, area->widget())) {
                showWholeAcross(*area, *part, *control);
            }
        }
    }
}

void keepWholeAcross(QWidget& part)
{
    part.setProperty(kWholeAcrossProperty, true);
}

} // namespace KeyboardInView
