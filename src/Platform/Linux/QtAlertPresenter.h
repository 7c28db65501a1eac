#pragma once

#include "Platform/AlertPresenter.h"

// Alerts as application-modal message boxes with the program's icon. Every text is shown as plain
// text, so names and imported steps are never read as markup.
class QtAlertPresenter : public AlertPresenter {
public:
    int run(const AlertRequest& request) override;
};
