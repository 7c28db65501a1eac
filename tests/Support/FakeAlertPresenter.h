#pragma once

#include "Platform/AlertPresenter.h"

#include <QList>

#include <functional>

// Answers every alert with `answer` (a button index, -1 for closed) and keeps the requests.
// `whileShown` runs while an alert is "on screen", so a test can ask for a second one then.
class FakeAlertPresenter : public AlertPresenter {
public:
    int answer = 0;
    QList<AlertRequest> shown;
    std::function<void()> whileShown;

    int run(const AlertRequest& request) override
    {
        shown.append(request);
        if (whileShown) {
            const auto once = std::move(whileShown);
            whileShown = nullptr;
            once();
        }
        return answer;
    }
};
