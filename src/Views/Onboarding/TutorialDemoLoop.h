#pragma once

#include "Core/TutorialTimeline.h"

#include <QList>
#include <QObject>

#include <functional>

class QTimer;

// Plays one demonstration's cycle of timed beats over and over: the beat at index i is applied
// `times[i]` seconds after its cycle began, and the next cycle begins `length` seconds after the
// start of this one. Stopping ends the loop at once; starting again begins a new cycle.
class TutorialDemoLoop : public QObject {
    Q_OBJECT

public:
    TutorialDemoLoop(QList<double> times, double length, std::function<void(int beat)> apply,
                     QObject* parent = nullptr);

    // A loop over a timeline's cycle that hands each beat to `apply`.
    template <typename State>
    static TutorialDemoLoop* playing(const TutorialTimeline::Cycle<State>& cycle,
                                     std::function<void(const TutorialTimeline::Beat<State>&)> apply,
                                     QObject* parent)
    {
        QList<double> times;
        for (const auto& beat : cycle.beats) {
            times.append(beat.at);
        }
        return new TutorialDemoLoop(
            times, cycle.length, [cycle, apply](int index) { apply(cycle.beats.at(index)); }, parent);
    }

    void start();
    void stop();
    bool isRunning() const;

private:
    void scheduleNext();

    QList<double> m_times;
    double m_length;
    std::function<void(int)> m_apply;
    QTimer* m_timer;
    int m_next = 0;
    double m_elapsed = 0; // seconds since the cycle began, at the last beat
};
