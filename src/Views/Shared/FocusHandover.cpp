#include "Views/Shared/FocusHandover.h"

#include <QLayout>

#include <algorithm>
#include <functional>
#include <utility>

#include <QApplication>
#include <QEvent>

namespace {

// Whether `widget` is shown, or will be as soon as its layout shows it (a new control not yet on
// screen), inside `container`; and the container shown, unless `unshown` (a page being built).
bool focusHandoverWouldShow(const QWidget* widget, const QWidget* container, bool unshown = false)
{
    const QWidget* each = widget;
    for (; each && each != container; each = each->parentWidget()) {
        if (each->isWindow() || (each->isHidden() && each->testAttribute(Qt::WA_WState_ExplicitShowHide))) {
            return false;
        }
    }
    return each == container && (unshown || container->isVisible());
}

// Whether the user's last press was the pointer's (a click) rather than a key's: the toolkit tells
// a handler of `clicked` neither.
class FocusHandoverLastInput : public QObject {
public:
    static bool wasPointer()
    {
        static FocusHandoverLastInput* watch = [] {
            auto* made = new FocusHandoverLastInput(qApp);
            qApp->installEventFilter(made);
            return made;
        }();
        return watch->m_pointer;
    }

protected:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            m_pointer = true;
            break;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            m_pointer = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_pointer = false;
};

// Runs an action once, when the widget it watches is next shown.
class FocusHandoverOnShow : public QObject {
public:
    FocusHandoverOnShow(QWidget* widget, std::function<void()> act) : QObject(widget), m_act(std::move(act))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_act) {
            const std::function<void()> act = std::exchange(m_act, nullptr);
            deleteLater();
            act();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_act;
};

} // namespace

FocusHandover::FocusHandover(QWidget* container) : m_container(container)
{
    QWidget* focus = container ? container->window()->focusWidget() : nullptr;
    // Asked even when the keyboard is elsewhere, so that the watch is in place before any click.
    const bool byPointer = FocusHandoverLastInput::wasPointer();
    if (!focus || !container->isAncestorOf(focus)) {
        return;
    }
    m_hadFocus = true;
    m_byPointer = byPointer;
    m_focused = focus;
    m_name = focus->objectName();
    m_place = tabStops().indexOf(focus);
}

FocusHandover::~FocusHandover()
{
    handOver();
    for (const QPointer<QWidget>& widget : std::as_const(m_retired)) {
        if (widget) {
            widget->hide();
            widget->deleteLater();
        }
    }
}

void FocusHandover::retire(QLayout* layout)
{
    m_layouts.append(layout);
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            retire(widget);
        } else if (QLayout* inner = item->layout()) {
            retire(inner);
        }
        delete item;
    }
}

void FocusHandover::retire(QWidget* widget)
{
    if (widget) {
        m_retired.append(widget);
    }
}

