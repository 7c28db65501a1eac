/*
 * Turns wheel movement over a row into sideways scrolling by handing the event to the hidden
 * horizontal bar.
 */
#include "Views/Shared/SidewaysScrollArea.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

SidewaysScrollArea::SidewaysScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
}

void SidewaysScrollArea::wheelEvent(QWheelEvent* event)
{
    QScrollBar* along = horizontalScrollBar();
    // An empty range means the whole row is visible; ignoring the event lets it travel on to the
    // parent.
    if (along->maximum() <= along->minimum()) {
        event->ignore();
        return;
    }
    // The scroll bar takes a turn in either direction.
    QCoreApplication::sendEvent(along, event);
}
