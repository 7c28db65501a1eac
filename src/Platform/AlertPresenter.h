#pragma once

#include <QString>
#include <QStringList>

// A modal alert of the program: it blocks until the user answers.
struct AlertRequest {
    enum class Style { informational, warning, critical };

    Style style = Style::informational;
    QString title;
    QString detail;
    QStringList buttons;           // in order; the first is the default
    QString scrollingText;         // when not empty, shown read-only in a scrolling box below the detail
    int scrollingWidth = 460;      // points
    int scrollingHeight = 240;     // points
    bool activatesProgram = false; // bring this program to the front before showing
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;

    // The index of the button the user chose, or -1 when the alert was closed otherwise.
    virtual int run(const AlertRequest& request) = 0;
};