void FocusHandover::handOver()
{
    if (m_handedOver) {
        return;
    }
    m_handedOver = true;
    orderNewControls();
    if (!m_container || !m_hadFocus) {
        return;
    }
    QWidget* now = m_container->window()->focusWidget();
    const bool lost = !now || !m_container->isAncestorOf(now) || isRetired(now) || !now->isVisible();
    // The control is still there: it kept the keyboard, or another control of this place took it
    // on purpose. Once it went, wherever the toolkit put the keyboard meanwhile (the next control
    // in the window's Tab order) is no choice of ours.
    const bool went = !m_focused || isRetired(m_focused) || !m_focused->isVisible();
    if (!lost && !went) {
        return;
    }
    QWidget* next = successor();
    if (!next) {
        return;
    }
    // A control just made is shown by its layout only on the next turn: it is shown now, parents
    // first, so that it can take the keyboard at once.
    QList<QWidget*> unshown;
    for (QWidget* each = next; each && each != m_container; each = each->parentWidget()) {
        if (!each->isVisible()) {
            unshown.prepend(each);
        }
    }
    for (QWidget* each : std::as_const(unshown)) {
        each->show();
    }
    // The ring follows the keyboard's moves by key; here the keyboard moved by itself, after a click
    // as often as not, and without the ring the user would not know where the next key goes. (A
    // reason of Tab or a shortcut would show it too, but a field would then select its whole text,
    // for the next key to replace.)
    if (m_name.isEmpty() || next != namesake()) {
        next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    next->setFocus(Qt::OtherFocusReason);
}

void FocusHandover::followMovedRow(QWidget* up, QWidget* down)
{
    if (!up || !down || m_name.isEmpty()) {
        return;
    }
    if (m_name == up->objectName()) {
        m_successors = {up, down};
    } else if (m_name == down->objectName()) {
        m_successors = {down, up};
    }
}

void FocusHandover::orderNewControls()
{
    if (!m_tabNext || !m_container) {
        return;
    }
    // The widgets the retired layouts hold now: the new rows.
    QList<QWidget*> rows;
    std::function<void(QLayout*)> collect = [&](QLayout* layout) {
        for (int i = 0; i < layout->count(); ++i) {
            if (QWidget* widget = layout->itemAt(i)->widget()) {
                rows.append(widget);
            } else if (QLayout* inner = layout->itemAt(i)->layout()) {
                collect(inner);
            }
        }
    };
    for (const QPointer<QLayout>& layout : std::as_const(m_layouts)) {
        if (layout) {
            collect(layout);
        }
    }
    QList<QWidget*> controls;
    for (QWidget* stop : tabStops(true)) {
        if (stop != m_tabNext && std::any_of(rows.cbegin(), rows.cend(), [stop](const QWidget* row) {
                return row == stop || row->isAncestorOf(stop);
            })) {
            controls.append(stop);
        }
    }
    putInTabOrderBefore(m_tabNext, controls);
}

bool FocusHandover::isRetired(const QWidget* widget) const
{
    return std::any_of(m_retired.cbegin(), m_retired.cend(), [widget](const QPointer<QWidget>& retired) {
        return retired && (retired == widget || retired->isAncestorOf(widget));
    });
}

bool FocusHandover::canTake(const QWidget* widget) const
{
    return widget && !isRetired(widget) && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus &&
           focusHandoverWouldShow(widget, m_container);
}

bool FocusHandover::canTakeInWindow(const QWidget* widget) const
{
    return widget && m_container && !isRetired(widget) && widget->isEnabled() &&
           widget->focusPolicy() != Qt::NoFocus && widget->window() == m_container->window() &&
           focusHandoverWouldShow(widget, widget->window());
}

QList<QWidget*> FocusHandover::tabStops(bool unshown) const
{
    QList<QWidget*> stops;
    if (!m_container) {
        return stops;
    }
    // The window's Tab chain is one ring through every widget of the window.
    QWidget* each = m_container->nextInFocusChain();
    for (int guard = 0; each && each != m_container && guard < 100000; ++guard) {
        if (m_container->isAncestorOf(each) && (each->focusPolicy() & Qt::TabFocus) && !isRetired(each) &&
            each->isEnabled() && focusHandoverWouldShow(each, m_container, unshown)) {
            stops.append(each);
        }
        each = each->nextInFocusChain();
    }
    return stops;
}

QWidget* FocusHandover::namesake() const
{
    // A name several controls share (every card's) says nothing of the place.
    if (m_name.isEmpty()) {
        return nullptr;
    }
    QList<QWidget*> named = m_container->findChildren<QWidget*>(m_name);
    named.removeIf([this](const QWidget* each) { return each == m_focused || !canTake(each); });
    return named.size() == 1 ? named.first() : nullptr;
}

QWidget* FocusHandover::successor() const
{
    for (const QPointer<QWidget>& each : m_successors) {
        if (canTakeInWindow(each)) {
            return each;
        }
    }
    if (m_byPointer && canTakeInWindow(m_fallback)) {
        return m_fallback;
    }
    if (QWidget* named = namesake()) {
        return named;
    }
    const QList<QWidget*> stops = tabStops();
    if (m_place >= 0 && !stops.isEmpty()) {
        return stops.at(std::min(m_place, stops.size() - 1));
    }
    if (canTakeInWindow(m_fallback)) {
        return m_fallback;
    }
    return m_container->focusPolicy() != Qt::NoFocus ? m_container.data() : nullptr;
}

void FocusHandover::putInTabOrderBefore(QWidget* next, const QList<QWidget*>& controls)
{
    if (!next || controls.isEmpty()) {
        return;
    }
    // The control before `next` that the toolkit can order against (one that takes the keyboard).
    // Not past the window, where the ring goes round from the window's last control to its first.
    QWidget* before = next->previousInFocusChain();
    while (before != next && before != next->window() &&
           (before->focusPolicy() == Qt::NoFocus || controls.contains(before))) {
        before = before->previousInFocusChain();
    }
    if (before == next) {
        return;
    }
    if (before == next->window()) {
        // Nothing before `next` takes the keyboard in its window: a view still being built, on its
        // own. The Tab ring there has no place before `next` other than after the last control; the
        // order is made once `next` shows, in the window it was put in meanwhile.
        QList<QPointer<QWidget>> kept(controls.cbegin(), controls.cend());
        new FocusHandoverOnShow(next, [next, kept] {
            QList<QWidget*> alive;
            for (const QPointer<QWidget>& each : kept) {
                if (each) {
                    alive.append(each);
                }
            }
            putInTabOrderBefore(next, alive);
        });
        return;
    }
    for (QWidget* control : controls) {
        QWidget::setTabOrder(before, control);
        before = control;
    }
}
