#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// An alert of the program: modal to the window it belongs to, answered with one of its buttons.
struct AlertRequest {
    enum class Style { informational, warning, critical };

    Style style = Style::informational;
    QString title;
    QString detail;
    QStringList buttons; // in order; the first is the default
    // How the scrolling box shows its text: steps of a command in a fixed-width font at the box's
    // size, or lines of prose in the interface's font, the box no taller than they need.
    enum class ScrollingStyle { steps, prose };

    QString scrollingText;     // when not empty, shown read-only in a scrolling box below the detail
    int scrollingWidth = 460;  // points
    int scrollingHeight = 240; // points; at most, and never more than the screen leaves it
    ScrollingStyle scrollingStyle = ScrollingStyle::steps;
    QString scrollingName;         // what the box is called for a screen reader (steps: their own name)
    bool activatesProgram = false; // bring this program to the front before showing
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;

    // The index of the button the user chose, or -1 when the alert was closed otherwise. Waits for the
    // answer in a loop of its own: only where no loop of the program's runs yet (a start that is
    // refused, before the application's loop), so that nothing can be run, freed or rebuilt meanwhile.
    virtual int run(const AlertRequest& request) = 0;

    // Shows the alert and returns at once; `answered` gets the same index once the user has chosen,
    // on the main thread, unless `context` is gone by then. A caller that must not wait (a handler of
    // a process, a timer or a run that goes on meanwhile) asks this way.
    virtual void open(const AlertRequest& request, QObject* context, std::function<void(int)> answered) = 0;
};
