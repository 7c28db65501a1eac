#include "Views/Shared/ContextMenuKeys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class ContextMenuKeysShiftF10 : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
            return QObject::eventFilter(watched, event);
        }
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
        auto* control = static_cast<QWidget*>(watched);
        // Seen once, by the control the key was sent to, not again by each parent it goes on to;
        // an open menu keeps its keys.
        if (key->key() != Qt::Key_F10 || modifiers != Qt::ShiftModifier ||
            control != QApplication::focusWidget() || QApplication::activePopupWidget() ||
            !control->isEnabled()) {
            return QObject::eventFilter(watched, event);
        }
        // Where the toolkit puts the Menu key's menu: the caret, or the current item of a list.
        const QPoint at = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at), key->modifiers());
        QApplication::sendEvent(control, &menu);
        return true;
    }
};

} // namespace

namespace ContextMenuKeys {

void installApplicationWide()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    qApp->installEventFilter(new ContextMenuKeysShiftF10(qApp));
}

} // namespace ContextMenuKeys
