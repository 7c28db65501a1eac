#pragma once

#include <QLayout>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

// Keeps the keyboard in one place while the controls there are rebuilt or removed. Made before the
// change, it notes the control inside `container` that has the keyboard; when that control goes
// (deleted, hidden, or retired here), the keyboard moves to its natural successor in the same place
// rather than to nothing, which leaves Escape and every shortcut dead, or to whatever the window's
// Tab chain holds next, the sidebar as often as not. The successor is, in this order: the one
// given; a control of the same name, if only one has it (the same button of a page built again);
// the control now at the same place among the container's Tab stops (the next row's, or the
// previous one's after the last row); the fallback given; the container itself.
// A change made with the pointer (a click on a row's remove button) is not a walk down the list: the
// next row's button would be a trap for the next key, so the fallback given (a field of the same
// section, a control where a key does no harm) comes before the name and the place then.
// When the keyboard lands elsewhere than on the same control made again (the only one of its name),
// the ring is shown around it, however the change was made: the user must see where the next key
// goes.
//
// Retired widgets stay on screen, out of their layout, until the hand-over, so the keyboard never
// passes through the Tab chain on its way; they are hidden and deleted when this goes.
class FocusHandover {
public:
    explicit FocusHandover(QWidget* container);
    ~FocusHandover();
    FocusHandover(const FocusHandover&) = delete;
    FocusHandover& operator=(const FocusHandover&) = delete;

    // Whether the keyboard was on a control inside the container when the change began.
    bool hadFocus() const { return m_hadFocus; }
    // Takes every item out of `layout` (and out of the layouts nested in it).
    void retire(QLayout* layout);
    void retire(QWidget* widget);
    // Where the keyboard goes first, when the place has one natural successor (the list a row's
    // field was part of).
    void setSuccessor(QWidget* successor) { m_successors = {successor}; }
    // The keyboard follows a row moved by its up or down button (each named for its row, so the
    // same in the row built again): to the same button there, or to the other one where that one
    // can no longer be pressed, the row having reached the top or the bottom.
    void followMovedRow(QWidget* up, QWidget* down);
    // Where the keyboard goes when no control of the same name or place is left, and first after a
    // change made with the pointer. It may lie outside the container (the field below a list),
    // in the same window.
    void setFallback(QWidget* fallback) { m_fallback = fallback; }
    // The controls put into the retired layouts are made after the rest of the window, so last in
    // its Tab order; at the hand-over they go where they are seen, in their order, right before `next`.
    void setTabOrderBefore(QWidget* next) { m_tabNext = next; }
    // Hands the keyboard on now, if its control went; the destructor does it otherwise.
    void handOver();

    // Puts `controls` (made after the controls around them, so last in the window's Tab order) into
    // the Tab order where they are seen: in the order given, right before `next`.
    static void putInTabOrderBefore(QWidget* next, const QList<QWidget*>& controls);

private:
    bool isRetired(const QWidget* widget) const;
    bool canTake(const QWidget* widget) const;
    bool canTakeInWindow(const QWidget* widget) const;
    // The container's Tab stops; `unshown`: also while the container itself is not shown yet (a
    // page being built), for ordering.
    QList<QWidget*> tabStops(bool unshown = false) const;
    void orderNewControls();
    QWidget* successor() const;
    QWidget* namesake() const;

    QPointer<QWidget> m_container;
    QPointer<QWidget> m_focused;
    QString m_name;
    qsizetype m_place = -1;
    QList<QPointer<QWidget>> m_successors;
    QPointer<QWidget> m_fallback;
    QPointer<QWidget> m_tabNext;
    QList<QPointer<QLayout>> m_layouts;
    QList<QPointer<QWidget>> m_retired;
    bool m_hadFocus = false;
    bool m_byPointer = false;
    bool m_handedOver = false;
};
