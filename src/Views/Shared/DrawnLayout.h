#pragma once

#include <QList>
#include <QString>

class QWidget;

// What a window draws, judged as a person would see it: every shown control lies whole inside the
// control that holds it, or inside a pane that scrolls to it with a scroll bar; a text is shown
// whole (a line wide enough, a wrapping text tall enough for its lines), unless it is cut on
// purpose and offers the whole text as its tooltip. The settings window's trace says what it finds
// and the view tests ask it of every page and sheet. A window not shown is itself a fault: nothing
// of it is drawn to judge.
namespace DrawnLayout {

struct Fault {
    QString control; // the control's path of names from the window
    QString reason;
};

QList<Fault> faults(const QWidget* root);
QString describe(const Fault& fault);

} // namespace DrawnLayout
