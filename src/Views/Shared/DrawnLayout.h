#pragma once

#include <QList>
#include <QString>

class QWidget;

// What a window draws, judged as a person would see it: every shown control lies whole inside the
// control that holds it, or inside a pane that scrolls to it with a scroll bar; a control that
// paints itself is as large as the least it needs to draw; a text is shown whole (a line wide
// enough, a wrapping text tall enough for its lines, an entry of a list wide enough for its text),
// unless it is cut on purpose and offers the whole text as its tooltip. A list's heading is whole
// always: it cannot be chosen, and nobody points at it to read the rest. The settings window's
// trace says what it finds and the view tests ask it of every page and sheet. A window not shown
// is itself a fault: nothing of it is drawn to judge.
namespace DrawnLayout {

// A label that draws its text its own way (in a smaller font where it is short of room, say)
// says what it draws; that is judged, not what its text would need at full size.
class DrawnText {
public:
    // The text as it is drawn now; the label's whole text where nothing of it is cut.
    virtual QString drawnText() const = 0;

protected:
    ~DrawnText() = default;
};

struct Fault {
    QString control; // the control's path of names from the window
    QString reason;
};

QList<Fault> faults(const QWidget* root);
QString describe(const Fault& fault);

} // namespace DrawnLayout
