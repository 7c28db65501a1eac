#include "Views/Shared/KeyboardInView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHash>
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

// Tells a control getting the keyboard back as its window is made active again, where the user
// left it, from one handed the keyboard: the control each window had when another window (or
// another program) took the keyboard is remembered, and the last keyboard arrival's reason.
class KeyboardInViewWindowReturn : public QObject {
public:
    using QObject::QObject;

    bool isReturnTo(const QWidget* control) const
    {
        return control && control == m_arrived && m_arrivedByActivation &&
               m_left.value(control->window()) == control;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
            watched->isWidgetType()) {
            auto* control = static_cast<QWidget*>(watched);
            const bool activation = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
            if (event->type() == QEvent::FocusIn) {
                m_arrived = control;
                m_arrivedByActivation = activation;
            } else if (activation) {
                m_left.insert(control->window(), control);
            } else {
                m_left.remove(control->window());
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_arrived;
    bool m_arrivedByActivation = false;
    QHash<const QWidget*, QPointer<QWidget>> m_left;
};

} // namespace

namespace KeyboardInView {

void installApplicationWide()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    auto* windowReturn = new KeyboardInViewWindowReturn(qApp);
    qApp->installEventFilter(windowReturn);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [windowReturn](QWidget*, QWidget* now) {
        // Focus taken by a press of the mouse: the control is already under the pointer. Focus
        // back where it was as its window is active again (after the launcher panel, another
        // program): the user may have scrolled the page away from it on purpose, and it stays.
        if (!now || QGuiApplication::mouseButtons() != Qt::NoButton || windowReturn->isReturnTo(now)) {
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

void layOutWaitingLayouts()
{
    // Each pass may ask the layouts around it for another (a list grown, the pane resized).
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

void keepWholeAcross(QWidget& part)
{
    part.setProperty(kWholeAcrossProperty, true);
}

} // namespace KeyboardInView
