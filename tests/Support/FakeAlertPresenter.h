#pragma once

#include "Platform/AlertPresenter.h"

#include <QList>
#include <QObject>
#include <QPointer>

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

    // Answered at once, as `run` is, unless the context went while the alert was "on screen".
    void open(const AlertRequest& request, QObject* context, std::function<void(int)> answered) override
    {
        const QPointer<QObject> guard(context);
        const int chosen = run(request);
        if (guard && answered) {
            answered(chosen);
        }
    }
};
