#pragma once

#include <QString>
#include <QStringList>

// A modal alert of the program: it blocks until the user answers.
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

    // The index of the button the user chose, or -1 when the alert was closed otherwise.
    virtual int run(const AlertRequest& request) = 0;
};
