#pragma once

#include "Platform/AlertPresenter.h"

class QWidget;

// Alerts as application-modal message boxes with the program's icon. Every text is shown as plain
// text, so names and imported steps are never read as markup. An alert is a child of the window
// that stays above the others while one shows (the launcher panel), else of the active window.
class QtAlertPresenter : public AlertPresenter {
public:
    int run(const AlertRequest& request) override;

    // The window an alert shown now belongs to; none when no window of the program is in front.
    static QWidget* ownerWindow();
};
