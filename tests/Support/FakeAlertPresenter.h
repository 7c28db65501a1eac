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

    // Answered at once, as `run` is, unless the context went while the alert was "on screen". With
    // `holdAnswers` the alert stays "on screen" until the test answers it through `answerNext`.
    void open(const AlertRequest& request, QObject* context, std::function<void(int)> answered) override
    {
        const QPointer<QObject> guard(context);
        if (holdAnswers) {
            shown.append(request);
            waiting.append([guard, answered = std::move(answered)](int chosen) {
                if (guard && answered) {
                    answered(chosen);
                }
            });
            return;
        }
        const int chosen = run(request);
        if (guard && answered) {
            answered(chosen);
        }
    }

    bool holdAnswers = false;
    // The held alerts' answers, oldest first.
    QList<std::function<void(int)>> waiting;

    // Answers the oldest held alert with the given button; false when none waits.
    bool answerNext(int chosen)
    {
        if (waiting.isEmpty()) {
            return false;
        }
        const std::function<void(int)> next = waiting.takeFirst();
        next(chosen);
        return true;
    }
};
