#pragma once

// Whether Tab walks the controls of a view in the order they are seen: down the view, and along a
// line from left to right. Header only.

#include <QAbstractButton>
#include <QLineEdit>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace TabReadingOrder {

// The controls inside `scope` that Tab stops at, in the order it visits them.
inline QList<QWidget*> stops(QWidget* scope)
{
    QList<QWidget*> found;
    QWidget* window = scope->window();
    QWidget* each = window->nextInFocusChain();
    for (int guard = 0; each != window && guard < 100000; ++guard, each = each->nextInFocusChain()) {
        if (scope->isAncestorOf(each) && (each->focusPolicy() & Qt::TabFocus) && each->isVisibleTo(window) &&
            each->isEnabled()) {
            found.append(each);
        }
    }
    return found;
}

inline QString describe(const QWidget* control)
{
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        text = button->text();
    } else if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        text = field->text().isEmpty() ? field->placeholderText() : field->text();
    }
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(control->objectName().isEmpty() ? QStringLiteral("-") : control->objectName(),
             QString::fromLatin1(control->metaObject()->className()),
             text.isEmpty() ? control->accessibleName() : text);
}

// Whether `next` may come after `previous` in the order on screen: not wholly above it, nor on its
// line wholly to its left.
inline bool follows(const QRect& previous, const QRect& next)
{
    if (next.bottom() < previous.top()) {
        return false;
    }
    const bool sameLine = next.top() <= previous.bottom() && previous.top() <= next.bottom();
    return !(sameLine && next.right() < previous.left());
}

// Each step of Tab inside `scope` that goes against the order on screen, as "<stop> after <stop>".
inline QStringList stepsAgainstTheOrderSeen(QWidget* scope)
{
    QStringList wrong;
    const QList<QWidget*> walk = stops(scope);
    for (qsizetype i = 1; i < walk.size(); ++i) {
        const QRect previous(walk.at(i - 1)->mapTo(scope, QPoint()), walk.at(i - 1)->size());
        const QRect next(walk.at(i)->mapTo(scope, QPoint()), walk.at(i)->size());
        if (!follows(previous, next)) {
            wrong << describe(walk.at(i)) + QStringLiteral(" after ") + describe(walk.at(i - 1));
        }
    }
    return wrong;
}

} // namespace TabReadingOrder
